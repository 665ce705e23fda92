/*
 * Ties one button to the event queue: Start subscribes OnClick to the button, each click passes
 * the event name to the FacebookManager, and OnDestroy unsubscribes.
 */
#include "game/analytics/ButtonClickTracker.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/analytics/FacebookManager.h"

namespace game::analytics {

void ButtonClickTracker::Start() {
  m_button = gameObject().GetComponent<engine::ui::Button>();
  engine::ui::Button* button = m_button.Get();
  if (!button) {
    engine::core::Log::Warning("ButtonClickTracker: Start: " + gameObject().name() + " has no button; \"" +
                               m_eventName + "\" is never reported");
    return;
  }
  listener_ = button->onClick.AddListener([this] { OnClick(); });
}

void ButtonClickTracker::OnDestroy() {
  // The button may be gone already, or Start may have found none; either way there is nothing to
  // remove.
  if (engine::ui::Button* button = m_button.Get(); button && listener_ != engine::ui::ClickEvent::kNoListener) {
    button->onClick.RemoveListener(listener_);
  }
  listener_ = engine::ui::ClickEvent::kNoListener;
}

void ButtonClickTracker::OnClick() {
  // Without a live manager the click is dropped, not stored.
  if (FacebookManager* reporter = FacebookManager::Instance()) reporter->LogAppEvent(m_eventName);
}

}  // namespace game::analytics
