/*
 * Sends one consent request however often Init is called; consent itself is read live from the
 * platform.
 */
#include "game/services/ConsentStartup.h"

namespace game::services {

using sdk::consent::ConsentStatus;

void ConsentStartup::Init(int /*messageBoxLayer*/, int /*popupWindowLayer*/, int /*debugUILayer*/) {
  if (started_) return;
  started_ = true;
  // An answer with an error also ends the step.
  platform_.RequestConsentInfoUpdate({}, [this](const std::optional<sdk::consent::FormError>&) { done_ = true; });
}

bool ConsentStartup::HasUserConsent() const {
  ConsentStatus status = platform_.status();
  return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

}  // namespace game::services
