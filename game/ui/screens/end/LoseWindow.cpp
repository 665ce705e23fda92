/*
 * Ties the retry and skip buttons of the lose window to one shared guard, so the action that takes
 * it first decides how the level is left. Retry queues an event, a watched ad skips the level, and
 * both then close the window. OnEnable renews the guard and unlocks the buttons, while an ad click
 * locks them until the ad reports back.
 */
#include "game/ui/screens/end/LoseWindow.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens::end {

void LoseWindow::Awake() {
  ui::UIWindow::Awake();
  ResolveBelow(*this, retryButton, retryPath_, "LoseWindow", "retryButton");
  ResolveBelow(*this, skinButton, skipPath_, "LoseWindow", "skinButton");
  // The retry listener lives as long as the window: it acts only while the window is open.
  if (engine::ui::Button* retry = retryButton.Get()) retryListener_ = retry->onClick.AddListener([this] { OnClickedRetry(); });
  if (ads::GameRewardedAdButton* skip = skinButton.Get()) {
    skip->Create([this] { SetButtonsInteractable(false); }, [this](bool watched) { OnRVClosed(watched); });
  }
}

void LoseWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  leaveGuard_.Reset();
  SetButtonsInteractable(true);
}

void LoseWindow::OnDisable() {
  SetButtonsInteractable(false);
  ui::UIWindow::OnDisable();
}

bool LoseWindow::HandleBack() {
  OnClickedRetry();
  return true;
}

void LoseWindow::SetButtonsInteractable(bool interactable) {
  if (engine::ui::Button* retry = retryButton.Get()) retry->interactable = interactable;
  if (ads::GameRewardedAdButton* skip = skinButton.Get()) skip->SetInteractable(interactable);
}

void LoseWindow::OnClickedRetry() {
  // The activity test comes first, so a click that reaches a hidden window does not spend the
  // guard.
  if (!gameObject().activeInHierarchy() || !leaveGuard_.Take()) return;
  SetButtonsInteractable(false);
  core::EventManager::Queue(std::make_shared<core::LoseScreenRetryEvent>());
  Leave();
}

void LoseWindow::OnRVClosed(bool watched) {
  if (!watched) {
    // An ad closed early gives the buttons back, unless the back key has already taken the guard
    // through retry.
    if (!leaveGuard_.Spent()) SetButtonsInteractable(true);
    return;
  }
  // When retry has left first, even a watched ad no longer skips the level.
  if (!leaveGuard_.Take()) return;
  SetButtonsInteractable(false);
  if (flow::LevelManager* level = flow::LevelManager::Instance()) {
    level->SkipLevel();
  } else {
    engine::core::Log::Warning("LoseWindow: OnRVClosed: no level to skip");
  }
  Leave();
}

void LoseWindow::Leave() {
  CloseEndScreen(*this);
}

}  // namespace game::ui::screens::end
