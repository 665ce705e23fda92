/*
 * Pure functions for limiting a vector, finding the shortest turn and building a facing rotation.
 */
#include "game/combat/SwordMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game::combat {

glm::vec2 SwordMath::ClampMagnitude(const glm::vec2& v, float maxLength) {
  maxLength = std::abs(maxLength);
  const float lengthSquared = glm::dot(v, v);
  // The negated test also returns a NaN vector unchanged, and past it the length is above zero, so
  // the division holds.
  if (!(lengthSquared > maxLength * maxLength)) return v;
  return v * (maxLength / std::sqrt(lengthSquared));
}

float SwordMath::DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  // From 10 to 350 the difference 340 becomes -20; from 350 to 10, -340 becomes 20.
  if (delta < 0.0f) delta += 360.0f;
  if (delta >= 360.0f) delta -= 360.0f;  // fmod of a tiny negative can round up to 360
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

glm::quat SwordMath::LookRotation(const glm::vec3& forward, const glm::vec3& up, const glm::quat& fallback) {
  const float length = glm::length(forward);
  if (!(length > 1e-6f)) return fallback;
  const glm::vec3 f = forward / length;
  glm::vec3 right = glm::cross(up, f);
  // The cross product vanishes when up is parallel to forward; if world z is parallel too, y takes
  // over.
  if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
  if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), f);
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(f, right);
  // Columns are the rotated +x, +y, +z axes (left-handed: right = up x forward).
  glm::mat3 basis(right, trueUp, f);
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace game::combat
