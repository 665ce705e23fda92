/*
 * Tests cubic curves and the paths joined from them: length, sampling by time and by distance,
 * projection of a point, node editing and reading from JSON. Expected values come from shapes with
 * a known answer, such as straight lines and quarter circles, or from a separate fine polyline.
 * Sampling and projection are also run against each other, since projecting a sampled point must
 * return the distance it was sampled at. Unusable paths and bad edits are checked through captured
 * log warnings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/spline/BezierSpline.h"

namespace engine::spline {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCircle = 0.5522847498f;  // handle length of the usual quarter-circle Bezier

// Only the outgoing handle is set. A node mirrors it by default, so the incoming control point
// lies at position minus handleOut and one vector shapes both sides.
SplineNode Node(glm::vec3 position, glm::vec3 handleOut = {0, 0, 0}) {
  SplineNode node;
  node.position = position;
  node.handleOut = handleOut;
  return node;
}

// Quarter circle of radius r in the xz plane, from (r, 0, 0) to (0, 0, r).
CubicBezierCurve QuarterCircle(float r) {
  SplineNode start = Node({r, 0, 0}, {0, 0, kCircle * r});
  // The handle points along -x because its mirror image is what this curve uses: the incoming
  // control point becomes (kCircle * r, 0, r).
  SplineNode end = Node({0, 0, r}, {-kCircle * r, 0, 0});
  return CubicBezierCurve(start, end);
}

// Length by a fine polyline over the control points, independent of the curve's own tables.
double PolylineLength(const CubicBezierCurve& curve, int steps = 200000) {
  const auto& p = curve.ControlPoints();
  // Evaluates the Bernstein form in double precision; summing 200000 tiny steps in float would
  // lose more than the tolerance allows.
  auto at = [&](double t) {
    double u = 1 - t;
    return glm::dvec3(p[0]) * (u * u * u) + glm::dvec3(p[1]) * (3 * u * u * t) + glm::dvec3(p[2]) * (3 * u * t * t) +
           glm::dvec3(p[3]) * (t * t * t);
  };
  double length = 0;
  glm::dvec3 previous = at(0);
  for (int i = 1; i <= steps; ++i) {
    glm::dvec3 next = at(double(i) / steps);
    length += glm::length(next - previous);
    previous = next;
  }
  return length;
}

TEST(BezierCurveLength, MatchesFineIntegration) {
  struct Case {
    const char* name;
    CubicBezierCurve curve;
  };
  std::vector<Case> cases{
      {"quarter_circle", QuarterCircle(3.0f)},
      {"straight_zero_handles", CubicBezierCurve(Node({0, 0, 0}), Node({3, 4, 0}))},
      {"s_bend", CubicBezierCurve(Node({0, 0, 0}, {0, 0, 10}), Node({5, 2, 5}, {0, 0, 10}))},
      {"tight_loop", CubicBezierCurve(Node({0, 0, 0}, {10, 0, 10}), Node({1, 0, 0}, {10, 0, -10}))},
  };
  for (const Case& c : cases) {
    double reference = PolylineLength(c.curve);
    // The tolerance is relative: the straight case from (0, 0, 0) to (3, 4, 0) has length 5 and
    // may be off by 5e-5.
    EXPECT_NEAR(c.curve.Length(), reference, 1e-5 * reference) << c.name;
    // Distances at times and times at distances invert each other.
    for (float t : {0.1f, 0.37f, 0.5f, 0.93f}) {
      float d = c.curve.GetDistanceAtTime(t);
      EXPECT_NEAR(c.curve.GetTimeAtDistance(d), t, 1e-4f) << c.name;
    }
  }
  // A quarter of a circle of radius 3 is 1.5 * pi, about 4.712. The tolerance is looser here
  // because a cubic only approximates a circle.
  EXPECT_NEAR(QuarterCircle(3.0f).Length(), kPi * 1.5f, 1e-3f * kPi * 1.5f);
}

TEST(BezierCurveSample, StraightLineIsUniformInDistanceWhateverTheHandles) {
  // Zero handles slow the parameter down at both ends; sampling by distance must not.
  for (glm::vec3 handle : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 0)}) {
    // Handles of length 1 put the control points at x = 0, 1, 2, 3, so time and distance agree.
    // Zero handles put them at 0, 0, 3, 3, giving x = 9t² - 6t³; at t = 0.25 that is about 0.47
    // instead of 0.75.
    CubicBezierCurve line(Node({0, 0, 0}, handle), Node({3, 0, 0}, handle));
    EXPECT_NEAR(line.Length(), 3.0f, 1e-5f);
    for (float d : {0.0f, 0.25f, 1.5f, 2.9f, 3.0f}) {
      CurveSample s = line.GetSampleAtDistance(d);
      EXPECT_NEAR(s.location.x, d, 1e-4f);
      EXPECT_NEAR(s.distanceInCurve, d, 1e-4f);
      // With zero handles the derivative vanishes at both ends, so at distances 0 and 3 the
      // tangent cannot come from simply normalising it.
      EXPECT_LT(glm::length(s.tangent - glm::vec3(1, 0, 0)), 1e-5f) << "d " << d;
      // The sample's rotation carries local +z onto the tangent and local +y onto up.
      EXPECT_LT(glm::length(s.rotation * glm::vec3(0, 0, 1) - s.tangent), 1e-5f);
      EXPECT_LT(glm::length(s.rotation * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 1e-5f);
    }
  }
}

TEST(BezierCurveSample, QuarterCircleMidpointAndFrame) {
  CubicBezierCurve arc = QuarterCircle(2.0f);
  CurveSample mid = arc.GetSampleAtDistance(arc.Length() / 2);
  // The arc is symmetric about the line x = z, so half its length falls on that line and at half
  // its time.
  EXPECT_NEAR(mid.location.x, mid.location.z, 1e-4f);
  EXPECT_NEAR(glm::length(mid.location), 2.0f, 2.0f * 3e-4f);
  EXPECT_LT(glm::length(mid.tangent - glm::normalize(glm::vec3(-1, 0, 1))), 1e-4f);
  EXPECT_NEAR(mid.timeInCurve, 0.5f, 1e-4f);
  // Up blends between the nodes and is kept perpendicular to the tangent; roll turns it.
  SplineNode start = Node({0, 0, 0}, {1, 0, 0});
  SplineNode end = Node({3, 0, 0}, {1, 0, 0});
  end.roll = 90.0f;
  CubicBezierCurve rolled(start, end);
  CurveSample last = rolled.GetSample(1.0f);
  // The tangent is +x, and a roll of 90 degrees about it turns up from +y to +z. Halfway along,
  // the roll is the blend of 0 and 90.
  EXPECT_LT(glm::length(last.up - glm::vec3(0, 0, 1)), 1e-5f);
  EXPECT_NEAR(rolled.GetSample(0.5f).roll, 45.0f, 1e-4f);
}

TEST(BezierCurveProjection, FindsNearestPointAndItsDistance) {
  CubicBezierCurve arc = QuarterCircle(1.0f);
  struct Case {
    glm::vec3 point;
    float distance;  // expected distance along the curve
  };
  // The first two points lie over the diagonal, one outside the arc and one above its plane, so
  // both project to the middle. The other two lie beyond the ends and clamp to distance 0 and to
  // the full length.
  for (const Case& c : {Case{{5, 0, 5}, arc.Length() / 2}, Case{{0.5f, 3, 0.5f}, arc.Length() / 2},
                        Case{{5, 0, -1}, 0.0f}, Case{{-1, 0, 5}, arc.Length()}}) {
    CurveSample s = arc.GetProjectionSample(c.point);
    EXPECT_NEAR(s.distanceInCurve, c.distance, 1e-3f);
  }
  // A point on the curve projects onto itself.
  for (float d : {0.2f, 0.8f, 1.3f}) {
    glm::vec3 on = arc.GetSampleAtDistance(d).location;
    CurveSample s = arc.GetProjectionSample(on);
    EXPECT_LT(glm::length(s.location - on), 1e-5f);
    EXPECT_NEAR(s.distanceInCurve, d, 1e-4f);
  }
}

BezierSpline SBend() {
  return BezierSpline({Node({0, 0, 0}, {0, 0, 4}), Node({5, 0, 10}, {0, 0, 4}), Node({0, 0, 20}, {0, 0, 4}),
                       Node({0, 0, 30}, {0, 0, 2})});
}

TEST(BezierSplinePath, LengthsAndSamplingAcrossCurves) {
  BezierSpline path = SBend();
  // Four nodes make three curves. This is an ASSERT because the curves are indexed below.
  ASSERT_EQ(path.Curves().size(), 3u);
  float sum = 0;
  for (const CubicBezierCurve& curve : path.Curves()) sum += curve.Length();
  EXPECT_NEAR(path.Length(), sum, 1e-4f);
  struct Case {
    float distance;
    int curve;
    float inCurve;
  };
  float l0 = path.Curves()[0].Length(), l1 = path.Curves()[1].Length();
  // The cases step just past a joint, into the last curve, onto the exact end and beyond both
  // ends. Distances outside the path clamp, and the end belongs to curve 2 at its full length
  // rather than to a curve that does not exist.
  for (const Case& c : {Case{0, 0, 0}, Case{l0 * 0.5f, 0, l0 * 0.5f}, Case{l0 + 0.01f, 1, 0.01f},
                        Case{l0 + l1 + 1, 2, 1}, Case{path.Length(), 2, path.Curves()[2].Length()},
                        Case{-5, 0, 0}, Case{path.Length() + 5, 2, path.Curves()[2].Length()}}) {
    CurveSample s = path.GetSampleAtDistance(c.distance);
    EXPECT_EQ(s.curveIndex, c.curve) << c.distance;
    EXPECT_NEAR(s.distanceInCurve, c.inCurve, 1e-3f) << c.distance;
  }
  EXPECT_LT(glm::length(path.GetSampleAtDistance(path.Length()).location - glm::vec3(0, 0, 30)), 1e-4f);
  // Sample, then project back: the same place and the same distance along the whole path.
  for (float d : {1.0f, 9.5f, 17.0f, 31.0f}) {
    glm::vec3 on = path.GetSampleAtDistance(d).location;
    // Starts at an impossible distance, so a projection that never writes the output fails the
    // check.
    float along = -1;
    CurveSample s = path.GetProjectionSample(on, &along);
    EXPECT_NEAR(along, d, 1e-3f);
    EXPECT_NEAR(along, path.CurveStartDistance(size_t(s.curveIndex)) + s.distanceInCurve, 1e-4f);
  }
}

TEST(BezierSplinePath, ProjectionTiesGoToTheEarlierCurve) {
  // Out along x and back again: both curves pass through the same points.
  BezierSpline there_and_back({Node({0, 0, 0}), Node({2, 0, 0}), Node({0, 0, 0})});
  float along = -1;
  // The nearest place is (1, 0, 0), reached at distance 1 on the way out and at 3 on the way back.
  // Both are equally near, and the earlier one must win.
  CurveSample s = there_and_back.GetProjectionSample({1, 1, 0}, &along);
  EXPECT_EQ(s.curveIndex, 0);
  EXPECT_NEAR(along, 1.0f, 1e-4f);
  EXPECT_NEAR(s.distanceInCurve, 1.0f, 1e-4f);
  // A point nearer the second curve still goes there.
  BezierSpline corner({Node({0, 0, 0}), Node({2, 0, 0}), Node({2, 0, 2})});
  // The nearest point is (2, 0, 1.5) on the second curve, so the distance is 2 for the first curve
  // plus 1.5.
  s = corner.GetProjectionSample({2.5f, 0, 1.5f}, &along);
  EXPECT_EQ(s.curveIndex, 1);
  EXPECT_NEAR(along, 3.5f, 1e-3f);
}

TEST(BezierSplinePath, UnusablePathsSampleAsTheirFirstNodeAndAreReportedOnce) {
  struct Case {
    const char* name;
    std::vector<SplineNode> nodes;
    glm::vec3 location;
  };
  for (const Case& c : {Case{"no_nodes", {}, {0, 0, 0}}, Case{"one_node", {Node({1, 2, 3})}, {1, 2, 3}},
                        Case{"zero_length", {Node({4, 0, 0}), Node({4, 0, 0})}, {4, 0, 0}}}) {
    core::LogCapture log;
    BezierSpline path(c.nodes);
    EXPECT_EQ(path.Length(), 0.0f);
    for (float d : {0.0f, 5.0f}) {
      CurveSample s = path.GetSampleAtDistance(d);
      EXPECT_EQ(s.location, c.location) << c.name;
      EXPECT_EQ(s.distanceInCurve, 0.0f);
    }
    float along = -1;
    EXPECT_EQ(path.GetProjectionSample({9, 9, 9}, &along).location, c.location);
    EXPECT_EQ(along, 0.0f);
    // The path was used three times, by two samples and one projection, yet warned once. Each case
    // builds a new path and a new capture, so the count starts again.
    EXPECT_EQ(log.Count(core::LogLevel::Warning), 1) << c.name;
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "BezierSpline: sample"));
  }
}

TEST(BezierSplinePath, EditingNodesRebuildsTheCurvesThatTouchThem) {
  BezierSpline path({Node({0, 0, 0}), Node({1, 0, 0})});
  path.AddNode(Node({1, 0, 1}));
  EXPECT_NEAR(path.Length(), 2.0f, 1e-4f);
  path.SetNode(1, Node({2, 0, 0}));
  // Moving the middle node changes both neighbours: the first curve is now 2 long, and the second
  // runs from (2, 0, 0) to (1, 0, 1), which is the square root of 2.
  EXPECT_NEAR(path.Length(), 2.0f + std::sqrt(2.0f), 1e-4f);
  core::LogCapture log;
  // The path has three nodes, so index 7 is out of range and must be reported.
  path.SetNode(7, Node({0, 0, 0}));
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "BezierSpline: set node"));
}

TEST(BezierSplineJson, NodesReadFromLevelJson) {
  content::Json json = content::Json::parse(R"({"nodes": [
      {"position": [0, 0, 0], "handleOut": [0, 0, 2]},
      {"position": [0, 0, 10], "handleIn": [1, 0, 0], "mirrored": false, "roll": 15, "up": [0, 1, 0]}]})");
  BezierSpline::Definition definition;
  content::ContentErrors errors;
  content::JsonReader::ReadRecord(json, "level.json", "/path", definition, errors);
  ASSERT_TRUE(errors.empty()) << content::JoinErrors(errors);
  ASSERT_EQ(definition.nodes.size(), 2u);
  // Not mirrored, so the incoming control point is position plus handleIn. The first node leaves
  // the flag out and gets its outgoing handle negated instead.
  EXPECT_EQ(definition.nodes[1].InControlPoint(), glm::vec3(1, 0, 10));
  EXPECT_EQ(definition.nodes[0].InControlPoint(), glm::vec3(0, 0, -2));
  EXPECT_EQ(definition.nodes[1].roll, 15.0f);
  EXPECT_EQ(definition.nodes[0].scale, glm::vec2(1, 1));
  BezierSpline path(definition);
  // The nodes are 10 apart in a straight line and the handles bend the curve, so it must be
  // longer.
  EXPECT_GT(path.Length(), 10.0f);

  content::Json bad = content::Json::parse(R"({"nodes": [{"position": "here", "speed": 3}]})");
  BezierSpline::Definition ignored;
  content::JsonReader::ReadRecord(bad, "level.json", "/path", ignored, errors);
  // One error is for the position of the wrong type and one for the unknown key, so reading goes
  // on after the first problem. The list is reused from above, where it was asserted empty.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].path, "/path/nodes/0/position");
}

}  // namespace
}  // namespace engine::spline
