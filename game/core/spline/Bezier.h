#pragma once
// Evaluation of quadratic and cubic Bezier curves in the plane by repeated linear interpolation
// (de Casteljau). t is clamped to [0, 1], so callers that step past the end get the end point; a t that
// is not a number is read as 0 and logged.
#include <glm/vec2.hpp>

namespace game::core {

class Bezier {
 public:
  static glm::vec2 EvaluateQuadratic(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t);
  static glm::vec2 EvaluateCubic(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float t);
};

}  // namespace game::core
