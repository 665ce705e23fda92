#pragma once
// The small pieces of arithmetic the sword steers with, kept apart so each can be checked alone.
// None of them divides by a caller's value: a zero frame time, a zero smooth time or a zero-length
// direction gives a quiet, finite answer.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game::combat {

class SwordMath {
 public:
  // Smooth times up to this mean no smoothing: the value lands on the target. (Clamping them up
  // instead would let the speed limit, maxSpeed x smoothTime, crawl a pixel per frame.)
  static constexpr float kMinSmoothTime = 1e-4f;

  // Critically damped spring from `current` towards `target`: arrives in about `smoothTime`
  // seconds without overshooting, keeps `velocity` between calls, chases at most maxSpeed x
  // smoothTime of the distance. A frame time of 0 or less leaves value and velocity as they are.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  static glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);

  // `v` scaled down to `maxLength` when longer, direction kept; a negative limit counts as its size.
  static glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);

  // Signed shortest turn from `current` to `target`, degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);

  // The rotation whose +z points along `forward` with +y as close to `up` as it can be. A zero
  // forward gives `fallback`; a forward along `up` takes world forward as its up instead.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up, const glm::quat& fallback);
};

}  // namespace game::combat
