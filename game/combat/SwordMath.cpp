#include "game/combat/SwordMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game::combat {

namespace {

// The spring's decay over one frame: 1 / e^(omega * dt), by its polynomial approximation.
float Decay(float omega, float deltaTime) {
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SwordMath::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  if (!(smoothTime > kMinSmoothTime)) {
    velocity = 0.0f;
    return target;
  }
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  const float maxChange = std::max(maxSpeed, 0.0f) * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float limitedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = limitedTarget + (change + temp) * decay;
  // Never past the target: land on it and stop there.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

glm::vec2 SwordMath::SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity,
                                float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  if (!(smoothTime > kMinSmoothTime)) {
    velocity = glm::vec2(0.0f);
    return target;
  }
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  const glm::vec2 change = ClampMagnitude(current - target, std::max(maxSpeed, 0.0f) * smoothTime);
  const glm::vec2 limitedTarget = current - change;
  const glm::vec2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec2 output = limitedTarget + (change + temp) * decay;
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec2(0.0f);
  }
  return output;
}

glm::vec2 SwordMath::ClampMagnitude(const glm::vec2& v, float maxLength) {
  maxLength = std::abs(maxLength);
  const float lengthSquared = glm::dot(v, v);
  if (!(lengthSquared > maxLength * maxLength)) return v;
  return v * (maxLength / std::sqrt(lengthSquared));
}

float SwordMath::DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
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
  if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
  if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), f);
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(f, right);
  // Columns are the rotated +x, +y, +z axes (left-handed: right = up x forward).
  glm::mat3 basis(right, trueUp, f);
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace game::combat
