#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/mesh/ConvexHull.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/TestShapes.h"

namespace engine::mesh {
namespace {

TEST(HullBudget, ReducedHullsStayWithinBudgetAndHoldEveryPoint) {
  Mesh sphere = TestShapes::UvSphere(48, 32);
  Mesh torus = TestShapes::Torus(40, 20);
  for (int budget : {8, 42, 64}) {
    for (const Mesh* mesh : {&sphere, &torus}) {
      ConvexHull::Options options;
      options.maxPoints = budget;
      ConvexHull hull = ConvexHull::Build(*mesh, options);
      ASSERT_TRUE(hull.IsValid()) << hull.Error();
      EXPECT_TRUE(hull.WasReduced());
      EXPECT_LE(int(hull.Points().size()), budget);
      EXPECT_GE(hull.Points().size(), 4u);
      for (const glm::vec3& p : mesh->positions) ASSERT_TRUE(hull.Contains(p, 1e-5f)) << mesh->name << " " << budget;
      EXPECT_GT(hull.Volume(), 0.0f);
    }
  }
  // With a generous budget the reduced sphere hull is close to the sphere itself.
  ConvexHull fine = ConvexHull::Build(sphere, {64, true});
  EXPECT_NEAR(fine.Volume(), 4.0f / 3.0f * 3.14159265f, 0.15f * 4.0f);
}

TEST(HullShape, SmallHullIsExactAndFacesOut) {
  Mesh box = TestShapes::Box({1, 2, 3});
  ConvexHull hull = ConvexHull::Build(box);
  ASSERT_TRUE(hull.IsValid());
  EXPECT_FALSE(hull.WasReduced());
  EXPECT_EQ(hull.Points().size(), 8u);
  EXPECT_NEAR(hull.Volume(), 48.0f, 1e-3f);
  EXPECT_EQ(hull.Planes().size(), 6u);
  EXPECT_TRUE(hull.Contains({0.9f, 1.9f, 2.9f}, 0.0f));
  EXPECT_FALSE(hull.Contains({1.1f, 0, 0}, 0.0f));
  // Every triangle faces away from the centre.
  for (size_t k = 0; k < hull.Triangles().size(); k += 3) {
    glm::vec3 a = hull.Points()[hull.Triangles()[k]], b = hull.Points()[hull.Triangles()[k + 1]],
              c = hull.Points()[hull.Triangles()[k + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
  }
}

TEST(HullShape, HalvesOfACutGetHulls) {
  auto hull = MeshSlicer::Slice(TestShapes::UvSphere(32, 24), {0, 0.3f, 0}, {0.2f, 1, 0});
  ASSERT_TRUE(hull.has_value());
  for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
    ConvexHull collider = ConvexHull::Build(*half);
    ASSERT_TRUE(collider.IsValid());
    EXPECT_LE(collider.Points().size(), 48u);
    for (const glm::vec3& p : half->positions) EXPECT_TRUE(collider.Contains(p, 1e-5f));
  }
}

// Colliders for the pieces of a cut: a big half gets a hull within the corner budget that holds
// every one of its vertices, without swelling far past the piece itself.
TEST(HullOfHalves, BigHalvesGetBudgetedCollidersThatHoldThem) {
  struct Case {
    const char* name;
    std::function<Mesh()> make;
    glm::vec3 point, normal;
  };
  const std::vector<Case> cases{
      {"sphere", [] { return TestShapes::UvSphere(64, 48); }, {0.05f, 0.1f, 0}, {0.3f, 1, 0.2f}},
      {"torus", [] { return TestShapes::Torus(64, 32); }, {0.2f, 0.05f, 0}, {1, 0.3f, 0}},
      {"star_prism", [] { return TestShapes::StarPrism(40, 1.0f, 0.6f, 1.0f); }, {0, 0.4f, 0}, {0.1f, 1, 0.05f}},
      // Halves of about 8000 vertices: a sparse sample of them, far apart in the mesh's order.
      {"fine_sphere", [] { return TestShapes::UvSphere(160, 100); }, {0.02f, -0.05f, 0}, {0.2f, 1, -0.3f}},
  };
  for (const Case& c : cases) {
    auto hull = MeshSlicer::Slice(c.make(), c.point, c.normal);
    ASSERT_TRUE(hull.has_value()) << c.name;
    for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
      ConvexHull collider = ConvexHull::Build(*half);
      ASSERT_TRUE(collider.IsValid()) << c.name << ": " << collider.Error();
      EXPECT_TRUE(collider.WasReduced()) << c.name;
      EXPECT_GE(collider.Points().size(), 42u) << c.name;
      EXPECT_LE(collider.Points().size(), 64u) << c.name;
      const float tolerance = 1e-5f * glm::length(half->bounds().size());
      size_t outside = 0;
      for (const glm::vec3& p : half->positions) outside += !collider.Contains(p, tolerance);
      EXPECT_EQ(outside, 0u) << c.name;
      // Grown just enough: not much beyond the hull of the same corners before growing.
      ConvexHull inner = ConvexHull::Build(*half, {48, false});
      EXPECT_LT(collider.Volume(), 1.8f * inner.Volume()) << c.name;
    }
  }
}

// Clouds small enough to be hulled whole, made to be awkward: points on faces and along edges,
// repeated points, flat rings. The hull must keep every point inside and have the solid's volume.
TEST(HullShape, WholeHullsOfAwkwardCloudsAreExact) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    double volume;
    size_t corners;  // 0: not checked
  };
  std::vector<glm::vec3> cubeGrid;  // 5 x 5 points on each side of the cube [-1, 1]^3
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
          glm::vec3 p;
          p[axis] = side;
          p[(axis + 1) % 3] = -1.0f + 0.5f * float(i);
          p[(axis + 2) % 3] = -1.0f + 0.5f * float(j);
          cubeGrid.push_back(p);
        }
      }
    }
  }
  std::vector<glm::vec3> rings;  // two flat rings of 24 points: a prism over a 24-gon
  for (int k = 0; k < 24; ++k) {
    const float a = 2.0f * 3.14159265f * float(k) / 24.0f;
    rings.push_back({std::cos(a), 0.0f, std::sin(a)});
    rings.push_back({std::cos(a), 2.0f, std::sin(a)});
  }
  std::vector<glm::vec3> octahedron{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int k = 0; k < 6; ++k) octahedron.push_back(octahedron[size_t(k)]);                 // every corner twice
  octahedron.push_back({1.0f / 3, 1.0f / 3, 1.0f / 3});                                   // a face's centre
  octahedron.push_back({0.5f, 0.5f, 0.0f});                                               // an edge's middle
  std::vector<glm::vec3> sphere = TestShapes::UvSphere(12, 8).positions;  // poles and seam repeated
  const double pi = 3.14159265358979;
  const std::vector<Case> cases{
      {"cube_grid", cubeGrid, 8.0, 8},
      {"flat_rings", rings, 2.0 * 0.5 * 24 * std::sin(2 * pi / 24), 48},
      {"octahedron_with_repeats", octahedron, 4.0 / 3.0, 6},
      {"uv_sphere", sphere, 0.0, 0},
  };
  for (const Case& c : cases) {
    ConvexHull::Options whole;
    whole.maxPoints = 256;
    whole.enclose = false;
    ConvexHull hull = ConvexHull::Build(c.points, whole);
    ASSERT_TRUE(hull.IsValid()) << c.name << ": " << hull.Error();
    EXPECT_FALSE(hull.WasReduced()) << c.name;
    for (const glm::vec3& p : c.points) EXPECT_TRUE(hull.Contains(p, 1e-5f)) << c.name;
    if (c.volume > 0.0) {
      EXPECT_NEAR(hull.Volume(), c.volume, 1e-4 * c.volume) << c.name;
    }
    if (c.corners > 0) {
      EXPECT_EQ(hull.Points().size(), c.corners) << c.name;
    }
    // Closed and facing out: every edge of the triangles is used once each way.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    const auto& t = hull.Triangles();
    for (size_t k = 0; k < t.size(); k += 3) {
      for (int e = 0; e < 3; ++e) ++edges[{t[k + size_t(e)], t[k + size_t((e + 1) % 3)]}];
    }
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << c.name;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << c.name;
    }
  }
  // A cube's hull has its six sides as six faces, however many points lie on them.
  ConvexHull cube = ConvexHull::Build(cubeGrid, {256, false});
  EXPECT_EQ(cube.Planes().size(), 6u);
}

