#pragma once
// Tweens of a scene object's transform: moves, rotations, scales and punches. Each is tied to the
// transform's object and dies with it. Rotations are Euler angles in degrees (z, x, y order, as in
// Transform).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/tween/Tweener.h"
#include "engine/scene/Transform.h"

namespace engine::anim::tween {

enum class RotateMode {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // blends the Euler angles, so 0 -> 720 spins twice
};

Vector3TweenerPtr DoMove(scene::Transform& transform, const glm::vec3& to, float duration);
FloatTweenerPtr DoMoveX(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoMoveY(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoMoveZ(scene::Transform& transform, float to, float duration);
Vector3TweenerPtr DoLocalMove(scene::Transform& transform, const glm::vec3& to, float duration);
FloatTweenerPtr DoLocalMoveX(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoLocalMoveY(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoLocalMoveZ(scene::Transform& transform, float to, float duration);

TweenPtr DoRotate(scene::Transform& transform, const glm::vec3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
TweenPtr DoLocalRotate(scene::Transform& transform, const glm::vec3& eulerDegrees, float duration,
                       RotateMode mode = RotateMode::Fast);
RotationTweenerPtr DoRotateQuaternion(scene::Transform& transform, const glm::quat& to, float duration);
RotationTweenerPtr DoLocalRotateQuaternion(scene::Transform& transform, const glm::quat& to, float duration);

// Local scale.
Vector3TweenerPtr DoScale(scene::Transform& transform, const glm::vec3& to, float duration);
Vector3TweenerPtr DoScale(scene::Transform& transform, float uniform, float duration);
FloatTweenerPtr DoScaleX(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoScaleY(scene::Transform& transform, float to, float duration);
FloatTweenerPtr DoScaleZ(scene::Transform& transform, float to, float duration);

// A springy kick away from the current value and back, ending exactly where it began. `vibrato`
// is how many half swings it makes; `elasticity` 0..1 how far it swings back past the start.
Vector3TweenerPtr DoPunchScale(scene::Transform& transform, const glm::vec3& punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
Vector3TweenerPtr DoPunchPosition(scene::Transform& transform, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
// Punches the local Euler angles (degrees).
Vector3TweenerPtr DoPunchRotation(scene::Transform& transform, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);

// The punch shape at progress t (0..1): 0 at both ends.
float PunchOffset(float t, int vibrato, float elasticity);

}  // namespace engine::anim::tween
