#pragma once
// Remote variables that come with the ad SDK's initialisation: ApplyValues (by a derived class) runs
// once, when AppLovinInitEvent arrives, and the mapping log shows on the optional debug label.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "sdk/ads/IAdMediation.h"

namespace game::services {

class AppLovinMaxABTestBase : public engine::scene::Component, public core::IEventListener {
 public:
  engine::scene::Ref<engine::ui::Text> TM_debug_label;  // optional
  std::string DebugLogString;

  bool VariablesApplied() const { return m_variablesApplied; }

  void Awake() override;
  void OnDestroy() override;
  void OnEvent(const core::EventPtr& baseEvent) override;

 protected:
  virtual void ApplyValues(const sdk::ads::SdkConfiguration& config) = 0;

 private:
  bool m_variablesApplied = false;
  bool listening_ = false;
};

}  // namespace game::services
