/*
 * Checks the camera's conversions between world, screen and viewport points, its picking rays, and
 * the choice of a world's main camera. The fixture puts one camera in a world and sets its pixel
 * size by hand, since no renderer runs here to do it. Screen points are x and y in pixels with y
 * growing upwards, and z is the depth in front of the camera. Most checks send a point through one
 * conversion and back through another, so the two have to agree on pose, field of view and screen
 * size.
 */
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace {

using engine::render::Camera;

class RenderCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    object = world.CreateGameObject("Camera");
    camera = object->AddComponent<Camera>();
    camera->pixelWidth = 540;
    camera->pixelHeight = 960;
  }
  engine::scene::World world;
  engine::scene::GameObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RenderCamera, ScreenAndWorldPointsRoundTripFromSeveralPoses) {
  struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
  } poses[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{1, 3, -5}, {20, -30, 0}, 45}, {{-4, 2, 8}, {-10, 170, 5}, 90}};
  // The centre, two opposite corners of the 540 by 960 screen and a point off the centre, each at
  // a different depth.
  glm::vec3 screens[] = {{270, 480, 5}, {0, 0, 1}, {540, 960, 20}, {100, 850, 0.5f}};
  for (const Pose& pose : poses) {
    object->transform().SetPosition(pose.position);
    object->transform().SetEulerAngles(pose.euler);
    camera->fieldOfView = pose.fov;
    for (const glm::vec3& s : screens) {
      // Hides the fixture's world inside this loop.
      glm::vec3 world = camera->ScreenToWorldPoint(s);
      glm::vec3 back = camera->WorldToScreenPoint(world);
      // The tolerance is in pixels here, while the depth below is held to a thousandth of a unit.
      EXPECT_NEAR(back.x, s.x, 0.05f) << "fov " << pose.fov;
      EXPECT_NEAR(back.y, s.y, 0.05f) << "fov " << pose.fov;
      EXPECT_NEAR(back.z, s.z, 1e-3f) << "fov " << pose.fov;
    }
  }
}

TEST_F(RenderCamera, LooksAlongPlusZWithPlusXToTheRightAndPlusYUp) {
  struct Case {
    glm::vec3 world;
    bool right, above;
  } cases[] = {{{1, 0, 10}, true, false}, {{-1, 0, 10}, false, false}, {{0, 1, 10}, false, true}};
  glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  for (const Case& c : cases) {
    glm::vec3 s = camera->WorldToScreenPoint(c.world);
    if (c.right) {
      EXPECT_GT(s.x, centre.x + 1);
    }
    if (c.above) {
      EXPECT_GT(s.y, centre.y + 1);
    }
    // Only the (-1, 0, 10) case has both flags false, so it is the one that must land left of the
    // centre.
    if (!c.right && !c.above) {
      EXPECT_LT(s.x, centre.x - 1);
    }
  }
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0.0f) << "points behind the camera have negative depth";
}

TEST_F(RenderCamera, TopEdgeOfTheScreenIsHalfTheFieldOfViewUp) {
  camera->fieldOfView = 90.0f;
  // y 960 is the top edge. The camera is unrotated at the origin, so the world y and z can be read
  // directly as height and depth.
  glm::vec3 top = camera->ScreenToWorldPoint({270, 960, 2});
  EXPECT_NEAR(top.y, 2.0f, 1e-4f);  // tan(45 degrees) * 2
  EXPECT_NEAR(top.z, 2.0f, 1e-4f);
}

TEST_F(RenderCamera, ViewportPointsAreFractionsOfTheScreenWhateverItsSize) {
  struct Case {
    int width, height;
    glm::vec3 screen;  // a point on that screen, z the depth
  } cases[] = {{540, 960, {270, 480, 10}}, {540, 960, {0, 960, 2}}, {1080, 2340, {810, 234, 7}}, {800, 600, {-80, 660, 3}}};
  for (const Case& c : cases) {
    camera->pixelWidth = c.width;
    camera->pixelHeight = c.height;
    // On 1080 x 2340 the pixel (810, 234) becomes (0.75, 0.1). On 800 x 600 the pixel (-80, 660)
    // becomes (-0.1, 1.1), so points off the screen are not clamped to 0..1.
    glm::vec3 v = camera->WorldToViewportPoint(camera->ScreenToWorldPoint(c.screen));
    EXPECT_NEAR(v.x, c.screen.x / static_cast<float>(c.width), 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(v.y, c.screen.y / static_cast<float>(c.height), 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(v.z, c.screen.z, 1e-4f);
  }
}

TEST_F(RenderCamera, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePoint) {
  object->transform().SetPosition({2, 1, -3});
  object->transform().SetEulerAngles({15, 40, 0});
  for (glm::vec2 s : {glm::vec2(270, 480), glm::vec2(10, 900), glm::vec2(530, 20)}) {
    engine::render::Ray ray = camera->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
    // A point further along the ray must still cover the pixel the ray was made from. Its depth is
    // not compared, because 50 is measured along the ray and not along the camera's forward axis.
    glm::vec3 far = camera->WorldToScreenPoint(ray.GetPoint(50.0f));
    EXPECT_NEAR(far.x, s.x, 0.05f);
    EXPECT_NEAR(far.y, s.y, 0.05f);
  }
}

TEST_F(RenderCamera, MainPrefersTheTaggedEnabledCamera) {
  auto* other = world.CreateGameObject("Tagged");
  auto* tagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), camera) << "untagged: the first enabled camera";
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), tagged);
  // The tag alone is not enough: a disabled tagged camera is passed over for an enabled untagged
  // one.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
