// The slicer keeps the arrays of halves that are let go and fills them again in later cuts. Nothing
// of an earlier half may show in a later one, and a half still held must never be written to.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/TestShapes.h"
#include "tests/engine/mesh/MeshChecks.h"

namespace engine::mesh {
namespace {

using testing::ClosureProblem;

// Every field, so that a leftover colour, UV, submesh or name shows as a difference.
void ExpectSameMesh(const Mesh& actual, const Mesh& expected, const std::string& what) {
  EXPECT_EQ(actual.name, expected.name) << what;
  EXPECT_EQ(actual.version, expected.version) << what;
  EXPECT_EQ(actual.positions, expected.positions) << what;
  EXPECT_EQ(actual.normals, expected.normals) << what;
  EXPECT_EQ(actual.uvs, expected.uvs) << what;
  EXPECT_EQ(actual.colors, expected.colors) << what;
  EXPECT_EQ(actual.submeshes, expected.submeshes) << what;
}

struct Cut {
  std::function<Mesh()> make;
  glm::vec3 point, normal;
  std::optional<SlicedHull> Run() const { return MeshSlicer::Slice(make(), point, normal); }
};

// Positions only, one submesh: whatever a richer half left in the arrays would show here.
Mesh PlainBox() {
  Mesh box = TestShapes::Box({1, 0.5f, 2});
  box.name = "plain";
  box.normals.clear();
  box.uvs.clear();
  box.colors.clear();
  return box;
}

// Every attribute and three submeshes.
Mesh RichSphere() {
  Mesh sphere = TestShapes::UvSphere(20, 12);
  TestShapes::SplitIntoBands(sphere, 3);
  sphere.name = "a sphere with a long name that does not fit in a short string";
  return sphere;
}

// A few dozen vertices with every attribute and two submeshes: the slicer's path for tiny meshes.
Mesh TinyRichBox() {
  Mesh box = TestShapes::Box({0.5f, 1, 1.5f});
  TestShapes::SplitIntoBands(box, 2);
  box.name = "a small box with every attribute and a name too long for a short string";
  return box;
}

TEST(SlicerHalfReuse, HalvesLetGoCarryNothingIntoLaterCuts) {
  const Cut plain{PlainBox, {0.2f, 0.1f, 0}, {1, 0.3f, 0.2f}};
  const Cut rich{RichSphere, {0, 0.1f, 0}, {0.2f, 1, 0.1f}};
  const Cut torus{[] { return TestShapes::Torus(24, 12); }, {0, 0.05f, 0}, {0, 1, 0}};
  const Cut tiny{TinyRichBox, {0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}};
  struct Case {
    const char* name;
    Cut before, after;
  };
  const std::vector<Case> cases{
      {"rich_then_plain", rich, plain},
      {"plain_then_rich", plain, rich},
      {"two_loops_then_one", torus, plain},
      {"one_loop_then_two", plain, torus},
      // Tiny meshes fill reused halves to their own length: longer ones left by a bigger cut,
      // shorter ones and ones without some attribute left by a smaller one.
      {"rich_then_tiny", rich, tiny},
      {"plain_then_tiny", plain, tiny},
      {"tiny_then_plain", tiny, plain},
  };
  for (const Case& c : cases) {
    // Halves made while every kept one is taken are new: they are the reference.
    std::vector<SlicedHull> held;
    for (int k = 0; k < 8; ++k) held.push_back(*c.before.Run());
    std::optional<SlicedHull> first = c.after.Run();
    ASSERT_TRUE(first.has_value()) << c.name;
    const Mesh lower = *first->Lower(), upper = *first->Upper();
    first.reset();
    held.clear();
    // Now the kept arrays hold other halves: fill them with `before` once more, let go, and cut again.
    c.before.Run().reset();
    std::optional<SlicedHull> again = c.after.Run();
    ASSERT_TRUE(again.has_value()) << c.name;
    ExpectSameMesh(*again->Lower(), lower, std::string(c.name) + " lower");
    ExpectSameMesh(*again->Upper(), upper, std::string(c.name) + " upper");
    EXPECT_EQ(ClosureProblem(*again->Lower()), "") << c.name;
    EXPECT_EQ(ClosureProblem(*again->Upper()), "") << c.name;
  }
}

TEST(SlicerHalfReuse, HalvesStillHeldAreNotTouchedByLaterCuts) {
  std::optional<SlicedHull> kept = MeshSlicer::Slice(RichSphere(), {0, 0.2f, 0}, {0.1f, 1, 0});
  ASSERT_TRUE(kept.has_value());
  const Mesh lower = *kept->Lower(), upper = *kept->Upper();
  // Successive cuts of one piece, each letting the last piece go, and other objects in between.
  Mesh piece = RichSphere();
  for (int cut = 0; cut < 12; ++cut) {
    const float t = float(cut) / 12.0f;
    std::optional<SlicedHull> next = MeshSlicer::Slice(piece, piece.bounds().center, {t, 1.0f - t, 0.3f});
    ASSERT_TRUE(next.has_value()) << cut;
    piece = *next->Upper();
    MeshSlicer::Slice(PlainBox(), {0, 0, 0}, {1, t, 0}).reset();
  }
  ExpectSameMesh(*kept->Lower(), lower, "lower");
  ExpectSameMesh(*kept->Upper(), upper, "upper");
}

// The game may let a half go on another thread than the one that cut it. There it is freed, or
// kept for that thread's own cuts once it cuts; a thread's end frees what it kept.
TEST(SlicerHalfReuse, HalvesLetGoOnAnotherThreadStayWhole) {
  std::optional<SlicedHull> cut = MeshSlicer::Slice(RichSphere(), {0, 0, 0}, {0.3f, 1, 0});
  ASSERT_TRUE(cut.has_value());
  std::string closure;
  std::thread other([held = std::move(cut), &closure]() mutable {
    held.reset();  // this thread has not cut: freed
    for (int k = 0; k < 3; ++k) {  // now it cuts, keeps and cuts again into what it kept
      std::optional<SlicedHull> here = MeshSlicer::Slice(PlainBox(), {0, 0, 0}, {1, 1, float(k)});
      closure += here ? ClosureProblem(*here->Lower()) + ClosureProblem(*here->Upper()) : "no cut";
    }
  });
  other.join();
  EXPECT_EQ(closure, "");
  std::optional<SlicedHull> after = MeshSlicer::Slice(RichSphere(), {0, 0, 0}, {0.3f, 1, 0});
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(ClosureProblem(*after->Lower()), "");
  EXPECT_EQ(ClosureProblem(*after->Upper()), "");
}

}  // namespace
}  // namespace engine::mesh