// The check for coordinates that are not numbers reads the cloud in groups; a point with a bad
// coordinate anywhere, in a group or in the few left over after the last one, is left out.
TEST(HullInput, PointsWithANonFiniteCoordinateAnywhereAreLeftOut) {
  std::vector<glm::vec3> cloud;
  for (int corner = 0; corner < 8; ++corner) {
    cloud.push_back({corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f});
  }
  cloud.push_back({0.2f, 0.1f, 0.3f});  // 9 points, 27 coordinates
  for (float bad : {std::nanf(""), INFINITY}) {
    for (size_t coordinate = 0; coordinate < cloud.size() * 3; ++coordinate) {
      std::vector<glm::vec3> spoilt = cloud;
      spoilt[coordinate / 3][int(coordinate % 3)] = bad;
      core::LogCapture log;
      ConvexHull hull = ConvexHull::Build(spoilt, {8, false});
      EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "not finite")) << bad << " at " << coordinate;
      ASSERT_TRUE(hull.IsValid()) << bad << " at " << coordinate << ": " << hull.Error();
      // Without the spoilt point: the cube, or the cube less the corner that was spoilt.
      EXPECT_NEAR(hull.Volume(), coordinate / 3 == 8 ? 8.0f : 8.0f - 8.0f / 6.0f, 1e-3f) << bad << " at " << coordinate;
      for (const glm::vec3& p : hull.Points()) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << coordinate;
    }
  }
}

TEST(HullDegenerate, FlatCloudsAreReportedForTheBoxFallback) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    const char* reason;
  };
  std::vector<glm::vec3> square;
  for (int x = 0; x < 5; ++x) {
    for (int z = 0; z < 5; ++z) square.push_back({float(x), 2.0f, float(z)});
  }
  const float nan = std::nanf("");
  std::vector<Case> cases{
      {"empty", {}, "0 point"},
      {"three_points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "3 point"},
      {"coincident", std::vector<glm::vec3>(10, glm::vec3(1, 2, 3)), "coincide"},
      {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}, {-1, -1, -1}}, "collinear"},
      {"coplanar", square, "coplanar"},
      {"nearly_coplanar", [&] { auto p = square; p[7].y += 1e-7f; return p; }(), "coplanar"},
      {"finite_part_flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {nan, 0, 5}}, "coplanar"},
  };
  for (const Case& c : cases) {
    core::LogCapture log;
    ConvexHull hull = ConvexHull::Build(c.points);
    EXPECT_FALSE(hull.IsValid()) << c.name;
    EXPECT_NE(hull.Error().find(c.reason), std::string::npos) << c.name << ": " << hull.Error();
    EXPECT_TRUE(hull.Points().empty());
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "ConvexHull: build")) << c.name;
  }
}

}  // namespace
}  // namespace engine::mesh
