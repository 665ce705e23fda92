// Segment, circle, rectangle and box tests of HelperFunctions.
#include <gtest/gtest.h>

#include <array>

#include "engine/mesh/Mesh.h"
#include "engine/scene/World.h"
#include "game/core/HelperFunctions.h"

namespace {

using game::core::HelperFunctions;

// Feeds small shapes with known answers to the geometry functions of HelperFunctions. Segment and
// circle cases are tables, and each case is asked twice, with the segments swapped or the whole
// figure moved, because neither may change the answer. Bounds are written as a centre and half
// sizes, and box corners come in one fixed order. The mesh tests place a mesh under a scaled
// object, obtain its corners with GetCornersInWorldSpace and pass them to IsObjectFullyInBounds.
struct SegmentCase {
  const char* name;
  glm::vec2 p1, p2, p3, p4;
  bool expected;
};

class HelperSegmentIntersection : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(HelperSegmentIntersection, Meets) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(HelperFunctions::CheckLineSegmentIntersection(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
  // The answer cannot depend on which segment comes first.
  EXPECT_EQ(HelperFunctions::CheckLineSegmentIntersection(c.p3, c.p4, c.p1, c.p2), c.expected) << c.name;
}

// Touching counts as meeting, but collinear segments that share a stretch do not, since parallel
// lines have no single crossing point. A segment with equal ends is treated as a point and meets
// the other if it lies on it. In "lines meet beyond the ends" the lines cross at (1.5, 1.5), past
// the end of both segments, so the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Segments, HelperSegmentIntersection,
    ::testing::Values(SegmentCase{"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
                      SegmentCase{"crossing reversed", {2, 2}, {0, 0}, {0, 2}, {2, 0}, true},
                      SegmentCase{"shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
                      SegmentCase{"end on the other", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
                      SegmentCase{"lines meet beyond the ends", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
                      SegmentCase{"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
                      SegmentCase{"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
                      SegmentCase{"point on the segment", {1, 0}, {1, 0}, {0, 0}, {2, 0}, true},
                      SegmentCase{"point beside the segment", {1, 1}, {1, 1}, {0, 0}, {2, 0}, false},
                      SegmentCase{"point on the line beyond the end", {3, 0}, {3, 0}, {0, 0}, {2, 0}, false},
                      SegmentCase{"two equal points", {1, 1}, {1, 1}, {1, 1}, {1, 1}, true},
                      SegmentCase{"two different points", {1, 1}, {1, 1}, {1, 2}, {1, 2}, false}),
    [](const auto& info) {
      // GoogleTest accepts no spaces in test names, so "shared end point" becomes
      // "shared_end_point". Names must still be unique after the replacement.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

struct CircleCase {
  const char* name;
  glm::vec2 a, b;
  bool expected;
};

class HelperLineCircleIntersection : public ::testing::TestWithParam<CircleCase> {};

TEST_P(HelperLineCircleIntersection, UnitCircleAtOrigin) {
  const CircleCase& c = GetParam();
  EXPECT_EQ(HelperFunctions::CheckLineCircleIntersection(c.a, c.b, {0, 0}, 1.0f), c.expected) << c.name;
  // Moves segment and centre by the same amount, which catches a calculation that leaves the
  // centre out. The offsets are whole numbers, so the tangent case stays exact in float.
  EXPECT_EQ(HelperFunctions::CheckLineCircleIntersection(c.a + glm::vec2(7, -3), c.b + glm::vec2(7, -3), {7, -3}, 1.0f),
            c.expected)
      << c.name << " (moved)";
}

// A segment meets the circle when it reaches the outline. One lying wholly inside gives false, so
// false does not mean outside. A segment with equal ends follows another rule: it counts when the
// point is inside or on the outline.
INSTANTIATE_TEST_SUITE_P(Segments, HelperLineCircleIntersection,
                         ::testing::Values(CircleCase{"through", {-2, 0}, {2, 0}, true},
                                           CircleCase{"tangent", {-2, 1}, {2, 1}, true},
                                           CircleCase{"passing by", {-2, 2}, {2, 2}, false},
                                           CircleCase{"ending before", {-5, 0}, {-3, 0}, false},
                                           CircleCase{"starting inside", {0, 0}, {3, 0}, true},
                                           CircleCase{"wholly inside", {-0.5f, 0}, {0.5f, 0}, false},
                                           CircleCase{"point inside", {0.5f, 0}, {0.5f, 0}, true},
                                           CircleCase{"point on the outline", {1, 0}, {1, 0}, true},
                                           CircleCase{"point outside", {3, 0}, {3, 0}, false}));

// Despite its name, Contains is true for a partial overlap or a mere touch, and either rectangle
// may be the larger one. A Rect is x, y, width and height.
TEST(HelperGeometry, RectanglesOverlapWithEdgesIncluded) {
  using engine::ui::Rect;
  Rect a{0, 0, 1, 1};
  EXPECT_TRUE(HelperFunctions::Contains(a, {0.5f, 0.5f, 1, 1}));
  EXPECT_TRUE(HelperFunctions::Contains(a, {1, 0, 1, 1}));      // shared edge
  EXPECT_TRUE(HelperFunctions::Contains(a, {1, 1, 1, 1}));      // shared corner
  EXPECT_TRUE(HelperFunctions::Contains({-5, -5, 20, 20}, a));  // one inside the other
  EXPECT_FALSE(HelperFunctions::Contains(a, {1.01f, 0, 1, 1}));
  // Spans y from -2 to -0.5, below the other's 0, while x matches fully. Overlap is needed on both
  // axes.
  EXPECT_FALSE(HelperFunctions::Contains(a, {0, -2, 1, 1.5f}));  // apart on y only
  EXPECT_FALSE(HelperFunctions::Contains({0, 2, 1, 1}, a));
}

// Minimum comes before maximum, with x changing slowest and z fastest: the index is 4 for maximum
// x plus 2 for maximum y plus 1 for maximum z. Index 5 is thus (2, 1, 4).
TEST(HelperGeometry, BoxCornersInTheFixedOrder) {
  std::array<glm::vec3, 8> corners;
  HelperFunctions::GetCornersInWorldSpace(engine::mesh::Bounds{{1, 2, 3}, {1, 1, 1}}, corners);
  std::array<glm::vec3, 8> expected{glm::vec3{0, 1, 2}, {0, 1, 4}, {0, 3, 2}, {0, 3, 4},
                                    {2, 1, 2},          {2, 1, 4}, {2, 3, 2}, {2, 3, 4}};
  EXPECT_EQ(corners, expected);
}

class HelperMeshBounds : public ::testing::Test {
 protected:
  // The first two vertices set the mesh's bounds to -0.5 to 0.5 on each axis; the third lies
  // within them and changes nothing. Scaled by 2 and moved to x = 10, the box spans 9 to 11 in x
  // and -1 to 1 in y and z.
  HelperMeshBounds() {
    mesh.positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.25f, 0, 0}};
    object = world.CreateGameObject("Box");
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetLocalScale({2, 2, 2});
  }
  engine::scene::World world;
  engine::mesh::Mesh mesh;
  // Points to the object that world created; nothing here deletes it.
  engine::scene::GameObject* object;
};

TEST_F(HelperMeshBounds, CornersGoThroughTheTransform) {
  std::array<glm::vec3, 8> corners;
  HelperFunctions::GetCornersInWorldSpace(mesh, object->transform(), corners);
  // Scale applies before position: 10 + 2 * -0.5 = 9 in x and 2 * -0.5 = -1 in y and z. With no
  // rotation set, exact comparison works.
  EXPECT_EQ(corners[0], glm::vec3(9, -1, -1));
  EXPECT_EQ(corners[1], glm::vec3(9, -1, 1));
  EXPECT_EQ(corners[7], glm::vec3(11, 1, 1));
}

TEST_F(HelperMeshBounds, FullyInBoundsInWorldAndInTheMeshsSpace) {
  // With a rotation the box no longer lines up with the world axes, so the corners have to be
  // taken back into the mesh's space before they are compared. That trip leaves rounding errors,
  // which the check must tolerate.
  object->transform().SetEulerAngles({0, 30, 10});
  std::array<glm::vec3, 8> corners;
  HelperFunctions::GetCornersInWorldSpace(mesh, object->transform(), corners);
  // Its own corners lie in its own bounds, despite the round trip through a rotation.
  EXPECT_TRUE(HelperFunctions::IsObjectFullyInBounds(mesh, object->transform(), corners));
  // Corner 5 is at maximum x, so a push along the object's right leaves the box. With scale 2 the
  // 0.05 becomes 0.025 in the mesh's space, more than the tolerance may allow. One corner outside
  // is enough for false.
  corners[5] += object->transform().right() * 0.05f;
  EXPECT_FALSE(HelperFunctions::IsObjectFullyInBounds(mesh, object->transform(), corners));

  std::array<glm::vec3, 8> small;
  HelperFunctions::GetCornersInWorldSpace(engine::mesh::Bounds{{0, 0, 0}, {1, 1, 1}}, small);
  EXPECT_TRUE(HelperFunctions::IsObjectFullyInBounds(engine::mesh::Bounds{{0, 0, 0}, {1, 1, 1}}, small));
  // Spans -1.5 to 2.5 in x and so holds the corners at -1 and 1. The next box spans -0.5 to 1.5
  // and misses those at -1.
  EXPECT_TRUE(HelperFunctions::IsObjectFullyInBounds(engine::mesh::Bounds{{0.5f, 0, 0}, {2, 2, 2}}, small));
  EXPECT_FALSE(HelperFunctions::IsObjectFullyInBounds(engine::mesh::Bounds{{0.5f, 0, 0}, {1, 1, 1}}, small));
}

}  // namespace
