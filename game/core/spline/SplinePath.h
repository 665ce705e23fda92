#pragma once
// A chain of cubic Bezier segments in the plane, edited by moving anchor and control points.
//
// Layout of `points`: anchors at 0, 3, 6, ...; each anchor's control points sit beside it (index - 1
// and + 1). An open path with n anchors has 3n - 2 points; a closed one has 3n, the last two being the
// controls that join the last anchor back to the first. Segment i runs from point 3i to point 3i + 3
// (looped), so NumSegments is NumPoints / 3 rounded down.
//
// With AutoSetControlPoints on, control points are placed by the path for a smooth curve and cannot be
// moved by hand; anchors still can.
//
// Nothing here throws: an index out of range, a point that is not finite or a request that would break
// the layout is logged as "SplinePath: <operation>: ..." and refused (or, for reads, clamped).
#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace game::core {

class SplinePath {
 public:
  // One segment from centre + (-1, 0) to centre + (1, 0).
  explicit SplinePath(glm::vec2 centre = glm::vec2(0.0f));

  int NumPoints() const { return static_cast<int>(points.size()); }
  int NumSegments() const { return NumPoints() / 3; }
  // Point i; an index out of range is logged and reads the nearest point.
  glm::vec2 operator[](int i) const;
  const std::vector<glm::vec2>& Points() const { return points; }
  // Wraps any index into [0, NumPoints).
  int LoopIndex(int i) const;

  bool IsClosed() const { return isClosed; }
  // Closing adds the two joining controls, mirrored from the end anchors; opening removes them.
  void SetIsClosed(bool value);
  bool AutoSetControlPoints() const { return autoSetControlPoints; }
  // Switching on places every control point at once.
  void SetAutoSetControlPoints(bool value);

  // Points 3i, 3i + 1, 3i + 2 and the (looped) next anchor. A segment out of range reads the nearest.
  std::array<glm::vec2, 4> GetPointsInSegment(int segmentIndex) const;
  glm::vec2 GetPosition(int segmentIndex, float t) const;

  // Appends an anchor after the last one. On a closed path the new anchor goes into the closing
  // segment instead, so the joining controls stay last.
  bool AddSegment(glm::vec2 anchorPos);
  // Inserts an anchor inside segment `segmentIndex`, with smooth control points of its own.
  bool SplitSegment(glm::vec2 anchorPos, int segmentIndex);
  // Removes the anchor at `anchorIndex` (a multiple of 3) with its control points. Refused when the
  // path would drop below one segment (open) or two segments (closed).
  bool DeleteSegment(int anchorIndex);
  // Moves point i. An anchor carries its controls along; a control turns its partner across the anchor
  // so the curve stays smooth there. Control points cannot be moved while they are automatic.
  bool MovePoint(int i, glm::vec2 pos);

  // Points along the path about `spacing` apart, starting at point 0; `resolution` sets how finely each
  // segment is sampled (10 samples per unit of estimated length at 1). A spacing or resolution that is
  // not above 0, or a spacing so small that the result would be huge, is refused: the anchors are
  // returned instead.
  std::vector<glm::vec2> CalculateEvenlySpacedPoints(float spacing, float resolution = 1.0f) const;

  // Smooth control points for one anchor: along the bisector of the directions to its neighbouring
  // anchors, each at half the distance to that neighbour.
  void AutoSetAnchorControlPoints(int anchorIndex);
  // Open paths only: the outer controls of the first and last anchors sit halfway to the inner ones.
  void AutoSetStartAndEndControls();
  // The anchor at `updatedAnchorIndex` and its neighbours, then the start and end controls.
  void AutoSetAllAffectedControlPoints(int updatedAnchorIndex);
  void AutoSetAllControlPoints();

  // Upper bounds that keep CalculateEvenlySpacedPoints finite for any input.
  static constexpr int kMaxDivisionsPerSegment = 100000;
  static constexpr int kMaxEvenlySpacedPoints = 1000000;

 private:
  bool IsAnchorIndex(int i) const { return i >= 0 && i < NumPoints() && i % 3 == 0; }
  std::vector<glm::vec2> Anchors() const;

  std::vector<glm::vec2> points;
  bool isClosed = false;
  bool autoSetControlPoints = false;
};

}  // namespace game::core
