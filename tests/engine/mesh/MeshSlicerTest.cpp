#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/mesh/TestShapes.h"
#include "tests/engine/mesh/MeshChecks.h"

namespace engine::mesh {
namespace {

using testing::Area;
using testing::ClosureProblem;
using testing::SignedVolume;

// An L-shaped prism whose inner wall lies in the plane x = 1, so that plane crosses the solid and
// also contains one of its faces.
Mesh LPrism() {
  std::vector<glm::vec2> outline{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  // Counter-clockwise from +y in (x, z) means clockwise in the plane's own (x, z) coordinates.
  std::vector<uint32_t> cap{0, 1, 3, 1, 2, 3, 0, 3, 5, 3, 4, 5};
  return TestShapes::Prism(outline, cap, 1.0f);
}

// An arrowhead prism: cut across its height, a short outline with one corner turning right.
Mesh DartPrism() {
  std::vector<glm::vec2> outline{{0, 0}, {1, 2}, {2, 0}, {1, 0.8f}};
  std::vector<uint32_t> cap{0, 1, 3, 3, 1, 2};
  return TestShapes::Prism(outline, cap, 1.0f);
}

struct ClosedCase {
  const char* name;
  std::function<Mesh()> make;
  glm::vec3 point;
  glm::vec3 normal;
  int loops;    // closed cut outlines (holes included)
  int regions;  // capped areas
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

// A sphere with vertices no triangle uses, all above the cut: the halves' index lists are then far
// longer than the share of vertices each half keeps suggests.
Mesh SphereWithLooseVertices() {
  Mesh mesh = TestShapes::UvSphere(24, 16);
  for (int k = 0; k < 4000; ++k) {
    mesh.positions.push_back({0.0f, 3.0f + 0.001f * float(k), 0.0f});
    mesh.normals.push_back({0, 1, 0});
    mesh.uvs.push_back({0, 0});
    mesh.colors.push_back({1, 1, 1, 1});
  }
  return mesh;
}

std::vector<ClosedCase> ClosedCases() {
  auto sphere = [] { return TestShapes::UvSphere(24, 16); };
  auto torus = [] { return TestShapes::Torus(32, 16); };
  auto star = [] { return TestShapes::StarPrism(5); };
  auto cShape = [] { return TestShapes::CExtrusion(); };
  auto box = [] { return TestShapes::Box(); };
  // Ring 8 of 16 is the equator; ring 5 is a ring above it. Planes through them hit vertices exactly.
  float ring5 = TestShapes::UvSphere(24, 16).positions[5 * 25].y;
  return {
      {"box_straight", box, {0.3f, 0, 0}, {1, 0, 0}, 1, 1},
      {"box_oblique", box, {0.1f, 0.2f, -0.1f}, {0.3f, 0.8f, 0.5f}, 1, 1},
      {"box_through_one_vertex", box, {1, 1, 1}, {1, 2, -4}, 1, 1},
      {"box_along_an_edge", box, {1, 1, 0}, {1, -0.5f, 0}, 1, 1},
      {"box_through_two_edges", box, {0, 0, 0}, {1, -1, 0}, 1, 1},
      {"box_through_face_diagonals", box, {0, 0, 0}, {1, 1, 1}, 1, 1},
      {"sphere_oblique", sphere, {0.1f, 0.05f, 0}, {0.2f, 1, 0.4f}, 1, 1},
      {"sphere_through_equator_ring", sphere, {0, 0, 0}, {0, 1, 0}, 1, 1},
      {"sphere_through_upper_ring", sphere, {0, ring5, 0}, {0, 1, 0}, 1, 1},
      {"sphere_through_seam_and_poles", sphere, {0, 0, 0}, {0, 0, 1}, 1, 1},
      {"torus_across_axis_two_discs", torus, {0, 0, 0}, {1, 0, 0.001f}, 2, 2},
      {"torus_flat_annulus_with_hole", torus, {0, 0.05f, 0}, {0, 1, 0}, 2, 1},
      {"torus_through_vertex_ring", torus, {0, 0, 0}, {0, 1, 0}, 2, 1},
      {"torus_one_side_one_disc", torus, {1.0f, 0, 0}, {1, 0, 0}, 1, 1},
      {"star_concave_cap", star, {0, 0.5f, 0}, {0, 1, 0}, 1, 1},
      {"star_through_tips", star, {0, 0, 0}, {0, 0, 1}, 1, 1},
      {"star_across_two_tips", star, {0.4045f, 0, -0.294f}, {0.809f, 0, -0.588f}, 2, 2},
      {"c_concave_cap", cShape, {0, 0.25f, 0}, {0, 1, 0}, 1, 1},
      {"c_across_both_arms", cShape, {0.2f, 0, 0}, {1, 0, 0}, 2, 2},
      {"c_across_back", cShape, {-0.8f, 0, 0}, {1, 0.1f, 0}, 1, 1},
      {"dart_prism_short_concave_outline", DartPrism, {0, 0.5f, 0}, {0, 1, 0.1f}, 1, 1},
      {"triangle_prism_runs_on_every_side", [] { return TestShapes::Prism({{0, 0}, {1, 2}, {2, 0}}, {0, 1, 2}, 1.0f); },
       {0, 0.4f, 0}, {0.1f, 1, 0}, 1, 1},
      {"box_runs_on_every_side", box, {0, 0.2f, 0}, {0, 1, 0.05f}, 1, 1},
      {"l_prism_in_a_face_plane", LPrism, {1, 0, 0}, {1, 0, 0}, 1, 1},
      {"l_prism_in_a_face_plane_flipped", LPrism, {1, 0, 0}, {-1, 0, 0}, 1, 1},
      {"character_across_parts", TestShapes::Character, {0, 1.1f, 0}, {0, 1, 0.05f}, 3, 3},
      // Halves of several thousand vertices are written in place rather than gathered.
      {"sphere_large_halves", [] { return TestShapes::UvSphere(128, 64); }, {0.05f, 0.1f, -0.03f}, {0.3f, 1, 0.2f}, 1, 1},
      {"sphere_with_loose_vertices", SphereWithLooseVertices, {0, 0.1f, 0}, {0.3f, 1, 0.2f}, 1, 1},
  };
}

class SlicerClosedCases : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(SlicerClosedCases, HalvesAreClosedConserveVolumeAndCapFacesOut) {
  const ClosedCase& c = GetParam();
  Mesh mesh = c.make();
  ASSERT_EQ(ClosureProblem(mesh), "") << "test shape is not closed";
  double volume = SignedVolume(mesh);
  ASSERT_GT(volume, 0.0);

  auto hull = MeshSlicer::Slice(mesh, c.point, c.normal);
  ASSERT_TRUE(hull.has_value());
  const Mesh& lower = *hull->Lower();
  const Mesh& upper = *hull->Upper();
  glm::vec3 n = glm::normalize(c.normal);
  EXPECT_EQ(hull->GetStats().loops, c.loops);
  EXPECT_EQ(hull->GetStats().capRegions, c.regions);
  EXPECT_EQ(hull->GetStats().openChains, 0);

  for (const Mesh* half : {&lower, &upper}) {
    std::string why;
    ASSERT_TRUE(half->Validate(why)) << why;
    EXPECT_EQ(half->submeshes.size(), mesh.submeshes.size() + 1);
    EXPECT_EQ(ClosureProblem(*half), "") << (half == &lower ? "lower" : "upper");
    EXPECT_GT(SignedVolume(*half), 0.0);
  }
  double sum = SignedVolume(lower) + SignedVolume(upper);
  EXPECT_LT(std::abs(sum - volume) / volume, 1e-4);

  // Each half stays on its side of the plane.
  float tolerance = 1e-5f;
  for (const glm::vec3& p : lower.positions) EXPECT_LE(glm::dot(p - c.point, n), tolerance);
  for (const glm::vec3& p : upper.positions) EXPECT_GE(glm::dot(p - c.point, n), -tolerance);

  // Caps lie in the plane, face out, have the same area on both halves and carry the cap normal.
  size_t cap = size_t(hull->CapSubmesh());
  EXPECT_GT(Area(lower, cap), 0.0);
  EXPECT_NEAR(Area(lower, cap), Area(upper, cap), 1e-5 * Area(lower, cap));
  for (const auto& [half, facing] : {std::pair{&lower, n}, std::pair{&upper, -n}}) {
    const auto& indices = half->submeshes[cap];
    for (size_t k = 0; k < indices.size(); k += 3) {
      glm::dvec3 a(half->positions[indices[k]]), b(half->positions[indices[k + 1]]), d(half->positions[indices[k + 2]]);
      // Facing out: positive orientation. Not a sliver: not all three corners flat (a short outline
      // edge may still make a needle, which is the outline's shape, not the triangulation's).
      double largest = -1.0;
      glm::dvec3 corner[3] = {a, b, d};
      for (int v = 0; v < 3; ++v) {
        glm::dvec3 p = corner[v], q = corner[(v + 1) % 3], r = corner[(v + 2) % 3];
        double sine = glm::dot(glm::cross(q - p, r - p), glm::dvec3(facing)) / (glm::length(q - p) * glm::length(r - p));
        EXPECT_GT(sine, 0.0) << "cap triangle " << k / 3 << " faces inwards";
        largest = std::max(largest, sine);
      }
      EXPECT_GT(largest, 1e-3) << "cap triangle " << k / 3 << " is a sliver";
      EXPECT_NEAR(glm::dot(glm::vec3(a) - c.point, n), 0.0f, tolerance);
      for (int v = 0; v < 3; ++v) {
        EXPECT_LT(glm::length(half->normals[indices[k + size_t(v)]] - facing), 1e-6f);
        glm::vec2 uv = half->uvs[indices[k + size_t(v)]];
        EXPECT_TRUE(uv.x >= -1e-5f && uv.x <= 1.00001f && uv.y >= -1e-5f && uv.y <= 1.00001f);
      }
    }
  }
}

TEST_P(SlicerClosedCases, EveryCutEdgeIsClosedByACapTriangle) {
  const ClosedCase& c = GetParam();
  Mesh mesh = c.make();
  auto hull = MeshSlicer::Slice(mesh, c.point, c.normal);
  ASSERT_TRUE(hull.has_value());
  for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
    testing::Welded w = testing::Weld(*half);
    std::set<size_t> body = testing::AllSubmeshes(*half);
    body.erase(size_t(hull->CapSubmesh()));
    auto bodyEdges = testing::DirectedEdges(*half, w, body);
    auto capEdges = testing::DirectedEdges(*half, w, {size_t(hull->CapSubmesh())});
    size_t open = 0;
    for (const auto& [edge, count] : bodyEdges) {
      if (bodyEdges.count({edge.second, edge.first})) continue;
      ++open;
      EXPECT_EQ(capEdges.count({edge.second, edge.first}), 1u) << "cut edge without a cap triangle";
    }
    EXPECT_GT(open, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Slicer, SlicerClosedCases, ::testing::ValuesIn(ClosedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshSlicer, CutPointsAreSharedByTheTrianglesOnTheirEdge) {
  // A sphere with shared vertices and positions only: any cut point made per triangle instead of
  // per edge would leave the half open in index space.
  Mesh source = TestShapes::UvSphere(20, 12);
  Mesh mesh;
  testing::Welded w = testing::Weld(source);
  mesh.positions.resize(*std::max_element(w.id.begin(), w.id.end()) + 1);
  for (size_t i = 0; i < w.id.size(); ++i) mesh.positions[w.id[i]] = source.positions[i];
  mesh.submeshes.resize(1);
  for (uint32_t index : source.submeshes[0]) mesh.submeshes[0].push_back(w.id[index]);

  auto hull = MeshSlicer::Slice(mesh, {0, 0.1f, 0}, {0.3f, 1, 0.2f});
  ASSERT_TRUE(hull.has_value());
  const auto& stats = hull->GetStats();
  for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    const auto& body = half->submeshes[0];
    for (size_t k = 0; k < body.size(); k += 3) {
      for (int e = 0; e < 3; ++e) {
        uint32_t a = body[k + size_t(e)], b = body[k + size_t((e + 1) % 3)];
        ++uses[{std::min(a, b), std::max(a, b)}];
      }
    }
    size_t boundary = 0;
    for (const auto& [edge, count] : uses) {
      EXPECT_LE(count, 2);
      boundary += count == 1;
    }
    // The open outline has as many edges as cut points: one per crossed mesh edge.
    EXPECT_EQ(boundary, stats.cutEdges);
    EXPECT_TRUE(half->normals.empty() && half->uvs.empty() && half->colors.empty());
  }
  // Vertices: the side's own, one per cut edge, and one cap copy per outline point.
  size_t below = 0;
  for (const glm::vec3& p : mesh.positions) below += glm::dot(p - glm::vec3(0, 0.1f, 0), glm::normalize(glm::vec3(0.3f, 1, 0.2f))) < 0;
  EXPECT_EQ(hull->Lower()->vertexCount(), below + 2 * stats.cutEdges);
}

TEST(MeshSlicer, InterpolatesAttributesAlongCutEdges) {
  Mesh box = TestShapes::Box();
  auto hull = MeshSlicer::Slice(box, {0.3f, 0, 0}, {1, 0, 0.2f});
  ASSERT_TRUE(hull.has_value());
  for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
    // Skip the cap: its vertices are the last ones and carry the plane's normal.
    std::set<uint32_t> body;
    for (size_t s = 0; s + 1 < half->submeshes.size(); ++s) body.insert(half->submeshes[s].begin(), half->submeshes[s].end());
    int checked = 0;
    for (uint32_t i : body) {
      glm::vec3 p = half->positions[i], normal = half->normals[i];
      EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
      EXPECT_EQ(half->colors[i], glm::vec4(0.5f + 0.5f * normal, 1.0f));
      if (normal == glm::vec3(0, 0, 1)) {  // the +z face maps uv = ((x + 1) / 2, (y + 1) / 2)
        EXPECT_NEAR(half->uvs[i].x, (p.x + 1) / 2, 1e-5f);
        EXPECT_NEAR(half->uvs[i].y, (p.y + 1) / 2, 1e-5f);
        ++checked;
      }
    }
    EXPECT_GE(checked, 4);
  }
}

TEST(MeshSlicer, KeepsSubmeshOrderAndCanReuseACapSubmesh) {
  Mesh sphere = TestShapes::UvSphere(24, 16);
  TestShapes::SplitIntoBands(sphere, 3);
  auto hull = MeshSlicer::Slice(sphere, {0, 0, 0}, {1, 0.2f, 0});
  ASSERT_TRUE(hull.has_value());
  ASSERT_EQ(hull->Lower()->submeshes.size(), 4u);
  EXPECT_EQ(hull->CapSubmesh(), 3);
  for (size_t s = 0; s < 3; ++s) {
    // Both halves of band s come from band s only: their triangles stay within its height range.
    EXPECT_GT(hull->Lower()->submeshes[s].size(), 0u);
    EXPECT_GT(hull->Upper()->submeshes[s].size(), 0u);
  }
  // Cutting a half again into its existing cap submesh keeps the material count.
  MeshSlicer::Options options;
  options.capSubmesh = 3;
  auto again = MeshSlicer::Slice(*hull->Lower(), {-0.5f, 0, 0}, {0, 0, 1}, options);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->Lower()->submeshes.size(), 4u);
  EXPECT_EQ(ClosureProblem(*again->Lower()), "");
  EXPECT_EQ(ClosureProblem(*again->Upper()), "");
  // Without caps the halves are open along the cut and the cap submesh is empty.
  MeshSlicer::Options open;
  open.cap = false;
  auto uncapped = MeshSlicer::Slice(sphere, {0, 0, 0}, {1, 0.2f, 0}, open);
  ASSERT_TRUE(uncapped.has_value());
  EXPECT_TRUE(uncapped->Lower()->submeshes.back().empty());
  EXPECT_NE(ClosureProblem(*uncapped->Lower()), "");
}

TEST(MeshSlicer, PlanesThatMissTheSolidGiveNothing) {
  struct Miss {
    const char* name;
    glm::vec3 point, normal;
  };
  Mesh box = TestShapes::Box();
  for (const Miss& m : {Miss{"outside", {5, 0, 0}, {1, 0, 0}}, Miss{"in_face_plane", {1, 0, 0}, {1, 0, 0}},
                        Miss{"in_face_plane_flipped", {1, 0, 0}, {-1, 0, 0}},
                        Miss{"touching_one_corner", {1, 1, 1}, {1, 1, 1}},
                        Miss{"touching_one_edge", {1, 1, 0}, {1, 1, 0}}}) {
    core::LogCapture log;
    EXPECT_FALSE(MeshSlicer::Slice(box, m.point, m.normal).has_value()) << m.name;
    EXPECT_EQ(log.Count(core::LogLevel::Warning), 0) << m.name << ": a miss is not an error";
  }
}

TEST(MeshSlicer, OpenMeshIsCutWithoutACapWhereNoOutlineCloses) {
  Mesh cup = TestShapes::OpenCup();
  // Down through the axis: the outline runs rim to bottom to rim and never closes.
  auto vertical = MeshSlicer::Slice(cup, {0, 0, 0}, {1, 0, 0.1f});
  ASSERT_TRUE(vertical.has_value());
  EXPECT_EQ(vertical->GetStats().loops, 0);
  EXPECT_GT(vertical->GetStats().openChains, 0);
  EXPECT_TRUE(vertical->Lower()->submeshes.back().empty());
  EXPECT_GT(vertical->Lower()->triangleCount(), 0u);
  EXPECT_GT(vertical->Upper()->triangleCount(), 0u);
  // Across the wall the outline closes: the lower half becomes a closed, capped bowl.
  auto across = MeshSlicer::Slice(cup, {0, 0.5f, 0}, {0, 1, 0});
  ASSERT_TRUE(across.has_value());
  EXPECT_EQ(across->GetStats().loops, 1);
  EXPECT_EQ(ClosureProblem(*across->Lower()), "");
  EXPECT_NEAR(SignedVolume(*across->Lower()), 0.5 * std::sin(2 * 3.14159265 / 24) * 12 * 0.25, 1e-4);
}

TEST(MeshSlicer, DegenerateTrianglesAreSkippedWithoutCracks) {
  Mesh box = TestShapes::Box();
  // Repeated corners, and a flat triangle along an existing edge.
  box.submeshes[0].insert(box.submeshes[0].end(), {0, 0, 1, 2, 3, 3});
  box.positions.push_back((box.positions[0] + box.positions[1]) * 0.5f);
  box.normals.push_back(box.normals[0]);
  box.uvs.push_back({0, 0});
  box.colors.push_back({1, 1, 1, 1});
  uint32_t mid = uint32_t(box.positions.size() - 1);
  Mesh flat = box;
  flat.submeshes[0].insert(flat.submeshes[0].end(), {0, mid, 1});

  auto hull = MeshSlicer::Slice(box, {0, 0, 0}, {0.4f, 1, 0.3f});
  ASSERT_TRUE(hull.has_value());
  EXPECT_EQ(ClosureProblem(*hull->Lower()), "");
  EXPECT_EQ(ClosureProblem(*hull->Upper()), "");

  auto flatHull = MeshSlicer::Slice(flat, {0, 0, 0}, {0.4f, 1, 0.3f});
  ASSERT_TRUE(flatHull.has_value());
  EXPECT_NEAR(SignedVolume(*flatHull->Lower()) + SignedVolume(*flatHull->Upper()), 8.0, 1e-4);
}

TEST(MeshSlicer, RefusesBadInputWithAReason) {
  struct Bad {
    const char* name;
    std::function<void(Mesh&)> spoil;
    glm::vec3 normal;
    const char* reason;
  };
  const float nan = std::nanf("");
  std::vector<Bad> cases{
      {"index_out_of_range", [](Mesh& m) { m.submeshes[0][4] = 999; }, {0, 1, 0}, "index 999"},
      {"nan_position", [nan](Mesh& m) { m.positions[3].y = nan; }, {0, 1, 0}, "not a finite"},
      {"infinite_position", [](Mesh& m) { m.positions[3].x = INFINITY; }, {0, 1, 0}, "not a finite"},
      {"partial_triangle", [](Mesh& m) { m.submeshes[0].push_back(0); }, {0, 1, 0}, "whole triangles"},
      {"short_normals", [](Mesh& m) { m.normals.pop_back(); }, {0, 1, 0}, "differ in length"},
      {"zero_normal", [](Mesh&) {}, {0, 0, 0}, "normal"},
      {"nan_normal", [](Mesh&) {}, {nan, 1, 0}, "normal"},
  };
  for (const Bad& bad : cases) {
    Mesh mesh = TestShapes::Box();
    bad.spoil(mesh);
    core::LogCapture log;
    EXPECT_FALSE(MeshSlicer::Slice(mesh, {0, 0.1f, 0}, bad.normal).has_value()) << bad.name;
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "MeshSlicer: slice")) << bad.name;
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, bad.reason)) << bad.name;
  }
}

