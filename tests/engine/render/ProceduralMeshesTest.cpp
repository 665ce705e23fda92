/*
 * Checks generated meshes by geometry rather than by stored reference data. The parameterised
 * suite builds a fresh mesh per test from a table of small factories and looks at its buffers, the
 * direction its triangles face and whether the solids close. The closedness check first merges
 * corners by position, because vertices split for normals or uvs would otherwise look like open
 * edges. The remaining tests measure bounding boxes, combine a moved and a mirrored box, and build
 * meshes through the shape description.
 */
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/mesh/ProceduralMeshes.h"
#include "engine/mesh/ProceduralShape.h"

namespace {

using engine::mesh::Mesh;
using engine::mesh::MeshPtr;
using engine::mesh::ProceduralMeshes;

using Key = std::tuple<long, long, long>;
// Snaps a position to a grid of 1e-4 units, so x = 0.5 becomes 5000. Corners that were duplicated
// for separate normals or uvs get the same key and count as one point.
Key Weld(const glm::vec3& p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Counts, for every undirected edge between welded positions, how often each direction is used. A
// closed, consistently wound surface uses every edge exactly once in each direction.
bool IsClosedAndConsistent(const Mesh& mesh, std::string& why) {
  // One map spans the submeshes, so a surface divided between them can still close.
  std::map<std::pair<Key, Key>, int> directed;
  for (const auto& sub : mesh.submeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      Key k[3] = {Weld(mesh.positions[sub[t]]), Weld(mesh.positions[sub[t + 1]]), Weld(mesh.positions[sub[t + 2]])};
      if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // a pole's collapsed corner
      // Corners 0, 1, 2 add the edges 0→1, 1→2 and 2→0. A neighbour wound the same way runs along
      // the shared edge in the opposite direction, which gives one use each way.
      for (int e = 0; e < 3; ++e) ++directed[{k[e], k[(e + 1) % 3]}];
    }
  }
  for (const auto& [edge, count] : directed) {
    auto reverse = directed.find({edge.second, edge.first});
    // A count above one means a doubled face or a flipped neighbour; a reverse that is absent
    // means a hole. The map is keyed by direction, so testing each entry against its reverse
    // covers both sides of an edge.
    if (count != 1 || reverse == directed.end() || reverse->second != 1) {
      why = "an edge is used " + std::to_string(count) + " times one way and " +
            std::to_string(reverse == directed.end() ? 0 : reverse->second) + " the other";
      return false;
    }
  }
  // A mesh without triangles also ends here with true. For the listed primitives the triangle
  // count check in the validity test rules that out.
  return true;
}

// The factory is a plain function pointer, so the lambdas in the table must not capture anything.
// When closed is false, the closedness test is skipped and the winding test takes +y as outward.
struct PrimitiveCase {
  const char* name;
  MeshPtr (*make)();
  bool closed;
};

class ProceduralPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(ProceduralPrimitive, IsValidWithUnitNormalsAndUvsInRange) {
  MeshPtr mesh = GetParam().make();
  std::string error;
  // These are ASSERTs because the loop below indexes normals and uvs by position index and would
  // read out of range if the sizes differed.
  ASSERT_TRUE(mesh->Validate(error)) << error;
  ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
  ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
  EXPECT_GT(mesh->triangleCount(), 0u);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    EXPECT_GE(mesh->uvs[i].x, 0.0f);
    EXPECT_LE(mesh->uvs[i].x, 1.0f);
    EXPECT_GE(mesh->uvs[i].y, 0.0f);
    EXPECT_LE(mesh->uvs[i].y, 1.0f);
  }
}

TEST_P(ProceduralPrimitive, FacesWindOutwardAndAgreeWithVertexNormals) {
  MeshPtr mesh = GetParam().make();
  glm::vec3 centre = mesh->bounds().center;
  for (const auto& sub : mesh->submeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      glm::vec3 a = mesh->positions[sub[t]], b = mesh->positions[sub[t + 1]], c = mesh->positions[sub[t + 2]];
      // The cross product points to the side from which the corners run counter-clockwise, and its
      // length is twice the triangle's area. Only its sign against the outward direction matters
      // below.
      glm::vec3 face = glm::cross(b - a, c - a);
      // A collapsed triangle has no direction, so its dot product would be about zero and fail the
      // strict checks without any winding error.
      if (glm::length(face) < 1e-8f) continue;
      glm::vec3 mid = (a + b + c) / 3.0f;
      // Every primitive is convex around its centre (the plane faces +y).
      glm::vec3 outward = GetParam().closed ? mid - centre : glm::vec3(0, 1, 0);
      EXPECT_GT(glm::dot(face, outward), 0.0f) << GetParam().name << " triangle " << t / 3 << " winds inward";
      // Adding the three corner normals gives the direction of their average, which suits both
      // smooth and flat shading; the length is irrelevant to the sign test.
      glm::vec3 n = mesh->normals[sub[t]] + mesh->normals[sub[t + 1]] + mesh->normals[sub[t + 2]];
      EXPECT_GT(glm::dot(face, n), 0.0f) << GetParam().name << " triangle " << t / 3 << " disagrees with its normals";
    }
  }
}

TEST_P(ProceduralPrimitive, SolidsAreClosed) {
  // An open surface has border edges without a reverse, so the check could not pass for it.
  if (!GetParam().closed) GTEST_SKIP() << "open surface";
  std::string why;
  EXPECT_TRUE(IsClosedAndConsistent(*GetParam().make(), why)) << GetParam().name << ": " << why;
}

