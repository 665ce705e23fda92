#pragma once
// A point on a curve with its frame. `distanceInCurve` and `timeInCurve` are relative to the curve
// the sample was taken from (`curveIndex` in its spline, 0 for a lone curve).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::spline {

struct CurveSample {
  glm::vec3 location{0.0f};
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit length, direction of travel
  glm::vec3 up{0.0f, 1.0f, 0.0f};       // unit length, perpendicular to the tangent
  glm::vec2 scale{1.0f, 1.0f};
  float roll = 0.0f;                         // degrees, already applied to `up`
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // +z along the tangent, +y along up
  float distanceInCurve = 0.0f;              // world units from the curve's start
  float timeInCurve = 0.0f;                  // Bezier parameter, 0..1
  int curveIndex = 0;
};

}  // namespace engine::spline
