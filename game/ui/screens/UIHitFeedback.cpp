/*
 * Runs a marker's lifetime: each enable restarts or stops the timer, and Update closes the marker
 * when it elapses. Without a UI manager, Close destroys the object directly.
 */
#include "game/ui/screens/UIHitFeedback.h"

#include "engine/scene/World.h"
#include "game/ui/UIManager.h"

namespace game::ui::screens {

void UIHitFeedback::OnEnable() {
  ui::UIElement::OnEnable();
  if (m_closeAfter > 0.0f) {
    closeTimer_.Start(m_closeAfter);
  } else {
    closeTimer_.Stop();
  }
}

void UIHitFeedback::Update() {
  closeTimer_.UpdateUnscaled();
  if (closeTimer_.Elapsed()) {
    closeTimer_.Stop();
    Close();
  }
}

void UIHitFeedback::Close() {
  if (UIManager* manager = UIManager::Instance()) {
    manager->CloseUIElement(this);
  } else {
    world().Destroy(&gameObject());
  }
}

}  // namespace game::ui::screens
