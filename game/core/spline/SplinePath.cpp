/*
 * Keeps a chain of cubic segments in one flat vector and updates control points as anchors are
 * added, removed or moved. Edits check their input, change the vector by three points (two when
 * opening or closing) and, in automatic mode, let the AutoSet methods derive controls from the
 * anchors. Curve reads go through GetPointsInSegment, which hides the wrap of a closed path. The
 * constructor lays down one segment and no edit leaves fewer, so clamping an index has a valid
 * range.
 */
#include "game/core/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "game/core/spline/Bezier.h"

namespace game::core {

using engine::core::Log;

namespace {

// Short vectors normalise to zero rather than to NaN, so coincident points give no direction.
glm::vec2 Normalised(glm::vec2 v) {
  float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec2(0.0f);
}

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string Str(int value) { return std::to_string(value); }

}  // namespace

SplinePath::SplinePath(glm::vec2 centre) {
  if (!IsFinite(centre)) {
    Log::Warning("SplinePath: SplinePath: centre is not finite, using (0, 0)");
    centre = glm::vec2(0.0f);
  }
  points = {centre + glm::vec2(-1.0f, 0.0f), centre + glm::vec2(-0.5f, 0.5f), centre + glm::vec2(0.5f, -0.5f),
            centre + glm::vec2(1.0f, 0.0f)};
}

glm::vec2 SplinePath::operator[](int i) const {
  if (i < 0 || i >= NumPoints()) {
    Log::Warning("SplinePath: operator[]: index " + Str(i) + " out of range 0.." + Str(NumPoints() - 1) +
                 ", reading the nearest point");
    i = std::clamp(i, 0, NumPoints() - 1);
  }
  return points[static_cast<size_t>(i)];
}

// A C++ remainder takes the sign of the dividend, so a negative one needs n added: with 6 points,
// -1 becomes 5, while 6 gives 0.
int SplinePath::LoopIndex(int i) const {
  int n = NumPoints();
  int wrapped = i % n;
  return wrapped < 0 ? wrapped + n : wrapped;
}

std::array<glm::vec2, 4> SplinePath::GetPointsInSegment(int segmentIndex) const {
  if (segmentIndex < 0 || segmentIndex >= NumSegments()) {
    Log::Warning("SplinePath: GetPointsInSegment: segment " + Str(segmentIndex) + " out of range 0.." +
                 Str(NumSegments() - 1) + ", reading the nearest segment");
    segmentIndex = std::clamp(segmentIndex, 0, NumSegments() - 1);
  }
  // In a closed path of 6 points, segment 1 reads points 3, 4, 5 and then index 6, which wraps to
  // point 0.
  size_t first = static_cast<size_t>(segmentIndex) * 3;
  return {points[first], points[first + 1], points[first + 2],
          points[static_cast<size_t>(LoopIndex(segmentIndex * 3 + 3))]};
}

glm::vec2 SplinePath::GetPosition(int segmentIndex, float t) const {
  auto p = GetPointsInSegment(segmentIndex);
  return Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
}

bool SplinePath::AddSegment(glm::vec2 anchorPos) {
  if (!IsFinite(anchorPos)) {
    Log::Warning("SplinePath: AddSegment: anchor position is not finite, refused");
    return false;
  }
  if (isClosed) {
    // Appending behind the joining controls would break the layout; the closing segment is where a new
    // last anchor belongs.
    Log::Info("SplinePath: AddSegment: path is closed, the new anchor goes into the closing segment");
    return SplitSegment(anchorPos, NumSegments() - 1);
  }
  // Mirroring the last control across the last anchor keeps the direction continuous there: anchor
  // (1, 0) with control (0.5, -0.5) gives (1.5, 0.5). For a new anchor at (3, 0) the second
  // control is the midpoint (2.25, 0.25).
  glm::vec2 lastAnchor = points.back();
  glm::vec2 previousControl = points[points.size() - 2];
  glm::vec2 mirrored = lastAnchor * 2.0f - previousControl;
  points.push_back(mirrored);
  points.push_back((mirrored + anchorPos) * 0.5f);
  points.push_back(anchorPos);
  if (autoSetControlPoints) AutoSetAllAffectedControlPoints(NumPoints() - 1);
  return true;
}

bool SplinePath::SplitSegment(glm::vec2 anchorPos, int segmentIndex) {
  if (!IsFinite(anchorPos)) {
    Log::Warning("SplinePath: SplitSegment: anchor position is not finite, refused");
    return false;
  }
  if (segmentIndex < 0 || segmentIndex >= NumSegments()) {
    Log::Warning("SplinePath: SplitSegment: segment " + Str(segmentIndex) + " out of range 0.." +
                 Str(NumSegments() - 1) + ", refused");
    return false;
  }
  // Inserting between the segment's two controls leaves each with its own anchor; the new points
  // are an incoming control, the anchor and an outgoing control. Splitting segment 0 inserts at 2
  // and puts the new anchor at 3.
  auto at = points.begin() + segmentIndex * 3 + 2;
  points.insert(at, {glm::vec2(0.0f), anchorPos, glm::vec2(0.0f)});
  int newAnchor = segmentIndex * 3 + 3;
  if (autoSetControlPoints) {
    AutoSetAllAffectedControlPoints(newAnchor);
  } else {
    // The zero placeholders need real positions in manual mode too; controls of other anchors stay
    // where they were placed by hand.
    AutoSetAnchorControlPoints(newAnchor);
  }
  return true;
}

bool SplinePath::DeleteSegment(int anchorIndex) {
  if (!IsAnchorIndex(anchorIndex)) {
    Log::Warning("SplinePath: DeleteSegment: " + Str(anchorIndex) + " is not an anchor index, refused");
    return false;
  }
  if (NumSegments() <= 1 || (isClosed && NumSegments() <= 2)) {
    Log::Warning("SplinePath: DeleteSegment: the path has too few segments to lose one, refused");
    return false;
  }
  // Three consecutive points go each time, which keeps anchors on multiples of 3. With 7 open
  // points, deleting anchor 3 drops 2 to 4, anchor 6 drops 4 to 6, and anchor 0 drops 0 to 2.
  auto erase = [this](int first) { points.erase(points.begin() + first, points.begin() + first + 3); };
  if (anchorIndex == 0) {
    // The next anchor becomes the first; its incoming control moves to the joining slot at the end.
    if (isClosed) points.back() = points[2];
    erase(0);
  } else if (anchorIndex == NumPoints() - 1 && !isClosed) {
    erase(anchorIndex - 2);
  } else {
    erase(anchorIndex - 1);
  }
  // The neighbours' controls were placed for the removed anchor.
  if (autoSetControlPoints) AutoSetAllControlPoints();
  return true;
}

bool SplinePath::MovePoint(int i, glm::vec2 pos) {
  if (i < 0 || i >= NumPoints()) {
    Log::Warning("SplinePath: MovePoint: index " + Str(i) + " out of range 0.." + Str(NumPoints() - 1) + ", refused");
    return false;
  }
  if (!IsFinite(pos)) {
    Log::Warning("SplinePath: MovePoint: position is not finite, refused");
    return false;
  }
  bool isAnchor = i % 3 == 0;
  if (!isAnchor && autoSetControlPoints) {
    Log::Info("SplinePath: MovePoint: control points are automatic, point " + Str(i) + " not moved");
    return false;
  }

  size_t index = static_cast<size_t>(i);
  // Taken before the point is overwritten, because an anchor's controls are shifted by the same
  // amount below.
  glm::vec2 delta = pos - points[index];
  points[index] = pos;
  if (autoSetControlPoints) {
    AutoSetAllAffectedControlPoints(i);
    return true;
  }
  if (isAnchor) {
    if (i + 1 < NumPoints() || isClosed) points[static_cast<size_t>(LoopIndex(i + 1))] += delta;
    if (i - 1 >= 0 || isClosed) points[static_cast<size_t>(LoopIndex(i - 1))] += delta;
    return true;
  }
  // Point 2 pairs with 4 across anchor 3, and 4 with 2. In a closed path of 6, point 5 gives
  // anchor 6 and partner 7, which wrap to 0 and 1. On an open path, point 1 and the second-last
  // point have no partner and move alone.
  bool nextIsAnchor = (i + 1) % 3 == 0;
  int partner = nextIsAnchor ? i + 2 : i - 2;
  int anchor = nextIsAnchor ? i + 1 : i - 1;
  if ((partner >= 0 && partner < NumPoints()) || isClosed) {
    glm::vec2& partnerPoint = points[static_cast<size_t>(LoopIndex(partner))];
    glm::vec2 anchorPoint = points[static_cast<size_t>(LoopIndex(anchor))];
    glm::vec2 dir = Normalised(anchorPoint - pos);
    // A control dropped onto its anchor gives no direction; the partner keeps its place rather than
    // collapsing onto the anchor.
    if (dir != glm::vec2(0.0f)) partnerPoint = anchorPoint + dir * glm::distance(anchorPoint, partnerPoint);
  }
  return true;
}

void SplinePath::SetIsClosed(bool value) {
  if (isClosed == value) return;
  isClosed = value;
  if (isClosed) {
    // Read before the pushes change which entries are last. The last anchor's outgoing control
    // goes in first, since LoopIndex(-1) must find the first anchor's incoming control at the very
    // end.
    glm::vec2 lastAnchor = points.back();
    glm::vec2 lastControl = points[points.size() - 2];
    glm::vec2 firstAnchor = points[0];
    glm::vec2 firstControl = points[1];
    points.push_back(lastAnchor * 2.0f - lastControl);
    points.push_back(firstAnchor * 2.0f - firstControl);
    if (autoSetControlPoints) {
      // Only the two end anchors gained a neighbour; the last one now sits at NumPoints() - 3
      // because two controls follow it.
      AutoSetAnchorControlPoints(0);
      AutoSetAnchorControlPoints(NumPoints() - 3);
    }
  } else {
    points.resize(points.size() - 2);
    if (autoSetControlPoints) AutoSetStartAndEndControls();
  }
}

void SplinePath::SetAutoSetControlPoints(bool value) {
  if (autoSetControlPoints == value) return;
  autoSetControlPoints = value;
  if (autoSetControlPoints) AutoSetAllControlPoints();
}

// The direction to the next anchor is subtracted, so dir points to the previous side and the
// negative second distance flips it for the outgoing control. With the anchor at (0, 0) and
// neighbours at (-2, 0) and (4, 0), dir is (-1, 0), the distances are 2 and -4, and the controls
// land at (-1, 0) and (2, 0). If both neighbours lie in the same direction, dir is zero and both
// controls sit on the anchor.
void SplinePath::AutoSetAnchorControlPoints(int anchorIndex) {
  if (!IsAnchorIndex(anchorIndex)) {
    Log::Warning("SplinePath: AutoSetAnchorControlPoints: " + Str(anchorIndex) + " is not an anchor index, refused");
    return;
  }
  glm::vec2 anchor = points[static_cast<size_t>(anchorIndex)];
  glm::vec2 dir(0.0f);
  float distances[2] = {0.0f, 0.0f};
  if (anchorIndex - 3 >= 0 || isClosed) {
    glm::vec2 offset = points[static_cast<size_t>(LoopIndex(anchorIndex - 3))] - anchor;
    dir += Normalised(offset);
    distances[0] = glm::length(offset);
  }
  if (anchorIndex + 3 < NumPoints() || isClosed) {
    glm::vec2 offset = points[static_cast<size_t>(LoopIndex(anchorIndex + 3))] - anchor;
    dir -= Normalised(offset);
    distances[1] = -glm::length(offset);
  }
  dir = Normalised(dir);
  for (int k = 0; k < 2; ++k) {
    int control = anchorIndex - 1 + 2 * k;
    if ((control >= 0 && control < NumPoints()) || isClosed) {
      points[static_cast<size_t>(LoopIndex(control))] = anchor + dir * distances[k] * 0.5f;
    }
  }
}

// Reads the inner controls at 2 and n - 3, so it must run after the anchors' own controls have
// been placed.
void SplinePath::AutoSetStartAndEndControls() {
  if (isClosed) return;
  size_t n = points.size();
  points[1] = (points[0] + points[2]) * 0.5f;
  points[n - 2] = (points[n - 1] + points[n - 3]) * 0.5f;
}

void SplinePath::AutoSetAllAffectedControlPoints(int updatedAnchorIndex) {
  if (!IsAnchorIndex(updatedAnchorIndex)) {
    Log::Warning("SplinePath: AutoSetAllAffectedControlPoints: " + Str(updatedAnchorIndex) +
                 " is not an anchor index, refused");
    return;
  }
  // The neighbours are redone because their directions depend on this anchor's position. A closed
  // path of two anchors visits the other one twice, with the same result.
  for (int i = updatedAnchorIndex - 3; i <= updatedAnchorIndex + 3; i += 3) {
    if ((i >= 0 && i < NumPoints()) || isClosed) AutoSetAnchorControlPoints(LoopIndex(i));
  }
  AutoSetStartAndEndControls();
}

void SplinePath::AutoSetAllControlPoints() {
  // Controls are derived from anchor positions alone here, so the order of the anchors does not
  // matter.
  for (int i = 0; i < NumPoints(); i += 3) AutoSetAnchorControlPoints(i);
  AutoSetStartAndEndControls();
}

std::vector<glm::vec2> SplinePath::Anchors() const {
  std::vector<glm::vec2> anchors;
  for (size_t i = 0; i < points.size(); i += 3) anchors.push_back(points[i]);
  return anchors;
}

std::vector<glm::vec2> SplinePath::CalculateEvenlySpacedPoints(float spacing, float resolution) const {
  // Written as !(x > 0) so NaN is refused too; a spacing of 0 would never leave the inner loop.
  if (!(spacing > 0.0f)) {
    Log::Warning("SplinePath: CalculateEvenlySpacedPoints: spacing " + std::to_string(spacing) +
                 " is not above 0, returning the anchors");
    return Anchors();
  }
  if (!(resolution > 0.0f)) {
    Log::Warning("SplinePath: CalculateEvenlySpacedPoints: resolution " + std::to_string(resolution) +
                 " is not above 0, returning the anchors");
    return Anchors();
  }
  // The control net bounds the curve's length from above, and so the number of points.
  double netLength = 0.0;
  for (int s = 0; s < NumSegments(); ++s) {
    auto p = GetPointsInSegment(s);
    netLength += static_cast<double>(glm::distance(p[0], p[1])) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
  }
  // Negated so that a length that overflowed is refused too. The default path has a net of about
  // 2.83, so a spacing of 0.1 gives a ratio of about 28 and passes.
  if (!(netLength / spacing <= kMaxEvenlySpacedPoints)) {
    Log::Warning("SplinePath: CalculateEvenlySpacedPoints: spacing " + std::to_string(spacing) +
                 " would give more than " + Str(kMaxEvenlySpacedPoints) + " points, returning the anchors");
    return Anchors();
  }

  std::vector<glm::vec2> result{points[0]};
  glm::vec2 previous = points[0];
  float travelled = 0.0f;
  for (int s = 0; s < NumSegments(); ++s) {
    auto p = GetPointsInSegment(s);
    float controlNetLength = glm::distance(p[0], p[1]) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
    // The true length lies between the chord and the control net, so this takes the chord plus
    // half the net. For the default path that is 2 + 1.41 = 3.41, giving 35 steps at resolution 1.
    float estimatedLength = glm::distance(p[0], p[3]) + controlNetLength / 2.0f;
    // At least one step, so a segment of zero length still ends on its last anchor.
    double wanted = std::ceil(static_cast<double>(estimatedLength) * resolution * 10.0);
    int divisions = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMaxDivisionsPerSegment)));
    // Steps are counted, not summed, so many small steps cannot stall t below 1.
    for (int step = 1; step <= divisions; ++step) {
      float t = static_cast<float>(step) / static_cast<float>(divisions);
      glm::vec2 point = Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
      travelled += glm::distance(previous, point);
      // One step may span several spacings. With spacing 1 and a sample 2.5 past the previous
      // point, overshoot 1.5 puts a point at 1, overshoot 0.5 puts one at 2, and 0.5 is carried
      // into the next step or segment.
      while (travelled >= spacing) {
        float overshoot = travelled - spacing;
        if (!(overshoot < travelled)) {  // spacing below float resolution here; no progress possible
          Log::Warning("SplinePath: CalculateEvenlySpacedPoints: spacing too small to make progress, stopping early");
          return result;
        }
        glm::vec2 newPoint = point + Normalised(previous - point) * overshoot;
        result.push_back(newPoint);
        travelled = overshoot;
        previous = newPoint;
      }
      previous = point;
    }
  }
  // A remainder shorter than the spacing is dropped, so the end of the path is included only when
  // a point happens to fall on it.
  return result;
}

}  // namespace game::core
