// Canvas layout: anchors, pivots and stretching, the canvas scaler, the safe area.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Image.h"

namespace {

using engine::ui::Canvas;
using engine::ui::CanvasScaler;
using engine::ui::Rect;
using engine::ui::RectTransform;

// Checks where the layout maths puts rectangles on the screen, from the canvas scale down to
// nested elements and the safe area. Most tests make a canvas with MakeCanvas, hang elements from
// it and compare their ScreenBox with a box worked out by hand in pixels, y counting upwards.
// Screen size and safe area are static state of Canvas and outlive a test, so the destructor puts
// both back.
class UiLayout : public ::testing::Test {
 protected:
  ~UiLayout() override {
    Canvas::SetScreenSize({540, 960});
    Canvas::ResetSafeArea();
  }
  Canvas* MakeCanvas(glm::vec2 screen, float match, bool scaler = true) {
    Canvas::SetScreenSize(screen);
    auto* object = world.CreateGameObject("Canvas");
    auto* canvas = object->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    // Without a scaler the match value is unused, and the tests that ask for this expect one
    // canvas unit per pixel.
    if (scaler) object->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
    return canvas;
  }
  RectTransform* Element(engine::scene::GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                         glm::vec2 position, glm::vec2 size) {
    auto* rect = world.CreateGameObject("Element", parent)->AddComponent<RectTransform>();
    rect->anchorMin = aMin;
    rect->anchorMax = aMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
  }
  // Screen box of an element, from its world corners (overlay canvases: world units are pixels).
  static Rect ScreenBox(RectTransform& rect) {
    auto c = rect.GetWorldCorners();
    // Takes corner 0 as lower left and corner 2 as its opposite, which gives the true box only for
    // unrotated elements; the rotation test uses Contains instead.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
  engine::scene::World world;
};

void ExpectRect(const Rect& a, const Rect& e, float tol = 0.05f) {
  EXPECT_NEAR(a.x, e.x, tol);
  EXPECT_NEAR(a.y, e.y, tol);
  EXPECT_NEAR(a.width, e.width, tol);
  EXPECT_NEAR(a.height, e.height, tol);
}

TEST_F(UiLayout, ScalerMatchesWidthOrHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  // The height ratio, 1.21875, against a width ratio of 1. Matching halfway in log space gives the
  // geometric mean, sqrt(1.21875) = 1.1040; a plain average would be 1.1094 and fail the 1e-4
  // tolerance.
  const float tall = 2340.0f / 1920.0f;
  const Case cases[] = {
      {{540, 960}, 0.0f, 0.5f},      {{540, 960}, 0.5f, 0.5f},           {{540, 960}, 1.0f, 0.5f},
      {{1080, 2340}, 0.0f, 1.0f},    {{1080, 2340}, 0.5f, std::sqrt(tall)}, {{1080, 2340}, 1.0f, tall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Canvas* canvas = MakeCanvas(c.screen, c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    glm::vec2 size = canvas->canvasSize();
    // The canvas size is in units, not pixels: 1080 x 2340 at match 1 gives 1080 / 1.21875 =
    // 886.15 by 1920.
    EXPECT_NEAR(size.x, c.screen.x / c.scale, 0.05f);
    EXPECT_NEAR(size.y, c.screen.y / c.scale, 0.05f);
    // A full-screen child still covers the whole screen in pixels.
    RectTransform* full = Element(&canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(ScreenBox(*full), {0, 0, c.screen.x, c.screen.y});
    // A 100-unit square at the centre is 100 * scale pixels wide.
    RectTransform* square = Element(&canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    ExpectRect(ScreenBox(*square), {c.screen.x / 2 - 50 * c.scale, c.screen.y / 2 - 50 * c.scale, 100 * c.scale,
                                    100 * c.scale});
    // Takes the canvas and its elements away, so each case starts with an empty world.
    world.Destroy(&canvas->gameObject());
    world.FlushDestroyed();
  }
}

TEST_F(UiLayout, AnchorsPivotsAndStretch) {
  struct Case {
    const char* name;
    glm::vec2 aMin, aMax, pivot, position, size;
    Rect screen;  // in the 1000 x 2000 parent at the origin
  };
  // The size is added to the span between the anchors. With full stretch, 1000 - 40 = 960 and 2000
  // - 100 = 1900 leave margins of 20 and 50. In the top-right case the pivot lands at (990, 1980),
  // so the box starts at (890, 1930).
  const Case cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975, 100, 50}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 1930, 100, 50}},
      {"bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {5, 5, 10, 10}},
      {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 960, 1900}},
      {"horizontal stretch at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1800, 1000, 200}},
      {"pivot moves the rectangle, not the anchor", {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 0, 100, 100}},
  };
  Canvas* canvas = MakeCanvas({1000, 2000}, 0.0f, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rect = Element(&canvas->gameObject(), c.aMin, c.aMax, c.pivot, c.position, c.size);
    ExpectRect(ScreenBox(*rect), c.screen);
  }
}

TEST_F(UiLayout, NestedScaleAndRotationMoveTheCorners) {
  Canvas* canvas = MakeCanvas({1000, 2000}, 0.0f, false);
  RectTransform* parent = Element(&canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  parent->transform().SetLocalScale({2, 2, 1});
  RectTransform* child = Element(&parent->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The parent's half size of 100 x 50 doubles around the centre (500, 1000), which puts its
  // top-right corner at (700, 1100). The child is centred there and doubles to 20 x 20.
  ExpectRect(ScreenBox(*child), {500 + 200 - 10, 1000 + 100 - 10, 20, 20});
  // A quarter turn about z: the 200 x 100 rectangle stands upright around the same centre.
  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  std::vector<engine::ui::UiNode> nodes;
  // Only the parent gets an image, so Collect must return one node although the child is still
  // there.
  parent->gameObject().AddComponent<engine::ui::Image>();
  engine::ui::UiTree::Collect(world, nodes);
  ASSERT_EQ(nodes.size(), 1u);
  // Upright, the rectangle spans x 450 to 550 and y 900 to 1100. Unrotated it spanned 400 to 600
  // and 950 to 1050, so both answers would be the other way round.
  EXPECT_TRUE(nodes[0].Contains({500, 1090}));
  EXPECT_FALSE(nodes[0].Contains({590, 1000}));
}

TEST_F(UiLayout, ScreenPointToLocalPoint) {
  Canvas* canvas = MakeCanvas({1080, 1920}, 0.0f, true);  // scale 1
  RectTransform* rect = Element(&canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
  glm::vec2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rect, {110, 230}, nullptr, local));
  // Local coordinates count from the pivot, here the lower-left corner at pixel (100, 200): 110 -
  // 100 = 10 and 230 - 200 = 30.
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 30, 1e-3f);
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*rect, {149, 249}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rect, {151, 249}));
}

TEST_F(UiLayout, SafeAreaWithASimulatedNotch) {
  Canvas* canvas = MakeCanvas({1080, 2340}, 0.0f, true);
  ExpectRect(Canvas::safeArea(), {0, 0, 1080, 2340});  // nothing set: the whole screen
  Canvas::SetSafeAreaInsets(0, 0, 120, 60);           // notch on top, home bar below
  // The bottom inset raises y to 60, and the height is 2340 - 120 - 60 = 2160.
  ExpectRect(Canvas::safeArea(), {0, 60, 1080, 2160});
  glm::vec2 aMin, aMax;
  // Anchors are fractions of the screen, here 60 / 2340 to 2220 / 2340 in y, so an element with
  // zero size fills the safe area at whatever scale the canvas has.
  Canvas::SafeAreaAnchors(aMin, aMax);
  RectTransform* safe = Element(&canvas->gameObject(), aMin, aMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectRect(ScreenBox(*safe), {0, 60, 1080, 2160});
  // A safe area reaching past the screen is clamped to it.
  Canvas::SetSafeArea({-50, -50, 5000, 1000});
  // The top edge stays at -50 + 1000 = 950; the rectangle is cut at the screen's edge, not moved
  // inside.
  ExpectRect(Canvas::safeArea(), {0, 0, 1080, 950});
}

// Insets set before the window reports its size (or before it is resized) still describe the notch
// of the screen as it is now, not of the screen at the time they were set.
TEST_F(UiLayout, SafeAreaInsetsFollowTheScreenSize) {
  struct Case {
    const char* name;
    glm::vec2 screen;
    float top, bottom;
    Rect expected;
  };
  // With insets of 80 and 60 on a height of 100 nothing is left: the height stops at 0 instead of
  // -40, and y stays at the bottom inset.
  const Case cases[] = {
      {"tall phone", {1080, 2340}, 120, 60, {0, 60, 1080, 2160}},
      {"small window", {540, 960}, 120, 60, {0, 60, 540, 780}},
      {"insets larger than the screen", {200, 100}, 80, 60, {0, 60, 200, 0}},
      {"negative insets count as none", {540, 960}, -30, -10, {0, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deliberately a different size from the cases: insets resolved against it at once would give
    // a height of 300 - 180 = 120 in the phone case.
    Canvas::SetScreenSize({300, 300});
    Canvas::SetSafeAreaInsets(0, 0, c.top, c.bottom);
    Canvas::SetScreenSize(c.screen);
    ExpectRect(Canvas::safeArea(), c.expected);
  }
  // An explicit rectangle replaces the insets, and a reset gives the whole screen back.
  Canvas::SetSafeArea({10, 20, 100, 200});
  ExpectRect(Canvas::safeArea(), {10, 20, 100, 200});
  // Set after the explicit rectangle, so the reset has to clear insets too; kept, they would leave
  // a height of 860 on the last case's 540 x 960 screen.
  Canvas::SetSafeAreaInsets(0, 0, 50, 50);
  Canvas::ResetSafeArea();
  ExpectRect(Canvas::safeArea(), {0, 0, 540, 960});
}

}  // namespace
