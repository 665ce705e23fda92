/*
 * Keeps a path as nodes, the curves between neighbouring nodes, and the running distance at which
 * each curve starts. Changing nodes updates all three together and allows a new warning. Distance
 * queries use the start table to pick a curve and pass it the remaining distance; projection asks
 * the curves in turn and keeps the nearest result. Paths without curves fall back to a sample
 * built from the first node.
 */
#include "engine/spline/BezierSpline.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace engine::spline {

BezierSpline::BezierSpline(std::vector<SplineNode> nodes) : nodes_(std::move(nodes)) { Rebuild(); }

void BezierSpline::SetNodes(std::vector<SplineNode> nodes) {
  nodes_ = std::move(nodes);
  Rebuild();
}

void BezierSpline::AddNode(const SplineNode& node) {
  nodes_.push_back(node);
  if (nodes_.size() >= 2) {
    // Appending leaves earlier curves and starts valid, so only the new curve is integrated.
    curves_.emplace_back(nodes_[nodes_.size() - 2], nodes_.back());
    length_ += curves_.back().Length();
    curveStarts_.push_back(length_);
  } else {
    // The first node makes no curve, but Rebuild puts the leading 0 into curveStarts_ that later
    // appends build on.
    Rebuild();
  }
  reported_ = false;
}

void BezierSpline::SetNode(size_t index, const SplineNode& node) {
  if (index >= nodes_.size()) {
    core::Log::Warning("BezierSpline: set node: index " + std::to_string(index) + " but the path has " +
                       std::to_string(nodes_.size()) + " nodes");
    return;
  }
  nodes_[index] = node;
  if (index > 0) curves_[index - 1] = CubicBezierCurve(nodes_[index - 1], nodes_[index]);
  if (index + 1 < nodes_.size()) curves_[index] = CubicBezierCurve(nodes_[index], nodes_[index + 1]);
  // A new length shifts the start of the curves after it, so the table is summed again from the
  // stored lengths. Lengths 4 and 6 give 0, 4, 10.
  curveStarts_.assign(1, 0.0f);
  length_ = 0.0f;
  for (const CubicBezierCurve& curve : curves_) curveStarts_.push_back(length_ += curve.Length());
  reported_ = false;
}

void BezierSpline::Rebuild() {
  curves_.clear();
  curveStarts_.assign(1, 0.0f);
  length_ = 0.0f;
  for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
    curves_.emplace_back(nodes_[i], nodes_[i + 1]);
    curveStarts_.push_back(length_ += curves_.back().Length());
  }
  reported_ = false;
}

float BezierSpline::CurveStartDistance(size_t index) const {
  return curveStarts_[std::min(index, curveStarts_.size() - 1)];
}

bool BezierSpline::IsUsable() const {
  if (!curves_.empty() && length_ > 0.0f) return true;
  if (!reported_) {
    reported_ = true;
    core::Log::Warning(curves_.empty() ? "BezierSpline: sample: the path has " + std::to_string(nodes_.size()) +
                                             " node(s) and no curve; using its first node"
                                       : "BezierSpline: sample: the path has zero length; using its first node");
  }
  return false;
}

CurveSample BezierSpline::FirstNodeSample() const {
  CurveSample sample;
  if (nodes_.empty()) return sample;
  const SplineNode& node = nodes_.front();
  sample.location = node.position;
  if (glm::length(node.handleOut) > 0.0f) sample.tangent = glm::normalize(node.handleOut);
  // Removes the part of up that lies along the tangent. If nothing is left, the two were parallel
  // and the sample keeps its default up, avoiding a division by zero.
  glm::vec3 up = node.up - sample.tangent * glm::dot(node.up, sample.tangent);
  if (glm::length(up) > 1e-6f) sample.up = glm::normalize(up);
  sample.scale = node.scale;
  sample.rotation = glm::quatLookAtLH(sample.tangent, sample.up);
  return sample;
}

CurveSample BezierSpline::GetSampleAtDistance(float distance) const {
  if (!IsUsable()) return FirstNodeSample();
  distance = std::clamp(distance, 0.0f, length_);
  // The curve whose span holds the distance; zero-length curves are never chosen.
  size_t index = size_t(std::upper_bound(curveStarts_.begin(), curveStarts_.end(), distance) - curveStarts_.begin());
  // With starts 0, 4, 10 and distance 7, the first larger start is entry 2, so curve 1 is sampled
  // at 7 - 4 = 3. At distance 10 no start is larger, and the clamp selects the last curve.
  index = std::clamp<size_t>(index, 1, curves_.size()) - 1;
  CurveSample sample = curves_[index].GetSampleAtDistance(distance - curveStarts_[index]);
  sample.curveIndex = int(index);
  return sample;
}

CurveSample BezierSpline::GetProjectionSample(const glm::vec3& point, float* distanceInSpline) const {
  if (curves_.empty()) {
    // Called only for its warning; the result is not needed here.
    IsUsable();
    if (distanceInSpline) *distanceInSpline = 0.0f;
    return FirstNodeSample();
  }
  CurveSample best;
  float bestSquared = 0.0f;
  for (size_t i = 0; i < curves_.size(); ++i) {
    CurveSample sample = curves_[i].GetProjectionSample(point);
    glm::vec3 d = sample.location - point;
    float squared = glm::dot(d, d);
    if (i == 0 || squared < bestSquared) {
      best = sample;
      best.curveIndex = int(i);
      bestSquared = squared;
    }
  }
  // Turns the distance within the curve into one along the path: 3 into a curve that starts at 4
  // gives 7.
  if (distanceInSpline) *distanceInSpline = best.distanceInCurve + curveStarts_[size_t(best.curveIndex)];
  return best;
}

}  // namespace engine::spline
