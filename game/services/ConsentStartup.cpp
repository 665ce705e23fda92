#include "game/services/ConsentStartup.h"

namespace game::services {

using sdk::consent::ConsentStatus;

void ConsentStartup::Init(int /*messageBoxLayer*/, int /*popupWindowLayer*/, int /*debugUILayer*/) {
  if (started_) return;
  started_ = true;
  platform_.RequestConsentInfoUpdate([this](ConsentStatus status) {
    done_ = status != ConsentStatus::Unknown && status != ConsentStatus::Required;
  });
}

bool ConsentStartup::HasUserConsent() const {
  ConsentStatus status = platform_.status();
  return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

}  // namespace game::services
