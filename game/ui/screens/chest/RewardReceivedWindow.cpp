/*
 * Runs a timed pop-up: Create fills the display, starts the timer and takes a pause hold keyed by
 * this window, and Update asks for removal once the time is up.
 */
#include "game/ui/screens/chest/RewardReceivedWindow.h"

#include "engine/core/Log.h"
#include "game/ui/GamePause.h"
#include "game/ui/UIManager.h"

namespace game::ui::screens {

void RewardReceivedWindow::Create(const data::Reward& reward) {
  m_rewardDisplay = gameObject().GetComponent<RewardDisplay>();
  if (RewardDisplay* display = m_rewardDisplay.Get()) {
    display->Create(reward);
  } else {
    engine::core::Log::Warning("RewardReceivedWindow: Create: no RewardDisplay on the window");
  }
  m_closeTimer.Start(m_closeTime);
  GamePause::Hold(this);
}

void RewardReceivedWindow::Update() {
  // Unscaled, because the window's own hold stops the game time a scaled timer would wait for.
  m_closeTimer.UpdateUnscaled();
  if (!m_closeTimer.Elapsed()) return;
  // Stopped first, so a later Update does not ask for removal again.
  m_closeTimer.Stop();
  if (UIManager* manager = UIManager::Instance()) {
    manager->RemoveUIElement(this);
  } else {
    StartClose(FinalAction::DestroySelf);
  }
}

void RewardReceivedWindow::StartClose(FinalAction finalAction) {
  UIElement::StartClose(finalAction);
  GamePause::Release(this);
}

void RewardReceivedWindow::OnDestroy() {
  // Covers a window destroyed without passing through StartClose.
  GamePause::Release(this);
  UIElement::OnDestroy();
}

}  // namespace game::ui::screens
