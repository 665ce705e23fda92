#pragma once
// A path of cubic Bezier curves through an ordered list of nodes: curve i joins node i and node i+1.
// Distances are world units along the path, from its first node.
//
//   BezierSpline path({{.position = {0, 0, 0}, .handleOut = {0, 0, 4}}, {.position = {10, 0, 10}}});
//   CurveSample s = path.GetSampleAtDistance(3.0f);
//
// A path with fewer than two nodes, or of zero length, is reported once and samples as its first
// node (or the origin when it has none), so a badly authored level still runs.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/CubicBezierCurve.h"
#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine::spline {

class BezierSpline {
 public:
  // The authored form of a path, read from level JSON: { "nodes": [ {...}, {...} ] }.
  struct Definition {
    std::vector<SplineNode> nodes;
    template <class V>
    void Reflect(V& v) {
      v("nodes", nodes);
    }
  };

  BezierSpline() = default;
  explicit BezierSpline(std::vector<SplineNode> nodes);
  explicit BezierSpline(const Definition& definition) : BezierSpline(definition.nodes) {}

  const std::vector<SplineNode>& Nodes() const { return nodes_; }
  const std::vector<CubicBezierCurve>& Curves() const { return curves_; }
  void SetNodes(std::vector<SplineNode> nodes);
  void AddNode(const SplineNode& node);
  // Replaces one node and rebuilds the two curves that touch it. Out-of-range indices are logged.
  void SetNode(size_t index, const SplineNode& node);

  float Length() const { return length_; }
  // Distance along the path at which curve `index` starts (Length() for index == curve count).
  float CurveStartDistance(size_t index) const;
  // False (and reported once) for a path that has no curves or no length.
  bool IsUsable() const;

  // Sample at a distance along the whole path, clamped to [0, Length()]. The sample's own distance
  // and time are relative to its curve; curveIndex says which.
  CurveSample GetSampleAtDistance(float distance) const;
  // The sample nearest to `point` over all curves. A later curve replaces the best only when it is
  // strictly nearer, so points equally near two curves land on the earlier one. distanceInSpline
  // receives the sample's distance from the path's start.
  CurveSample GetProjectionSample(const glm::vec3& point, float* distanceInSpline = nullptr) const;

 private:
  void Rebuild();
  CurveSample FirstNodeSample() const;

  std::vector<SplineNode> nodes_;
  std::vector<CubicBezierCurve> curves_;
  std::vector<float> curveStarts_;  // curves_.size() + 1 distances
  float length_ = 0.0f;
  mutable bool reported_ = false;
};

}  // namespace engine::spline
