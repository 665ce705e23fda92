// The level overview: the camera framing that keeps a level's whole box in the picture, the path
// ribbon, and the refusal of a name that is no level (before any window opens).
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "app/LevelPreview.h"
#include "engine/content/ContentStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace {

// One box to frame, seen along one heading in one picture size. The bounds are a centre and half
// sizes: a centre z of 45 with an extent of 50 reaches from -5 to 95.
struct FramingCase {
  const char* name;
  engine::mesh::Bounds bounds;
  // Need not have length one, as (1, 0, 1) shows, and may even point straight up.
  glm::vec3 heading;
  int width, height;
};

class PreviewFramingTest : public ::testing::TestWithParam<FramingCase> {};

// Checks the framing from both sides: each corner of the box must fall inside the picture and the
// clip range, which forbids a camera that is too near, and the widest corner must come close to an
// edge, which forbids one too far away.
TEST_P(PreviewFramingTest, EveryCornerShowsAndTheBoxFillsThePicture) {
  const FramingCase& c = GetParam();
  // Given to FrameBounds and to the camera alike. If the two differed, the corners would be
  // projected through another lens than the one the framing was computed for.
  const float fov = 50.0f;
  app::PreviewFraming framing =
      app::FrameBounds(c.bounds, c.heading, 55.0f, fov, static_cast<float>(c.width) / static_cast<float>(c.height));
  engine::scene::World world;
  auto* camera = world.CreateGameObject("Camera")->AddComponent<engine::render::Camera>();
  camera->fieldOfView = fov;
  camera->pixelWidth = c.width;
  camera->pixelHeight = c.height;
  camera->nearClipPlane = framing.nearClip;
  camera->farClipPlane = framing.farClip;
  // The position is set before LookAt, which turns the camera from where it stands towards a
  // point. Adding the forward direction to the position makes such a point.
  camera->transform().SetPosition(framing.position);
  camera->transform().LookAt(framing.position + framing.forward);
  // For a direction of length one, this means looking more than 30 degrees below the horizon.
  EXPECT_LT(framing.forward.y, -0.5f) << "an overview looks down";

  float widest = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the counter choose the side on x, y and z. Corner 5 is binary 101 and
    // gives (1, -1, 1).
    glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    glm::vec3 s = camera->WorldToScreenPoint(c.bounds.center + c.bounds.extents * sign);
    EXPECT_GE(s.x, 0.0f) << corner;
    EXPECT_LE(s.x, static_cast<float>(c.width)) << corner;
    EXPECT_GE(s.y, 0.0f) << corner;
    EXPECT_LE(s.y, static_cast<float>(c.height)) << corner;
    // The z of a screen point is its depth in front of the camera, so it can be compared with the
    // clip planes. A corner outside them would be cut from the picture even if its x and y fit.
    EXPECT_GT(s.z, framing.nearClip) << corner;
    EXPECT_LT(s.z, framing.farClip) << corner;
    // Distance from the middle of the picture, where 0 is the centre and 1 an edge. In a picture
    // 800 wide, x = 720 gives |0.9 - 0.5| * 2 = 0.8.
    widest = std::max({widest, std::abs(s.x / c.width - 0.5f) * 2.0f, std::abs(s.y / c.height - 0.5f) * 2.0f});
  }
  EXPECT_GT(widest, 0.8f) << "framed from too far away";
}