// The capsule of radius 0.5 and height 1 is the edge case where the two caps meet and the straight
// part has no length. The last argument turns each case name into part of the test name, so the
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Render, ProceduralPrimitive,
    ::testing::Values(PrimitiveCase{"Box", [] { return ProceduralMeshes::Box({1, 2, 3}); }, true},
                      PrimitiveCase{"Sphere", [] { return ProceduralMeshes::Sphere(0.5f, 12, 7); }, true},
                      PrimitiveCase{"Cylinder", [] { return ProceduralMeshes::Cylinder(0.5f, 2.0f, 9); }, true},
                      PrimitiveCase{"Capsule", [] { return ProceduralMeshes::Capsule(0.5f, 2.0f, 10, 6); }, true},
                      PrimitiveCase{"CapsuleWithoutMiddle", [] { return ProceduralMeshes::Capsule(0.5f, 1.0f, 8, 6); }, true},
                      PrimitiveCase{"Cone", [] { return ProceduralMeshes::Cone(0.5f, 1.0f, 7); }, true},
                      PrimitiveCase{"FlatSphere", [] { return ProceduralMeshes::FlatShaded(*ProceduralMeshes::Sphere(0.5f, 8, 5)); }, true},
                      PrimitiveCase{"Plane", [] { return ProceduralMeshes::Plane(4.0f, 2.0f, 3); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The round shapes use 16 segments on purpose. A ring with an odd count cannot have vertices at
// both ends of a diameter, so its bounding box would be narrower than two radii.
TEST(RenderProceduralMeshes, SizesMatchTheirParameters) {
  struct Case {
    MeshPtr mesh;
    glm::vec3 size;
  } cases[] = {
      {ProceduralMeshes::Box({1, 2, 3}), {1, 2, 3}},
      {ProceduralMeshes::Sphere(0.5f, 16, 8), {1, 1, 1}},
      {ProceduralMeshes::Cylinder(0.25f, 3.0f, 16), {0.5f, 3.0f, 0.5f}},
      {ProceduralMeshes::Capsule(0.5f, 3.0f, 16, 8), {1, 3, 1}},
      {ProceduralMeshes::Cone(1.0f, 2.0f, 16), {2, 2, 2}},
      {ProceduralMeshes::Plane(4.0f, 2.0f, 2), {4, 0, 2}},
  };
  for (const Case& c : cases) {
    glm::vec3 size = c.mesh->bounds().size();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-3f) << c.mesh->name << " axis " << axis;
    EXPECT_NEAR(glm::length(c.mesh->bounds().center), 0.0f, 1e-3f) << c.mesh->name << " is not centred";
  }
}

TEST(RenderProceduralMeshes, CombinePlacesPartsInTheirSubmeshesAndKeepsMirroredPartsOutward) {
  MeshPtr box = ProceduralMeshes::Box({1, 1, 1});
  glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0));
  // The scale applies first, so the box is mirrored about its own centre and then moved to x = -3.
  // Mirroring one axis reverses the winding, which Combine has to undo for the checks below to
  // hold.
  glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-3, 0, 0)), glm::vec3(-1, 1, 1));
  MeshPtr combined = ProceduralMeshes::Combine({{box.get(), moved, 0}, {box.get(), mirrored, 1}});
  ASSERT_EQ(combined->submeshes.size(), 2u);
  EXPECT_EQ(combined->vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(combined->submeshes[0].size(), box->submeshes[0].size());
  // The unit boxes at x = 3 and x = -3 reach from -3.5 to 3.5, which makes 7.
  EXPECT_NEAR(combined->bounds().size().x, 7.0f, 1e-4f);
  for (size_t s = 0; s < 2; ++s) {
    // Outward is judged from each part's own centre. Seen from the origin, the face at x = 2.5
    // would seem to point inward.
    glm::vec3 centre(s == 0 ? 3.0f : -3.0f, 0, 0);
    const auto& sub = combined->submeshes[s];
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      glm::vec3 a = combined->positions[sub[t]], b = combined->positions[sub[t + 1]], c = combined->positions[sub[t + 2]];
      glm::vec3 face = glm::cross(b - a, c - a);
      EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "submesh " << s;
      EXPECT_GT(glm::dot(face, combined->normals[sub[t]]), 0.0f) << "submesh " << s;
    }
  }
}

TEST(RenderProceduralShape, BuildsTheNamedPrimitiveAndNothingForNone) {
  engine::mesh::ProceduralShape shape;
  EXPECT_EQ(shape.Build(), nullptr);
  shape.primitive = engine::mesh::PrimitiveType::Box;
  shape.size = {2, 4, 6};
  MeshPtr box = shape.Build();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->bounds().size().z, 6.0f, 1e-4f);
  shape.primitive = engine::mesh::PrimitiveType::Sphere;
  shape.segments = 100000;  // capped, not honoured
  shape.flat = true;
  MeshPtr sphere = shape.Build();
  ASSERT_NE(sphere, nullptr);
  // A grid of 128 by 128 cells with two triangles each gives 32768, the upper limit expected after
  // capping.
  EXPECT_LE(sphere->triangleCount(), 128u * 128u * 2u);
  EXPECT_EQ(sphere->vertexCount(), sphere->triangleCount() * 3) << "flat shading gives each triangle its own corners";
}

}  // namespace
