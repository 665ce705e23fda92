/*
 * Picks the lobby hint by asking the save data at each update, so no copy of the answer can go
 * stale. The finger's OnHide event leads back into UpdateStartAndDrawCycleActivity, which works
 * out the start hint again.
 */
#include "game/ui/screens/LobbyTutorialsHandler.h"

#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void LobbyTutorialsHandler::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  ResolveBelow(*this, startGameFinger, fingerPath_, "LobbyTutorialsHandler", "startGameFinger");
  ResolveBelow(*this, startGameLabelAndArrow, labelPath_, "LobbyTutorialsHandler", "startGameLabelAndArrow");
  ResolveBelow(*this, throwingKnife, knifePath_, "LobbyTutorialsHandler", "throwingKnife");
}

void LobbyTutorialsHandler::OnEnable() {
  // An id of 0 means not subscribed, so enabling twice in a row adds no second listener.
  if (AnimationTutorialOnTimer* finger = startGameFinger.Get(); finger && onHideId_ == 0) {
    onHideId_ = finger->OnHide.Add([this] { UpdateStartAndDrawCycleActivity(); });
    subscribedFinger_ = finger;
  }
}

void LobbyTutorialsHandler::OnDisable() {
  // Uses the finger that was subscribed to, since the public startGameFinger may refer to another
  // one by now.
  if (AnimationTutorialOnTimer* finger = subscribedFinger_.Get()) finger->OnHide.Remove(onHideId_);
  onHideId_ = 0;
  subscribedFinger_ = nullptr;
}

bool LobbyTutorialsHandler::IsThrowingKnifeTutorialActive() {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  // Without save data the knife counts as not equipped, and the start hint shows.
  return save && save->IsThrowingKnifeTutorialActive();
}

void LobbyTutorialsHandler::UpdateThrowingKnifeTutorialActivity() {
  Resolve();
  SetActiveIfThere(throwingKnife, IsThrowingKnifeTutorialActive());
  UpdateStartAndDrawCycleActivity();
}

void LobbyTutorialsHandler::UpdateStartAndDrawCycleActivity() {
  Resolve();
  AnimationTutorialOnTimer* finger = startGameFinger.Get();
  if (IsThrowingKnifeTutorialActive()) {
    if (finger) finger->ForceHideTutorial();
    SetActiveIfThere(startGameLabelAndArrow, false);
    return;
  }
  SetActiveIfThere(startGameLabelAndArrow, true);
  if (finger) finger->ShowTutorialWithoutTimer();
}

}  // namespace game::ui::screens
