// Image geometry (fills, rounded corners) and how a tree is cut into draw batches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

namespace {

using engine::ui::FillOrigin;
using engine::ui::Image;
using engine::ui::Rect;
using engine::ui::UiVertex;

// Checks the triangles that the image fill functions emit and the batches a draw list cuts from a
// scene. The geometry tests collect a triangle list in a vector and judge it by area and bounds,
// so they do not depend on how a shape is split into triangles. The batching tests build objects
// in the fixture's world under a root canvas, call Build, then read the batches and vertices it
// left in the list. The screen size is static state of Canvas, so the fixture sets it first and
// puts 540 x 960 back at the end.
float Area(const std::vector<UiVertex>& v) {
  float area = 0;
  // The i + 2 bound skips an incomplete last triangle and gives 0 for an empty vector without
  // subtracting from an unsigned size.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    // Half the absolute cross product, so winding does not matter. Overlapping triangles count
    // twice and show up as too much area.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

// An empty vector passes, so callers pair this with a check of the area. The slack of 1e-3 absorbs
// float rounding at the edges.
bool AllInside(const std::vector<UiVertex>& v, const Rect& r) {
  for (const UiVertex& x : v) {
    if (x.position.x < r.xMin() - 1e-3f || x.position.x > r.xMax() + 1e-3f || x.position.y < r.yMin() - 1e-3f ||
        x.position.y > r.yMax() + 1e-3f)
      return false;
  }
  return true;
}

const Rect kUv{0, 0, 1, 1};

TEST(UiGeometry, RadialFillCoversItsShareOfASquare) {
  const Rect square{-50, -50, 100, 100};
  struct Case {
    float amount;
    FillOrigin origin;
    bool clockwise;
    float share;
  };
  // The last case asks for more than a full turn and expects the area of exactly one.
  const Case cases[] = {{0.25f, FillOrigin::Top, true, 0.25f},   {0.125f, FillOrigin::Top, true, 0.125f},
                        {0.5f, FillOrigin::Right, false, 0.5f},  {0.7f, FillOrigin::Bottom, true, 0.7f},
                        {1.0f, FillOrigin::Left, true, 1.0f},    {0.0f, FillOrigin::Top, true, 0.0f},
                        {1.5f, FillOrigin::Top, true, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount);
    std::vector<UiVertex> v;
    Image::AddRadialFill(v, square, c.amount, c.origin, c.clockwise, kUv, glm::vec4(1));
    EXPECT_TRUE(AllInside(v, square));
    // For a square every multiple of an eighth-turn from a side's middle covers exactly that share;
    // other amounts lie close to it.
    float tolerance = std::fmod(c.amount * 8, 1.0f) == 0.0f ? 0.5f : 100.0f * 100.0f * 0.02f;
    // The tolerance is 0.5 for whole eighths and 200 otherwise: 0.7 * 8 = 5.6 leaves 0.6, so that
    // case accepts 7000 within 200.
    EXPECT_NEAR(Area(v), c.share * 100 * 100, tolerance);
  }
}

TEST(UiGeometry, RadialFillSweepsTheRightWay) {
  const Rect square{0, 0, 100, 100};
  std::vector<UiVertex> cw, ccw;
  Image::AddRadialFill(cw, square, 0.25f, FillOrigin::Top, true, kUv, glm::vec4(1));
  Image::AddRadialFill(ccw, square, 0.25f, FillOrigin::Top, false, kUv, glm::vec4(1));
  // Averages the vertices without weighting by area, which is enough to tell the side of the
  // centre line x = 50. An empty vector would give 0 / 0, a NaN that fails both comparisons below.
  auto meanX = [](const std::vector<UiVertex>& v) {
    float s = 0;
    for (const auto& x : v) s += x.position.x;
    return s / static_cast<float>(v.size());
  };
  EXPECT_GT(meanX(cw), 50.0f);  // clockwise from the top goes right
  EXPECT_LT(meanX(ccw), 50.0f);
}

TEST(UiGeometry, HorizontalFillCutsFromItsOrigin) {
  const Rect r{0, 0, 200, 40};
  struct Case {
    float amount;
    FillOrigin origin;
    Rect covered;
  };
  // A quarter of 200 is 50 wide; filled from the right it starts at 200 - 50 = 150.
  const Case cases[] = {{0.25f, FillOrigin::Left, {0, 0, 50, 40}},
                        {0.25f, FillOrigin::Right, {150, 0, 50, 40}},
                        {1.0f, FillOrigin::Left, {0, 0, 200, 40}}};
  for (const Case& c : cases) {
    std::vector<UiVertex> v;
    Image::AddHorizontalFill(v, r, c.amount, c.origin, kUv, glm::vec4(1));
    EXPECT_TRUE(AllInside(v, c.covered));
    // Lying inside the covered rectangle and having its full area together rule out gaps, as long
    // as no triangles overlap.
    EXPECT_NEAR(Area(v), c.covered.width * c.covered.height, 1e-2f);
    // The sprite is cut, not squeezed: uv.x follows x over the full rectangle.
    for (const auto& x : v) EXPECT_NEAR(x.uv.x, x.position.x / 200.0f, 1e-5f);
  }
  // A zero fill must emit no vertices at all; degenerate triangles would have passed an area
  // check.
  std::vector<UiVertex> none;
  Image::AddHorizontalFill(none, r, 0.0f, FillOrigin::Left, kUv, glm::vec4(1));
  EXPECT_TRUE(none.empty());
}

TEST(UiGeometry, RoundedRectangleLosesOnlyTheCorners) {
  const Rect r{0, 0, 200, 100};
  struct Case {
    float radius;
    float radiusUsed;
  };
  const Case cases[] = {{0, 0}, {20, 20}, {500, 50}};  // too large a radius is half the short side
  for (const Case& c : cases) {
    std::vector<UiVertex> v;
    Image::AddRoundedRect(v, r, c.radius, kUv, glm::vec4(1));
    EXPECT_TRUE(AllInside(v, r));
    const float pi = 3.14159265f;
    // Each corner loses a square of side r minus a quarter circle, together (4 - pi) * r * r.
    // Radius 20 removes about 343 and leaves 19657. The tolerance of about 98 leaves room for arcs
    // made of straight edges, yet a rectangle with square corners still fails.
    float expected = 200 * 100 - (4 - pi) * c.radiusUsed * c.radiusUsed;
    EXPECT_NEAR(Area(v), expected, expected * 0.005f);
  }
}

TEST(UiGeometry, PreserveAspectFitsInsideAroundTheCentre) {
  // The second argument is width over height. Ratio 1 in 200 x 100 gives 100 x 100, centred by a
  // left margin of (200 - 100) / 2 = 50.
  Rect wide = Image::FitAspect({0, 0, 200, 100}, 1.0f);
  EXPECT_FLOAT_EQ(wide.x, 50);
  EXPECT_FLOAT_EQ(wide.width, 100);
  // Here the width limits: 100 / 2 = 50 high, with (200 - 50) / 2 = 75 below it.
  Rect tall = Image::FitAspect({0, 0, 100, 200}, 2.0f);
  EXPECT_FLOAT_EQ(tall.y, 75);
  EXPECT_FLOAT_EQ(tall.height, 50);
}

class UiBatching : public ::testing::Test {
 protected:
  UiBatching() {
    engine::ui::Canvas::SetScreenSize({1000, 1000});
    root = world.CreateGameObject("Canvas");
    root->AddComponent<engine::ui::Canvas>();
  }
  ~UiBatching() override { engine::ui::Canvas::SetScreenSize({540, 960}); }
  // The anchors keep their defaults, and positions count from the parent's centre: the mask test
  // expects a 100 wide panel at {0, 0} to start at x = 450.
  engine::scene::GameObject* Element(const char* name, engine::scene::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = world.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  Image* AddImage(engine::scene::GameObject* parent, glm::vec2 pos = {0, 0}) {
    return Element("Image", parent, pos, {50, 50})->AddComponent<Image>();
  }
  engine::ui::Text* AddText(engine::scene::GameObject* parent) {
    auto* t = Element("Text", parent, {0, 0}, {300, 60})->AddComponent<engine::ui::Text>();
    t->text = "Play";
    return t;
  }
  engine::scene::World world;
  engine::scene::GameObject* root;
  engine::ui::UiDrawList list;
};

TEST_F(UiBatching, NeighboursShareABatchAndOrderIsKept) {
  // image image text text image: white, atlas, white.
  AddImage(root);
  AddImage(root, {60, 0});
  AddText(root);
  AddText(root);
  AddImage(root, {-60, 0});
  list.Build(world);
  // The last image has the same null texture as the first two but may not join them, or it would
  // be drawn before the texts that precede it.
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches()[0].texture, nullptr);
  EXPECT_NE(list.batches()[1].texture, nullptr);
  EXPECT_EQ(list.batches()[2].texture, nullptr);
  // Two images of two triangles each: 2 * 6 vertices.
  EXPECT_EQ(list.batches()[0].count, 12u);
  size_t total = 0;
  for (const auto& b : list.batches()) {
    // Batches must follow each other in the vertex list without gap or overlap and use it up.
    EXPECT_EQ(b.first, total);
    total += b.count;
  }
  EXPECT_EQ(total, list.vertices().size());
}

TEST_F(UiBatching, MasksStartBatchesAndHiddenOrFadedGraphicsDrawNothing) {
  auto* panel = Element("Panel", root, {0, 0}, {100, 100});
  panel->AddComponent<Image>();
  panel->AddComponent<engine::ui::Mask>();
  AddImage(panel);  // clipped by the panel
  AddImage(root);   // not clipped
  list.Build(world);
  // All three images are untextured, so only the change of clipping separates them.
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_FALSE(list.batches()[0].clipped);
  EXPECT_TRUE(list.batches()[1].clipped);
  EXPECT_NEAR(list.batches()[1].clip.x, 450, 1e-3f);
  EXPECT_NEAR(list.batches()[1].clip.width, 100, 1e-3f);

  panel->GetComponent<engine::ui::Mask>()->showMaskGraphic = false;
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0.5f;
  list.Build(world);
  // The mask still clips without its graphic, so the clipped child and the unclipped root image
  // stay apart.
  ASSERT_EQ(list.batches().size(), 2u);  // the mask's own graphic is hidden
  // The panel emits nothing now, so vertex 0 belongs to its child, which takes the alpha from the
  // group on its parent.
  EXPECT_NEAR(list.vertices()[0].color.a, 0.5f, 1e-6f);
  group->alpha = 0.0f;
  list.Build(world);
  EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(UiBatching, SortingOrderPutsACanvasOnTop) {
  auto* top = world.CreateGameObject("Top");
  top->AddComponent<engine::ui::Canvas>()->sortingOrder = 5;
  AddText(top);
  AddImage(root);
  list.Build(world);
  ASSERT_EQ(list.batches().size(), 2u);
  // The texture tells who drew: null for the image, non-null for the text.
  EXPECT_EQ(list.batches()[0].texture, nullptr);  // the lower canvas's image first
  EXPECT_NE(list.batches()[1].texture, nullptr);
}

TEST_F(UiBatching, CanvasesOfOneOrderDrawInSceneOrderAndOnlyWhileActive) {
  // Two more canvases of the same order under one object: the one later in the scene was enabled first.
  auto* holder = world.CreateGameObject("Holder");
  auto* later = world.CreateGameObject("Later", holder);
  auto* laterCanvas = later->AddComponent<engine::ui::Canvas>();
  auto* earlier = world.CreateGameObject("Earlier", holder);
  auto* earlierCanvas = earlier->AddComponent<engine::ui::Canvas>();
  // Makes scene order the reverse of the order in which the two canvases were added.
  earlier->transform().SetAsFirstSibling();
  auto* rootCanvas = root->GetComponent<engine::ui::Canvas>();
  using Canvases = std::vector<engine::ui::Canvas*>;
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(world), (Canvases{rootCanvas, earlierCanvas, laterCanvas}));
  earlier->SetActive(false);
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(world), (Canvases{rootCanvas, laterCanvas}));
  earlier->SetActive(true);
  // A disabled component must drop out just as an inactive object does.
  laterCanvas->SetEnabled(false);
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(world), (Canvases{rootCanvas, earlierCanvas}));
  world.Destroy(earlier);
  // Flushed before the query, after which neither earlier nor earlierCanvas may be used. The later
  // canvas is still disabled, so only the root is left.
  world.FlushDestroyed();
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(world), (Canvases{rootCanvas}));
  // Another world's canvases are not this one's.
  engine::scene::World other;
  other.CreateGameObject("OtherCanvas")->AddComponent<engine::ui::Canvas>();
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(world), (Canvases{rootCanvas}));
  EXPECT_EQ(engine::ui::UiTree::RootCanvases(other).size(), 1u);
}

}  // namespace