// Portrait repeats the box of LongAlongZ in an upright picture, so the width becomes the tighter
// limit. StraightUpHeading has no horizontal part to take a direction from and must still give a
// usable view.
INSTANTIATE_TEST_SUITE_P(
    Levels, PreviewFramingTest,
    ::testing::Values(FramingCase{"LongAlongZ", {{0, 0, 45}, {20, 1, 50}}, {0, 0, 1}, 800, 600},
                      FramingCase{"WideAcross", {{10, 2, -5}, {80, 4, 10}}, {0, 0, 1}, 800, 600},
                      FramingCase{"Portrait", {{0, 0, 45}, {20, 1, 50}}, {0, 0, 1}, 540, 960},
                      FramingCase{"HeadingDiagonal", {{30, 0, 30}, {35, 3, 35}}, {1, 0, 1}, 1024, 768},
                      FramingCase{"Tall", {{0, 20, 0}, {5, 20, 5}}, {0, 0, 1}, 800, 600},
                      FramingCase{"StraightUpHeading", {{0, 0, 0}, {10, 1, 10}}, {0, 1, 0}, 800, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewRibbon, LiesAlongThePathAtItsWidthAndLift) {
  engine::spline::BezierSpline path({{.position = {0, 0, 0}, .handleOut = {0, 0, 8}},
                                     {.position = {10, 2, 20}, .handleOut = {6, 0, 4}},
                                     {.position = {0, 0, 40}, .handleOut = {0, 0, 8}}});
  const float width = 0.8f, lift = 0.25f;
  engine::mesh::MeshPtr ribbon = app::PathRibbon(path, width, lift);
  std::string error;
  ASSERT_TRUE(ribbon->Validate(error)) << error;
  // Makes sure there is enough geometry for the loops below to mean something; on an empty mesh
  // they would pass without checking anything.
  ASSERT_GT(ribbon->triangleCount(), 100u);
  for (const glm::vec3& v : ribbon->positions) {
    // The lift is taken off first, so the distance to the nearest point of the path is purely
    // sideways. It should be half the width, 0.4, for each vertex, as the ribbon has vertices on
    // its two edges only.
    glm::vec3 onPath = path.GetProjectionSample(v - glm::vec3(0, lift, 0)).location;
    EXPECT_NEAR(glm::distance(v - glm::vec3(0, lift, 0), onPath), width * 0.5f, 0.02f);
  }
  // It shows from above: every quad has a triangle facing up.
  size_t facingUp = 0;
  const auto& indices = ribbon->submeshes[0];
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 &a = ribbon->positions[indices[i]], &b = ribbon->positions[indices[i + 1]],
                    &c = ribbon->positions[indices[i + 2]];
    // The y of the cross product is positive when the triangle's winding makes it face up, and the
    // comparison adds 1 or 0 to the count.
    facingUp += glm::cross(b - a, c - a).y > 0.0f;
  }
  // Exactly half the triangles face up, so the ribbon has as many facing the other way.
  EXPECT_EQ(facingUp * 2, ribbon->triangleCount());

  // A path without nodes must still give a mesh object, valid but without triangles, so callers
  // need no null check.
  engine::mesh::MeshPtr none = app::PathRibbon(engine::spline::BezierSpline(), width, lift);
  EXPECT_TRUE(none->Validate(error)) << error;
  EXPECT_EQ(none->triangleCount(), 0u);
}

TEST(PreviewLevels, ANameThatIsNoLevelIsRefusedBeforeAnyWindow) {
  const std::string content = std::string(HEWN_SOURCE_DIR) + "/content";
  std::vector<std::string> known = app::KnownLevels(engine::content::ContentStore(content));
  EXPECT_NE(std::find(known.begin(), known.end(), "Level_1_"), known.end());

  const std::filesystem::path out = std::filesystem::temp_directory_path() / "hewn-preview-refused.png";
  // A picture left by an earlier run would make the check that no file was written fail for the
  // wrong reason.
  std::filesystem::remove(out);
  for (const char* name : {"Level_404_", "Player", ""}) {
    app::RunOptions options;
    options.contentDir = content;
    options.previewLevel = name;
    options.previewOut = out.string();
    ::testing::internal::CaptureStderr();
    // The status is kept and checked after the capture has ended, so a failed expectation is not
    // swallowed by the captured output.
    int status = app::RunPreview(options);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << name;
    EXPECT_NE(said.find(std::string("unknown level '") + name + "'"), std::string::npos) << said;
    EXPECT_NE(said.find("Level_1_"), std::string::npos) << "the message lists the levels: " << said;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
