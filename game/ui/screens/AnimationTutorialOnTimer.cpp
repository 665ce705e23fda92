/*
 * Shows an object, with or without a countdown, and hides it again. A later show call restarts or
 * cancels the countdown. When it runs out, Update goes through HideTutorial, so listeners hear of
 * it as they do of a manual hide.
 */
#include "game/ui/screens/AnimationTutorialOnTimer.h"

#include "engine/scene/GameObject.h"

namespace game::ui::screens {

void AnimationTutorialOnTimer::ShowTutorialWithTimer(float duration) {
  gameObject().SetActive(true);
  isVisible_ = true;
  hideTimer_.Start(duration);
}

void AnimationTutorialOnTimer::ShowTutorialWithoutTimer() {
  gameObject().SetActive(true);
  isVisible_ = true;
  hideTimer_.Stop();
}

void AnimationTutorialOnTimer::HideTutorial() {
  // Listeners run while IsVisible() is still true; a listener that shows the hint again is
  // overruled by the hide that follows.
  OnHide.Invoke();
  ForceHideTutorial();
}

void AnimationTutorialOnTimer::ForceHideTutorial() {
  hideTimer_.Stop();
  gameObject().SetActive(false);
  isVisible_ = false;
}

void AnimationTutorialOnTimer::Update() {
  hideTimer_.UpdateScaled();
  if (hideTimer_.Elapsed()) {
    hideTimer_.Stop();
    HideTutorial();
  }
}

}  // namespace game::ui::screens
