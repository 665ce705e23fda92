// Rect transforms on a canvas and the screen / UI conversions of HelperFunctions.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HelperFunctions.h"
#include "support/VectorExpect.h"

namespace {

using engine::ui::Canvas;
using engine::ui::Rect;
using engine::ui::RectTransform;
using engine::ui::RenderMode;
using game::core::HelperFunctions;

using testing_support::ExpectNear;

// Compares field by field with a small tolerance, as the rectangles come out of float arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 1000 x 2000 pixel screen with an overlay canvas.
class HelperUiSpace : public ::testing::Test {
 protected:
  // The screen size is set before the canvas is created, and the expected numbers in all tests of
  // this fixture derive from it.
  HelperUiSpace() {
    Canvas::SetScreenSize({1000, 2000});
    canvasObject = world.CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // Screen size and input state are static and outlive the fixture, so they are put back for
  // whichever test runs next.
  ~HelperUiSpace() override {
    Canvas::SetScreenSize({540, 960});
    engine::input::Input::ResetForTests();
  }

  // An element under `parent` anchored at one point of it.
  RectTransform* Element(engine::scene::GameObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                         glm::vec2 size) {
    engine::scene::GameObject* object = world.CreateGameObject("Element", parent);
    auto* rect = object->AddComponent<RectTransform>();
    // With both anchors at one point the parent's size adds nothing, and the element's size is
    // exactly sizeDelta.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
  }

  // The tag is how helpers that take no camera argument find this one. Its pixel size must match
  // the fixture's screen, or projected points and canvas points would use different scales.
  engine::render::Camera* AddCamera(glm::vec3 position) {
    auto* object = world.CreateGameObject("Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition(position);
    auto* camera = object->AddComponent<engine::render::Camera>();
    camera->pixelWidth = 1000;
    camera->pixelHeight = 2000;
    return camera;
  }

  engine::scene::World world;
  engine::scene::GameObject* canvasObject;
  Canvas* canvas;
};

TEST_F(HelperUiSpace, OverlayCanvasCoversTheScreenInPixels) {
  RectTransform* rect = canvas->rectTransform();
  ASSERT_NE(rect, nullptr);
  // The rectangle is given relative to the pivot, which sits at the centre of the canvas, so it
  // starts at minus half the size. The pivot itself is at (500, 1000) in pixels.
  ExpectRect(rect->rect(), {-500, -1000, 1000, 2000});
  ExpectNear(rect->pivotWorldPosition(), {500, 1000, 0}, 1e-3f);
}

TEST_F(HelperUiSpace, AnchorsPivotAndSizeDeltaPlaceElements) {
  // Anchor and pivot are both the lower left corner, so the position is simply the offset from the
  // corner of the screen.
  RectTransform* corner = Element(canvasObject, {0, 0}, {0, 0}, {100, 200}, {300, 400});
  ExpectRect(corner->rect(), {0, 0, 300, 400});
  ExpectNear(corner->pivotWorldPosition(), {100, 200, 0}, 1e-3f);

  // Stretched over the lower half, then a child pinned by its top-right corner to the parent's.
  RectTransform* half = Element(canvasObject, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Anchors from (0, 0) to (1, 0.5) span 1000 x 1000 pixels of the canvas. With a sizeDelta of
  // zero the element fills that area, and its centre lies at (500, 500).
  half->anchorMax = {1, 0.5f};
  ExpectRect(half->rect(), {-500, -500, 1000, 1000});
  ExpectNear(half->pivotWorldPosition(), {500, 500, 0}, 1e-3f);
  // The parent's top right corner is at (1000, 1000); the offset (-10, -20) puts the pivot at
  // (990, 980).
  RectTransform* badge = Element(&half->gameObject(), {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  ExpectNear(badge->pivotWorldPosition(), {990, 980, 0}, 1e-3f);

  // Fields changed later are picked up by the next query.
  half->sizeDelta = {-200, 0};
  // The parent is now 800 wide around x = 500, so its right edge moves from 1000 to 900 and the
  // badge follows to 890. The badge itself was not touched.
  ExpectNear(badge->pivotWorldPosition(), {890, 980, 0}, 1e-3f);
}

TEST_F(HelperUiSpace, GetRectIsInScreenPixelsFromTheTop) {
  RectTransform* element = Element(canvasObject, {0, 0}, {0, 0}, {100, 200}, {300, 400});
  // y is measured downwards to the upper edge: 2000 - (200 + 400) = 1400.
  ExpectRect(HelperFunctions::GetRect(*element), {100, 1400, 300, 400});
  // Scaling works from the pivot, here the lower left corner, so the element grows right and up:
  // the top is now 2000 - (200 + 800) = 1000.
  element->transform().SetLocalScale({2, 2, 1});
  ExpectRect(HelperFunctions::GetRect(*element), {100, 1000, 600, 800});
  // The left edge becomes 100 - 0.5 * 300 = -50, and the top is the pivot's own height, 2000 - 200
  // = 1800.
  element->pivot = {0.5f, 1.0f};
  element->transform().SetLocalScale({1, 1, 1});
  // Pivot at the top centre, at (100, 200): the rectangle hangs below it.
  ExpectRect(HelperFunctions::GetRect(*element), {-50, 1800, 300, 400});
}

TEST_F(HelperUiSpace, ScreenPositionInRectangleBounds) {
  RectTransform* element = Element(canvasObject, {0, 0}, {0, 0}, {100, 200}, {300, 400});
  struct Case {
    glm::vec2 point;
    bool inside;
  };
  // The element covers x 100..400 and y 200..600, counted from the bottom. The edges belong to it:
  // both (100, 200) and (400, 600) are inside, while one pixel further is outside.
  for (const Case& c : {Case{{100, 200}, true}, Case{{400, 600}, true}, Case{{250, 400}, true}, Case{{99, 300}, false},
                        Case{{250, 601}, false}, Case{{-250, 400}, false}}) {
    EXPECT_EQ(HelperFunctions::IsScreenPositionInRectangleBounds(c.point, *element), c.inside)
        << c.point.x << ", " << c.point.y;
  }
  // Turned a quarter about its pivot, it covers x -300..100 and y 200..500.
  element->transform().SetLocalEulerAngles({0, 0, 90});
  // This point was outside before the turn and the next one was inside, so a test against the
  // unrotated rectangle would get both wrong.
  EXPECT_TRUE(HelperFunctions::IsScreenPositionInRectangleBounds({0, 300}, *element));
  EXPECT_FALSE(HelperFunctions::IsScreenPositionInRectangleBounds({250, 400}, *element));
}

TEST_F(HelperUiSpace, WorldToCanvasSpaceOnAnOverlayGivesScreenPixels) {
  engine::render::Camera* camera = AddCamera({0, 0, 0});
  for (glm::vec3 world : {glm::vec3(0, 0, 10), glm::vec3(1, 2, 10), glm::vec3(-3, 1, 20)}) {
    glm::vec2 onCanvas = HelperFunctions::WorldToCanvasSpace(world, *canvas);
    // The camera's own projection supplies the expected pixels, because canvas units and pixels
    // coincide on an overlay.
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(onCanvas.x, screen.x, 1e-2f);
    EXPECT_NEAR(onCanvas.y, screen.y, 1e-2f);
  }
  // A point straight ahead of the camera must land in the middle of the 1000 x 2000 screen, which
  // checks the result without relying on the projection.
  glm::vec2 centre = HelperFunctions::WorldToCanvasSpace({0, 0, 10}, *canvas);
  EXPECT_NEAR(centre.x, 500, 1e-2f);
  EXPECT_NEAR(centre.y, 1000, 1e-2f);
}

TEST_F(HelperUiSpace, WorldToCanvasSpaceOnACameraCanvasLiesOnItsPlane) {
  engine::render::Camera* camera = AddCamera({0, 0, 0});
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 100;
  // The canvas plane is 100 units ahead: a point 10 units ahead lands ten times as far out.
  glm::vec2 onCanvas = HelperFunctions::WorldToCanvasSpace({1, 2, 10}, *canvas);
  EXPECT_NEAR(onCanvas.x, 10, 1e-2f);
  EXPECT_NEAR(onCanvas.y, 20, 1e-2f);
  // The canvas still spans the camera's screen.
  std::array<glm::vec3, 4> corners = canvas->rectTransform()->GetWorldCorners();
  // The third corner is the top right one, so it must project to the full screen size.
  glm::vec3 screenCorner = camera->WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(screenCorner.x, 1000, 0.5f);
  EXPECT_NEAR(screenCorner.y, 2000, 0.5f);
}

TEST_F(HelperUiSpace, WorldToCanvasSpaceWithoutACameraLogsAndGivesThePivot) {
  engine::core::LogCapture log;
  // No camera was added, so the point cannot be projected. The result falls back to the canvas
  // pivot at (500, 1000).
  glm::vec2 result = HelperFunctions::WorldToCanvasSpace({1, 2, 3}, *canvas);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning,
                           "failed to convert worldPosition to canvas space. worldPosition: (1, 2, 3)"));
  EXPECT_NEAR(result.x, 500, 1e-3f);
  EXPECT_NEAR(result.y, 1000, 1e-3f);
}

TEST_F(HelperUiSpace, TouchPositionPerRenderMode) {
  engine::input::Input::State().SetPointerPosition({250, 1500});
  engine::input::Input::State().SetPointerButton(0, true);
  // On an overlay the pointer's pixel position is returned as it is, with z at 0.
  ExpectNear(HelperFunctions::TouchPosition(canvas, 0), {250, 1500, 0}, 1e-3f);

  engine::render::Camera* camera = AddCamera({0, 0, 0});
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 50;
  glm::vec3 onPlane = HelperFunctions::TouchPosition(canvas, 0);
  // The plane distance serves as the depth of the screen point, so the result lies on the canvas
  // plane 50 units ahead of the camera.
  ExpectNear(onPlane, camera->ScreenToWorldPoint({250, 1500, 50}), 1e-2f);

  canvas->renderMode = RenderMode::WorldSpace;
  // A canvas in world space gives the zero vector, the same value as a missing canvas.
  ExpectNear(HelperFunctions::TouchPosition(canvas, 0), {0, 0, 0}, 1e-3f);
  engine::core::LogCapture log;
  ExpectNear(HelperFunctions::TouchPosition(nullptr, 0), {0, 0, 0}, 1e-3f);
  EXPECT_EQ(log.Count(engine::core::LogLevel::Warning), 1);
}

TEST(HelperMouseDelta, MeasuresFromTheStoredPositionWhileHeld) {
  struct Step {
    glm::vec2 mouse;
    bool held;
    glm::vec2 delta;
    bool storedAfter;
  };
  // The helper keeps its state in this variable, which the caller owns. Empty means that no drag
  // is in progress.
  std::optional<glm::vec2> last;
  int index = 0;
  // The first held step only stores its position and reports no movement; the next gives (15, 12)
  // - (10, 10) = (5, 2). Releasing clears the store, so the press at (20, 20) starts again from
  // zero and does not jump from an old position.
  for (const Step& s : {Step{{10, 10}, true, {0, 0}, true}, Step{{15, 12}, true, {5, 2}, true},
                        Step{{15, 12}, true, {0, 0}, true}, Step{{40, 40}, false, {0, 0}, false},
                        Step{{20, 20}, true, {0, 0}, true}, Step{{18, 25}, true, {-2, 5}, true}}) {
    EXPECT_EQ(HelperFunctions::GetMouseDelta(s.mouse, s.held, last), s.delta) << "step " << index;
    EXPECT_EQ(last.has_value(), s.storedAfter) << "step " << index;
    // The stored position may be read only when there is one; dereferencing an empty optional is
    // undefined.
    if (s.storedAfter) {
      EXPECT_EQ(*last, s.mouse) << "step " << index;
    }
    ++index;
  }
}

}  // namespace
