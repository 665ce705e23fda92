/*
 * Advances a damped spring by one frame, for a single float and for a 2D vector. Both versions
 * limit the distance chased, step velocity and position with the same decay factor, and stop at
 * the target if the step would pass it. The caller must pass the same velocity variable on each
 * call, as it is the only state kept between frames.
 */
#include "engine/core/SmoothDamp.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::core {

namespace {

// The spring's decay over one frame: 1 / e^(omega * dt), by its polynomial approximation.
float Decay(float omega, float deltaTime) {
  // For omega 4 and a frame of 0.25 s, x is 1 and the result is 1 / 2.715, about 0.368, close to
  // 1/e.
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// `v` shortened to `maxLength` when longer.
glm::vec2 ClampLength(const glm::vec2& v, float maxLength) {
  const float lengthSquared = glm::dot(v, v);
  // A zero vector never takes the dividing branch, since 0 is not greater than a square.
  return lengthSquared > maxLength * maxLength ? v * (maxLength / std::sqrt(lengthSquared)) : v;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  // Written as a negation so that NaN is caught as well; the smooth time test below does the same.
  if (!(deltaTime > 0.0f)) return current;
  if (!(smoothTime > kMinSmoothTime)) {
    velocity = 0.0f;
    return target;
  }
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  // A maxSpeed of 10 with a smoothTime of 0.5 chases at most 5 units. A negative speed counts as
  // 0.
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

glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity,
                                float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  if (!(smoothTime > kMinSmoothTime)) {
    velocity = glm::vec2(0.0f);
    return target;
  }
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  // Limits the length, not each component, so the direction to the target is kept.
  const glm::vec2 change = ClampLength(current - target, std::max(maxSpeed, 0.0f) * smoothTime);
  const glm::vec2 limitedTarget = current - change;
  const glm::vec2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec2 output = limitedTarget + (change + temp) * decay;
  // The dot product is positive when the output lies beyond the target as seen from `current`.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec2(0.0f);
  }
  return output;
}

}  // namespace engine::core
