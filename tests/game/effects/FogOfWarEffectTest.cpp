// The fog of war and the post-effect base it stands on, drawn by the headless renderer: the light
// arrays as the shader gets them (viewport position and intensity, colour times scale), the culling
// range, the four-light limit, the materials the effect makes and lets go of, and the border quads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "game/effects/BasePostEffect.h"
#include "game/effects/FogOfWarEffect.h"
#include "game/effects/FogOfWarLightSource.h"
#include "support/FrameDriver.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::render::PixelRect;
using game::effects::FogOfWarEffect;
using game::effects::FogOfWarLightSource;

// The renderer is one of the loop's systems, so a single driver.Frame() updates the scene and
// draws it. Each test sets up lights first, runs a frame, and then reads the post draws the
// renderer recorded for the fog.
class FogOfWarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.loop().AddSystem(&renderer);
    cameraObject = driver.world().CreateGameObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::render::Camera>();
    fog = cameraObject->AddComponent<FogOfWarEffect>();
    // A camera at the origin looking along +z, sized as the renderer will size it.
    camera->pixelWidth = 540;
    camera->pixelHeight = 960;
  }
  // The renderer is declared after the driver and so is destroyed before it. Taking it out of the
  // loop here keeps the loop from holding a pointer to a dead system.
  void TearDown() override { driver.loop().RemoveSystem(&renderer); }

  // A light at viewport (x, y), `depth` in front of the camera.
  FogOfWarLightSource* Light(const std::string& name, float x, float y, float depth = 10.0f) {
    auto* object = driver.world().CreateGameObject(name);
    // Screen points are in pixels, so viewport (0.25, 0.75) becomes pixel (135, 720). Lights are
    // placed before the first frame is drawn, which is why SetUp gives the camera its pixel size
    // by hand.
    object->transform().SetPosition(camera->ScreenToWorldPoint({x * 540.0f, y * 960.0f, depth}));
    return object->AddComponent<FogOfWarLightSource>();
  }
  // Matches on the effect pointer, so draws by other effects on the camera are passed over. The
  // record is returned as a copy and stays valid after later frames.
  std::optional<engine::render::PostDrawRecord> Drawn() const {
    for (const auto& d : renderer.lastPostDraws()) {
      if (d.effect == fog) return d;
    }
    return std::nullopt;
  }
  std::vector<glm::vec4> DrawnArray(const char* name) const {
    auto d = Drawn();
    return d ? d->material.GetVectorArray(name) : std::vector<glm::vec4>{};
  }
  // Intensities (w of each position entry) the shader got, in entry order; empty when it did not draw.
  std::vector<float> DrawnIntensities() const {
    std::vector<float> w;
    for (const glm::vec4& p : DrawnArray("m_lightPositions")) w.push_back(p.w);
    return w;
  }
  // ASSERT_ macros need a void function, so the size is checked with EXPECT. The -1 for no draw
  // stays distinct from 0, which is what an unused slot holds.
  float FirstIntensity() const {
    std::vector<float> w = DrawnIntensities();
    EXPECT_EQ(w.size(), 4u);
    return w.empty() ? -1.0f : w[0];
  }

  // Must come before the renderer, whose initializer takes the driver's world.
  testing_support::FrameDriver driver;
  engine::render::HeadlessRenderer renderer{driver.world(), 540, 960};
  engine::scene::GameObject* cameraObject = nullptr;
  engine::render::Camera* camera = nullptr;
  FogOfWarEffect* fog = nullptr;
};

// Compares with a tolerance because a light's place goes from screen to world and back to viewport
// in floats. Unused slots never take that path and are compared exactly.
void ExpectNear(const glm::vec4& a, const glm::vec4& b, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-3f) << what << " [" << i << "]";
}

