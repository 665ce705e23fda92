#pragma once
// The small pieces of arithmetic the sword steers with, kept apart so each can be checked alone.
// None of them divides by a caller's value: a zero-length direction gives a quiet, finite answer.
// The spring that eases the points is engine::core::SmoothDamp.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game::combat {

class SwordMath {
 public:
  // `v` scaled down to `maxLength` when longer, direction kept; a negative limit counts as its size.
  static glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);

  // Signed shortest turn from `current` to `target`, degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);

  // The rotation whose +z points along `forward` with +y as close to `up` as it can be. A zero
  // forward gives `fallback`; a forward along `up` takes world forward as its up instead.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up, const glm::quat& fallback);
};

}  // namespace game::combat
