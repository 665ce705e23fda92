#pragma once
// One cubic Bezier segment between two nodes, with an arc-length table so that distances along the
// curve map to Bezier times without integrating on every query.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine::spline {

class CubicBezierCurve {
 public:
  // Intervals of the arc-length table. Each interval is integrated with 5-point Gauss-Legendre, so
  // lengths are exact to float precision for any curve that is not folded onto itself.
  static constexpr int kTableIntervals = 64;

  CubicBezierCurve(const SplineNode& start, const SplineNode& end);

  const SplineNode& Start() const { return start_; }
  const SplineNode& End() const { return end_; }
  // P0 = start position, P1 = start out handle, P2 = end in handle, P3 = end position.
  const std::array<glm::vec3, 4>& ControlPoints() const { return p_; }
  float Length() const { return length_; }

  glm::vec3 GetLocation(float t) const;
  // Unit direction of travel at t; falls back to the second derivative and then the chord where
  // the first derivative vanishes (zero-length handles).
  glm::vec3 GetTangent(float t) const;
  // Distance from the start to time t, and its inverse (both clamped to the curve).
  float GetDistanceAtTime(float t) const;
  float GetTimeAtDistance(float distance) const;

  CurveSample GetSample(float t) const;
  CurveSample GetSampleAtDistance(float distance) const { return GetSample(GetTimeAtDistance(distance)); }
  // The sample nearest to `point`. Where several points of the curve are equally near, the one
  // closest to the curve's start wins.
  CurveSample GetProjectionSample(const glm::vec3& point) const;

 private:
  glm::vec3 Derivative(float t) const;
  double Speed(double t) const;
  double IntegrateSpeed(double t0, double t1) const;

  SplineNode start_;
  SplineNode end_;
  std::array<glm::vec3, 4> p_;
  std::vector<float> cumulative_;         // kTableIntervals + 1 lengths at t = i / kTableIntervals
  std::vector<glm::vec3> tableLocations_;  // the locations at the same times, for projection
  float length_ = 0.0f;
};

}  // namespace engine::spline