TEST_F(FogOfWarTest, LightsFillTheArraysInSceneOrderWithTheirViewportPlaceAndColour) {
  FogOfWarLightSource* torch = Light("Torch", 0.25f, 0.75f, 6.0f);
  torch->m_Intensity = 2.0f;
  torch->m_Color = {1.0f, 0.5f, 0.25f, 1.0f};
  torch->m_ColorScale = 0.5f;
  // Sets nothing but its place, so entry 1 shows the defaults: intensity 1 and white at full
  // scale.
  Light("Lamp", 0.9f, 0.1f, 20.0f);
  fog->m_MaxDistance = 0.3f;
  fog->m_Smoothness = 0.2f;
  driver.Frame();

  auto d = Drawn();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->shader, "FogOfWar");
  EXPECT_TRUE(d->whole);
  const auto positions = DrawnArray("m_lightPositions");
  const auto colors = DrawnArray("m_lightColors");
  ASSERT_EQ(positions.size(), 4u);
  ASSERT_EQ(colors.size(), 4u);
  ExpectNear(positions[0], {0.25f, 0.75f, 6.0f, 2.0f}, "torch position");
  // The scale applies to alpha too: (1, 0.5, 0.25, 1) × 0.5.
  ExpectNear(colors[0], {0.5f, 0.25f, 0.125f, 0.5f}, "torch colour times its scale");
  ExpectNear(positions[1], {0.9f, 0.1f, 20.0f, 1.0f}, "lamp position");
  ExpectNear(colors[1], {1.0f, 1.0f, 1.0f, 1.0f}, "lamp: white by default");
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(positions[i], glm::vec4(0.0f)) << i;
    EXPECT_EQ(colors[i], glm::vec4(0.0f)) << i;
  }
  // The fallback of -1 differs from the expected value, so a property that was not set fails the
  // check.
  EXPECT_FLOAT_EQ(d->material.GetFloat("_MaxDistance", -1.0f), 0.3f);
  EXPECT_FLOAT_EQ(d->material.GetFloat("_Smoothness", -1.0f), 0.2f);
  ASSERT_EQ(fog->createdMaterials().size(), 1u) << "its material comes from CreateMaterial";
  EXPECT_EQ(fog->createdMaterials()[0], fog->m_material);
  driver.Frame();
  EXPECT_EQ(fog->createdMaterials().size(), 1u) << "made once, not every frame";
}

TEST_F(FogOfWarTest, ALightCountsOnlyStrictlyInsideTheCullingRange) {
  // A light counts when both viewport coordinates lie strictly between -range and 1 + range. With
  // range 0.25 the limits are -0.25 and 1.25, so x = 1.24 counts and 1.26 does not. The samples
  // stay 0.01 or more off the limits to keep rounding out of the result, except in the last case,
  // where both limits are 0.5.
  struct Case {
    float range;
    float x, y;
    bool counts;
  } cases[] = {
      {0.25f, 0.5f, 0.5f, true},  {0.25f, -0.24f, 0.5f, true}, {0.25f, -0.26f, 0.5f, false},
      {0.25f, 1.24f, 0.5f, true}, {0.25f, 1.26f, 0.5f, false}, {0.25f, 0.5f, -0.26f, false},
      {0.25f, 0.5f, 1.24f, true}, {0.25f, 0.5f, 1.26f, false}, {0.0f, -0.01f, 0.5f, false},
      {0.0f, 0.01f, 0.99f, true}, {0.0f, 0.5f, 1.01f, false},  {0.5f, 1.45f, -0.45f, true},
      {-0.5f, 0.5f, 0.5f, false},  // the screen's centre lies exactly on both limits: not strictly inside
  };
  for (const Case& c : cases) {
    fog->m_CullingViewportRange = c.range;
    FogOfWarLightSource* light = Light("Light", c.x, c.y);
    driver.Frame();
    const std::string what =
        "range " + std::to_string(c.range) + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    EXPECT_EQ(FirstIntensity(), c.counts ? 1.0f : 0.0f) << what;
    // The light has to be gone before the next case, or it would still hold the first slot that
    // FirstIntensity reads.
    driver.world().Destroy(&light->gameObject());
    driver.Frame();
  }
}

TEST_F(FogOfWarTest, OnlyTheFirstFourLightsOnScreenCountAndAFifthIsLoggedOnce) {
  const char* names[] = {"A", "Offscreen", "B", "C", "D", "E"};
  float intensity = 1.0f;
  for (const char* name : names) {
    FogOfWarLightSource* light = Light(name, std::string(name) == "Offscreen" ? 3.0f : 0.5f, 0.5f);
    light->m_Intensity = intensity;
    // Intensity doubles as an identity: A is 1, Offscreen 2, B 3, C 4, D 5 and E 6. The drawn list
    // 1, 3, 4, 5 therefore shows that the off-screen light uses up no slot.
    intensity += 1.0f;
  }
  LogCapture log;
  driver.Frame();
  EXPECT_EQ(DrawnIntensities(), (std::vector<float>{1, 3, 4, 5})) << "A, B, C and D; E is left out";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "FogOfWarEffect: OnRenderImage: more than 4 lights on screen; E"));
  // Four frames in all have had five lights on screen by now, yet the count stays at one.
  driver.Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "said once, not every frame";
}

