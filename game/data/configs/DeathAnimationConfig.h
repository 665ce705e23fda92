#pragma once
// The camera's fall when the player dies: height and roll of the camera root, eased together.
#include "engine/anim/Easing.h"

namespace game::data {

struct DeathAnimationConfig {
  float targetCameraHeight = 0.6f;      // local height the camera root moves to
  float targetCameraZRotation = 70.0f;  // local roll in degrees
  engine::anim::Ease heightEasing = engine::anim::Ease::InExpo;
  engine::anim::Ease rotationEasing = engine::anim::Ease::OutBounce;
  float animationTime = 0.6f;  // seconds, for both

  template <class V>
  void Reflect(V& v) {
    v("targetCameraHeight", targetCameraHeight);
    v("targetCameraZRotation", targetCameraZRotation);
    v("heightEasing", heightEasing);
    v("rotationEasing", rotationEasing);
    v("animationTime", animationTime);
  }
};

}  // namespace game::data