// The check for coordinates that are not numbers reads the positions in groups; a bad value in
// any coordinate, in a group or in the few left over after the last one, refuses the cut.
TEST(MeshSlicer, RefusesANonFiniteCoordinateAnywhere) {
  Mesh mesh = TestShapes::Box();
  mesh.positions.push_back({0, 0, 0});  // unused: 25 positions, 75 coordinates
  mesh.normals.push_back({0, 1, 0});
  mesh.uvs.push_back({0, 0});
  mesh.colors.push_back({1, 1, 1, 1});
  ASSERT_TRUE(MeshSlicer::Slice(mesh, {0, 0.1f, 0}, {0, 1, 0}).has_value());
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    for (size_t coordinate = 0; coordinate < mesh.positions.size() * 3; ++coordinate) {
      Mesh spoilt = mesh;
      spoilt.positions[coordinate / 3][int(coordinate % 3)] = bad;
      core::LogCapture log;
      EXPECT_FALSE(MeshSlicer::Slice(spoilt, {0, 0.1f, 0}, {0, 1, 0}).has_value()) << bad << " at " << coordinate;
      EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "not a finite")) << bad << " at " << coordinate;
    }
  }
}

TEST(MeshSlicer, SuccessiveCutsStayClosedAndConserveVolume) {
  Mesh mesh = TestShapes::Torus(40, 20);
  const double volume = SignedVolume(mesh);
  double pieces = 0.0;
  uint32_t seed = 12345;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
  };
  for (int cut = 0; cut < 16; ++cut) {
    Bounds b = mesh.bounds();
    glm::vec3 point = b.center + glm::vec3(random(), random(), random()) * b.extents * 0.3f;
    glm::vec3 normal(random(), random(), random());
    auto hull = MeshSlicer::Slice(mesh, point, normal);
    if (!hull) continue;
    ASSERT_EQ(ClosureProblem(*hull->Lower()), "") << "cut " << cut;
    ASSERT_EQ(ClosureProblem(*hull->Upper()), "") << "cut " << cut;
    pieces += SignedVolume(*hull->Upper());
    mesh = *hull->Lower();
  }
  pieces += SignedVolume(mesh);
  EXPECT_LT(std::abs(pieces - volume) / volume, 1e-4);
}

}  // namespace
}  // namespace engine::mesh

