#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

namespace engine::anim {

void AnimatorSystem::AfterLateUpdate() { Update(time::Time::deltaTime(), time::Time::unscaledDeltaTime()); }

void AnimatorSystem::Update(float scaledSeconds, float unscaledSeconds) {
  // A copy: event listeners may enable, disable or destroy animators.
  for (const scene::Ref<Animator>& ref : Animator::EnabledAnimators()) {
    Animator* animator = ref.Get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    animator->Advance(animator->updateUnscaled() ? unscaledSeconds : scaledSeconds);
  }
}

}  // namespace engine::anim
