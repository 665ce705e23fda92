#include "game/ui/screens/AnimationTutorialOnTimer.h"

#include "engine/scene/GameObject.h"

namespace game::ui::screens {

int AnimationTutorialOnTimer::HideEvent::Add(std::function<void()> callback) {
  const int id = next_++;
  callbacks_[id] = std::move(callback);
  return id;
}

void AnimationTutorialOnTimer::HideEvent::Remove(int id) { callbacks_.erase(id); }

void AnimationTutorialOnTimer::HideEvent::Invoke() const {
  auto callbacks = callbacks_;  // a callback may remove itself or others
  for (auto& [id, callback] : callbacks) {
    if (callbacks_.count(id) && callback) callback();
  }
}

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