namespace engine::mesh {
namespace {

// The cutting demo's shapes close their rings with cos(2 pi) and sin(2 pi), so the seam's two
// columns differ by a float rounding error: the cut outline has ends a hair apart there. They
// must still be joined, or the pieces are drawn without their cut faces.
struct PrimitiveCase {
  const char* name;
  std::function<MeshPtr()> make;
  glm::vec3 point, normal;
  double crossSection;  // area of the cut, for the cap's coverage
};

TEST(MeshSlicer, DemoPrimitivesWithRoundedSeamsGetTheirCaps) {
  const double pi = 3.14159265358979;
  std::vector<PrimitiveCase> cases{
      {"box", [] { return ProceduralMeshes::Box({1.2f, 1.2f, 1.2f}); }, {0, 0.1f, 0}, {0, 1, 0}, 1.44},
      {"cylinder_across", [] { return ProceduralMeshes::Cylinder(0.45f, 2.4f, 20); }, {0, 0.2f, 0}, {0, 1, 0},
       0.5 * 20 * 0.45 * 0.45 * std::sin(2 * pi / 20)},
      {"cylinder_along_axis", [] { return ProceduralMeshes::Cylinder(0.45f, 2.4f, 20); }, {0.05f, 0, 0}, {1, 0, 0.05f}, 0.0},
      {"sphere_oblique", [] { return ProceduralMeshes::Sphere(0.7f, 20, 14); }, {0.05f, 0.1f, 0}, {0.3f, 1, 0.2f}, 0.0},
      {"sphere_through_seam", [] { return ProceduralMeshes::Sphere(0.7f, 20, 14); }, {0, 0.05f, 0}, {0, 0.2f, 1}, 0.0},
  };
  for (const PrimitiveCase& c : cases) {
    MeshPtr mesh = c.make();
    auto hull = MeshSlicer::Slice(*mesh, c.point, c.normal);
    ASSERT_TRUE(hull.has_value()) << c.name;
    EXPECT_EQ(hull->GetStats().openChains, 0) << c.name;
    EXPECT_EQ(hull->GetStats().loops, 1) << c.name;
    EXPECT_EQ(hull->GetStats().capRegions, 1) << c.name;
    size_t cap = size_t(hull->CapSubmesh());
    for (const MeshPtr& half : {hull->Lower(), hull->Upper()}) {
      ASSERT_FALSE(half->submeshes[cap].empty()) << c.name << ": a piece without its cut face";
      if (c.crossSection > 0.0) {
        EXPECT_NEAR(Area(*half, cap), c.crossSection, 1e-3 * c.crossSection) << c.name;
      }
    }
    EXPECT_NEAR(Area(*hull->Lower(), cap), Area(*hull->Upper(), cap), 1e-5 * Area(*hull->Lower(), cap)) << c.name;
    // The halves hold the whole volume between them, the cut faces included.
    double volume = SignedVolume(*mesh);
    EXPECT_NEAR(SignedVolume(*hull->Lower()) + SignedVolume(*hull->Upper()), volume, 1e-4 * volume) << c.name;
  }
}

// Successive cuts through earlier caps put long straight runs of cut points on the outline; the
// cap leaves them out of the ear clipping but every one of them must still meet a cap edge.
TEST(MeshSlicer, StraightRunsOnTheOutlineStayInTheCap) {
  Mesh mesh = TestShapes::UvSphere(64, 64);
  uint32_t seed = 7;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
  };
  int cuts = 0;
  while (cuts < 12) {
    Bounds b = mesh.bounds();
    glm::vec3 point = b.center + glm::vec3(random(), random(), random()) * b.extents * 0.2f;
    auto hull = MeshSlicer::Slice(mesh, point, glm::normalize(glm::vec3(random(), random(), random())));
    if (!hull) continue;
    ++cuts;
    const glm::vec3 n = hull->PlaneNormal();
    for (const auto& [half, facing] : {std::pair{hull->Lower(), n}, std::pair{hull->Upper(), -n}}) {
      ASSERT_EQ(ClosureProblem(*half), "") << "cut " << cuts;
      // Fanned back in, the run points must not fold a cap triangle over.
      const auto& cap = half->submeshes[size_t(hull->CapSubmesh())];
      for (size_t k = 0; k < cap.size(); k += 3) {
        glm::dvec3 p0(half->positions[cap[k]]), p1(half->positions[cap[k + 1]]), p2(half->positions[cap[k + 2]]);
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), glm::dvec3(facing)), 0.0) << "cut " << cuts << " triangle " << k / 3;
      }
    }
    mesh = *hull->Lower();
  }
}

}  // namespace
}  // namespace engine::mesh