TEST_F(FogOfWarTest, TheArraysStartEmptyEveryFrame) {
  FogOfWarLightSource* light = Light("Torch", 0.5f, 0.5f);
  driver.Frame();
  EXPECT_EQ(FirstIntensity(), 1.0f);
  // Pixel 5000 of 540 is about 9.3 in viewport x, far outside the culling range. Values left from
  // the previous frame would show up in slot 0.
  light->transform().SetPosition(camera->ScreenToWorldPoint({5000.0f, 480.0f, 10.0f}));
  driver.Frame();
  EXPECT_EQ(DrawnArray("m_lightPositions"), std::vector<glm::vec4>(4, glm::vec4(0.0f)));
  EXPECT_EQ(DrawnArray("m_lightColors"), std::vector<glm::vec4>(4, glm::vec4(0.0f)));
  light->gameObject().SetActive(false);
  Light("Other", 0.5f, 0.5f)->m_Intensity = 7.0f;
  driver.Frame();
  EXPECT_EQ(DrawnIntensities(), (std::vector<float>{7, 0, 0, 0})) << "an inactive light is not in the scene's list";
}

TEST_F(FogOfWarTest, ColoursGoToTheShaderOnlyWhenItHasThem) {
  // Set before the first frame, since the effect makes its material once and keeps it.
  fog->m_shader = "Vignette";  // a post shader without light colours
  Light("Torch", 0.5f, 0.5f);
  driver.Frame();
  auto d = Drawn();
  ASSERT_TRUE(d);
  EXPECT_EQ(DrawnIntensities(), (std::vector<float>{1, 0, 0, 0}));
  EXPECT_FALSE(d->material.HasProperty("m_lightColors"));
}

TEST_F(FogOfWarTest, WithoutItsShaderThePictureGoesOnUnchanged) {
  fog->m_shader = "NoSuchShader";
  LogCapture log;
  driver.Frame();
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "BasePostEffect: CreateMaterial: MainCamera: no shader named 'NoSuchShader'"));
  EXPECT_TRUE(fog->createdMaterials().empty());
  auto d = Drawn();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->shader, "Copy");
  // One pass still runs: the effect falls back to a plain copy, so the picture reaches the window.
  EXPECT_EQ(renderer.lastStats().postPasses, 1);
}

TEST_F(FogOfWarTest, MadeMaterialsAreLetGoOfWhenAskedAndWhenTheEffectGoes) {
  // A weak_ptr does not keep the material alive, and the returned pointer is dropped at the end of
  // this statement. From here on the material lives just as long as the effect holds it.
  std::weak_ptr<engine::render::Material> extra = fog->CreateMaterial("Copy", nullptr);
  EXPECT_FALSE(extra.expired()) << "the effect holds what it made";
  EXPECT_EQ(extra.lock()->shader, "Copy");
  fog->RemoveCreatedMaterials();
  EXPECT_TRUE(extra.expired());

  driver.Frame();
  std::weak_ptr<engine::render::Material> own = fog->m_material;
  ASSERT_FALSE(own.expired());
  driver.world().Destroy(fog);
  // The destruction is carried out by the time this frame ends, so expiry is checked after it.
  driver.Frame();
  EXPECT_TRUE(own.expired()) << "destroyed with the effect";
}

// An effect that copies the picture with a border drawn over it.
class BorderEffect final : public game::effects::BasePostEffect {
 public:
  engine::render::Material material;
  void OnRenderImage(engine::render::PostPass& pass) override {
    // The copy comes first because the border is drawn over it; this makes it draws[0] in the test
    // below.
    pass.Blit(material);
    DrawBorder(pass, material);
  }
};

TEST_F(FogOfWarTest, ABorderIsFourOnePixelQuadsAlongTheEdges) {
  // With the fog off, the recorded draws are the border effect's alone: one copy and four edges.
  fog->SetEnabled(false);
  auto* border = cameraObject->AddComponent<BorderEffect>();
  border->material.shader = "Vignette";
  border->material.SetFloat("_Falloff", 0.75f);
  renderer.SetScreenSize(320, 200);
  driver.Frame();
  const auto& draws = renderer.lastPostDraws();
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_TRUE(draws[0].whole);
  // Each rect is x, y, width, height. On a 320 by 200 screen the last column is 319 and the last
  // row 199. The quads run the full length of their edges, so they overlap at the corners.
  const PixelRect edges[] = {{0, 0, 1, 200}, {319, 0, 1, 200}, {0, 199, 320, 1}, {0, 0, 320, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(draws[i + 1].rect, edges[i]) << i;
    EXPECT_FALSE(draws[i + 1].whole) << i;
    EXPECT_EQ(draws[i + 1].pass, 0) << i;
    EXPECT_EQ(draws[i + 1].shader, "Vignette") << i;
    EXPECT_FLOAT_EQ(draws[i + 1].material.GetFloat("_Falloff"), 0.75f) << i;
  }
}

}  // namespace
