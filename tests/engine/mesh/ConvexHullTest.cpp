#include <gtest/gtest.h>

#include <cmath>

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
