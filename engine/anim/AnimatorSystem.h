#pragma once
// Advances every enabled Animator once per frame, after LateUpdate and the tweens.
#include "engine/loop/FrameSystem.h"

namespace engine::anim {

class AnimatorSystem final : public loop::FrameSystem {
 public:
  void AfterLateUpdate() override;
  // Scaled animators move by `scaledSeconds`, unscaled ones by `unscaledSeconds`.
  void Update(float scaledSeconds, float unscaledSeconds);
};

}  // namespace engine::anim
