/*
 * Builds each curve from nested linear interpolations: a cubic blends two quadratics over
 * overlapping triples of points, after the public entry point has clamped t once.
 */
#include "game/core/spline/Bezier.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace game::core {

namespace {

// std::clamp passes NaN through, and a NaN would poison every point built from it.
float ClampT(float t, const char* operation) {
  if (std::isnan(t)) {
    engine::core::Log::Warning(std::string("Bezier: ") + operation + ": t is not a number, using 0");
    return 0.0f;
  }
  return std::clamp(t, 0.0f, 1.0f);
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }

glm::vec2 Quadratic(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) { return Lerp(Lerp(a, b, t), Lerp(b, c, t), t); }

}  // namespace

glm::vec2 Bezier::EvaluateQuadratic(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) {
  return Quadratic(a, b, c, ClampT(t, "EvaluateQuadratic"));
}

// At t = 0.5 with x values 0, 0, 1, 1 the two quadratics give 0.25 and 0.75, and blending those
// gives 0.5.
glm::vec2 Bezier::EvaluateCubic(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float t) {
  t = ClampT(t, "EvaluateCubic");
  return Lerp(Quadratic(a, b, c, t), Quadratic(b, c, d, t), t);
}

}  // namespace game::core
