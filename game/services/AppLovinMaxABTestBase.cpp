/*
 * Applies the ad SDK's remote values from the bus event and keeps the listener registered from
 * Awake until OnDestroy, which unregisters only if Awake had registered.
 */
#include "game/services/AppLovinMaxABTestBase.h"

#include "game/core/events/AdEvents.h"

namespace game::services {

void AppLovinMaxABTestBase::Awake() {
  core::EventManager::AddListener(this, core::AppLovinInitEvent::ID);
  listening_ = true;
}

void AppLovinMaxABTestBase::OnDestroy() {
  if (listening_) core::EventManager::RemoveListener(this, core::AppLovinInitEvent::ID);
  listening_ = false;
}

void AppLovinMaxABTestBase::OnEvent(const core::EventPtr& baseEvent) {
  if (baseEvent->id != core::AppLovinInitEvent::ID || m_variablesApplied) return;
  // Set before ApplyValues, so a repeated event is ignored.
  m_variablesApplied = true;
  ApplyValues(core::As<core::AppLovinInitEvent>(baseEvent).config);
  if (engine::ui::Text* label = TM_debug_label.Get()) label->text = DebugLogString;
}

}  // namespace game::services
