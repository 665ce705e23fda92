#pragma once
// The privacy step of the start-up on top of the consent platform: asks for the consent status when
// the UI starts and is done once the platform has answered.
#include "game/flow/IUIStartup.h"
#include "sdk/consent/IConsentPlatform.h"

namespace game::services {

class ConsentStartup final : public flow::IUIStartup {
 public:
  explicit ConsentStartup(sdk::consent::IConsentPlatform& platform) : platform_(platform) {}

  void Init(int messageBoxLayer, int popupWindowLayer, int debugUILayer) override;
  bool IsPrivacyPolicyDone() const override { return done_; }
  bool HasUserConsent() const override;

 private:
  sdk::consent::IConsentPlatform& platform_;
  bool started_ = false;
  bool done_ = false;
};

}  // namespace game::services
