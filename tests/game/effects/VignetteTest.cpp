// The screen vignette on a camera, drawn by the headless renderer: off until played, each look's rise,
// fall or hold on game time with the values that reach the shader, a look played over another, and a
// type outside the three.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/time/Time.h"
#include "game/effects/Vignette.h"
#include "support/FrameDriver.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::data::VignetteConfig;
using game::effects::Vignette;
using game::effects::VignetteEffectType;

// 20 frames a second and durations that fall between frames, so no sample sits on a boundary.
constexpr double kFrame = 0.05;
const VignetteConfig kDamage{{1.0f, 0.0f, 0.0f, 1.0f}, 0.47f, 1.0f, true};
const VignetteConfig kFlash{{1.0f, 1.0f, 1.0f, 0.5f}, 0.47f, 0.6f, false};
const VignetteConfig kDeath{{0.2f, 0.0f, 0.4f, 1.0f}, 0.87f, 0.8f, true};

class VignetteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::time::Time::SetTimeScale(1.0f);
    driver.loop().AddSystem(&renderer);
    engine::scene::GameObject* object = driver.world().CreateGameObject("MainCamera");
    object->SetTag("MainCamera");
    object->AddComponent<engine::render::Camera>();
    vignette = object->AddComponent<Vignette>();
    vignette->Init(kDamage, kFlash, kDeath);
    driver.Frame();  // a frame has passed before anything plays, as in the game
  }
  void TearDown() override {
    driver.loop().RemoveSystem(&renderer);
    engine::time::Time::SetTimeScale(1.0f);
  }
  // The vignette's draw in the last frame, if it drew.
  std::optional<engine::render::PostDrawRecord> Drawn() const {
    for (const auto& d : renderer.lastPostDraws()) {
      if (d.effect == vignette) return d;
    }
    return std::nullopt;
  }
  // The strength the shader got in the last frame; -1 when the vignette did not draw.
  float DrawnFalloff() const {
    auto d = Drawn();
    return d ? d->material.GetFloat("_Falloff", -2.0f) : -1.0f;
  }

  testing_support::FrameDriver driver{kFrame};
  engine::render::HeadlessRenderer renderer{driver.world(), 540, 960};
  Vignette* vignette = nullptr;
};

TEST_F(VignetteTest, IsOffAndDrawsNothingUntilALookPlays) {
  EXPECT_FALSE(vignette->enabled()) << "it switches itself off when made";
  driver.Frames(3);
  EXPECT_FALSE(Drawn());
  EXPECT_EQ(renderer.lastStats().postPasses, 0) << "the scene goes straight to the window";
  EXPECT_EQ(vignette->material(), nullptr) << "the material is made on the first drawn frame";
}

struct LookCase {
  const char* name;
  VignetteEffectType type;
  glm::vec4 color;
  // Frames after the play and the strength drawn then (-1: not drawn, the vignette is off).
  std::vector<std::pair<int, float>> samples;
};

class VignetteLookTest : public VignetteTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(VignetteLookTest, RisesThenFallsOrHoldsWithTheLooksValues) {
  const LookCase& c = GetParam();
  vignette->PlayEffect(c.type);
  EXPECT_TRUE(vignette->enabled());
  int frame = 0;
  for (const auto& [at, falloff] : c.samples) {
    driver.Frames(at - frame);
    frame = at;
    EXPECT_NEAR(DrawnFalloff(), falloff, 1e-4f) << "frame " << at;
    EXPECT_NEAR(vignette->falloff(), falloff < 0.0f ? 0.0f : falloff, 1e-4f) << "frame " << at;
    EXPECT_EQ(vignette->enabled(), falloff >= 0.0f) << "frame " << at;
    if (auto d = Drawn()) {
      EXPECT_EQ(d->shader, "Vignette");
      EXPECT_EQ(d->pass, 0);
      EXPECT_TRUE(d->whole);
      EXPECT_EQ(d->material.GetColor("_Color"), c.color) << "frame " << at;
      EXPECT_EQ(glm::vec3(d->material.GetVector("_Aspect")), glm::vec3(540.0f / 960.0f, 1, 0));
    }
  }
}

// Strength at t = frames × 0.05 s: amount × t / half while rising; amount × (1 − (t − half) / half)
// while falling; a look that stays holds its value from the last rising frame.
INSTANTIATE_TEST_SUITE_P(
    Looks, VignetteLookTest,
    ::testing::Values(
        // half 0.235: rising up to t = 0.2, ends at t = 0.5 and stays at 0.2 / 0.235.
        LookCase{"Damage",
                 VignetteEffectType::Damage,
                 kDamage.color,
                 {{1, 0.2128f}, {2, 0.4255f}, {4, 0.8511f}, {6, 0.8511f}, {10, 0.8511f}, {40, 0.8511f}}},
        // amount 0.6, falls after t = 0.235, off at t = 0.5.
        LookCase{"Flash",
                 VignetteEffectType::Flash,
                 kFlash.color,
                 {{2, 0.2553f}, {4, 0.5106f}, {5, 0.5617f}, {7, 0.3064f}, {9, 0.0511f}, {10, -1.0f}, {20, -1.0f}}},
        // half 0.435, amount 0.8: rising up to t = 0.4, then held at 0.8 × 0.4 / 0.435.
        LookCase{"Death",
                 VignetteEffectType::Death,
                 kDeath.color,
                 {{4, 0.3678f}, {8, 0.7356f}, {12, 0.7356f}, {30, 0.7356f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VignetteTest, SlowMotionSlowsTheLook) {
  engine::time::Time::SetTimeScale(0.5f);
  driver.Frame();  // the slowed frame time is what the look starts with
  vignette->PlayEffect(VignetteEffectType::Flash);
  driver.Frames(4);  // 0.1 s of game time
  EXPECT_NEAR(DrawnFalloff(), 0.2553f, 1e-4f) << "half as far as at full speed";
  driver.Frames(14);  // 0.45 s of game time: falling
  EXPECT_NEAR(DrawnFalloff(), 0.0511f, 1e-4f);
  driver.Frames(2);
  EXPECT_FALSE(vignette->enabled());
}

TEST_F(VignetteTest, ALookPlayedAgainWhileItRunsStartsASecondSequenceThatWritesLast) {
  vignette->PlayEffect(VignetteEffectType::Flash);
  driver.Frames(3);
  EXPECT_NEAR(DrawnFalloff(), 0.3830f, 1e-4f);
  vignette->PlayEffect(VignetteEffectType::Flash);
  driver.Frame();  // the first is at t = 0.2, the second at t = 0.05 and writes after it
  EXPECT_NEAR(DrawnFalloff(), 0.1277f, 1e-4f);
  driver.Frames(3);  // the first falls at t = 0.35, the second rises at t = 0.2
  EXPECT_NEAR(DrawnFalloff(), 0.5106f, 1e-4f);
  driver.Frames(3);  // the first ends at t = 0.5 and switches the vignette off for both
  EXPECT_FALSE(vignette->enabled());
  EXPECT_FALSE(Drawn());
  vignette->PlayEffect(VignetteEffectType::Damage);  // it plays again once off
  driver.Frame();
  EXPECT_NEAR(DrawnFalloff(), 0.2128f, 1e-4f);
  EXPECT_EQ(Drawn()->material.GetColor("_Color"), kDamage.color);
}

TEST_F(VignetteTest, ALookOverAStayingLookRisesAgainFromNothing) {
  vignette->PlayEffect(VignetteEffectType::Damage);
  driver.Frames(12);
  EXPECT_NEAR(DrawnFalloff(), 0.8511f, 1e-4f);
  vignette->PlayEffect(VignetteEffectType::Flash);
  driver.Frame();
  EXPECT_NEAR(DrawnFalloff(), 0.1277f, 1e-4f) << "the new look writes from its start";
  EXPECT_EQ(Drawn()->material.GetColor("_Color"), kFlash.color);
}

TEST_F(VignetteTest, ATypeOutsideTheThreeIsLoggedAndChangesNothing) {
  LogCapture log;
  vignette->PlayEffect(static_cast<VignetteEffectType>(3));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Vignette: PlayEffect: type 3"));
  EXPECT_FALSE(vignette->enabled());
  driver.Frame();
  EXPECT_FALSE(Drawn());
}

TEST_F(VignetteTest, ALookOnAnInactiveCameraIsLoggedAndDoesNotPlay) {
  vignette->gameObject().SetActive(false);
  LogCapture log;
  vignette->PlayEffect(VignetteEffectType::Damage);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Vignette: PlayEffect: MainCamera is inactive"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(VignetteTest, AnotherShaderIsUsedForTheMaterial) {
  engine::content::ContentErrors errors;
  engine::content::JsonReader::ReadRecord(engine::content::Json::parse(R"({"_shader": "Copy", "order": 2})"),
                                          "test.json", "", *vignette, errors);
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(vignette->order, 2);
  vignette->PlayEffect(VignetteEffectType::Death);
  driver.Frame();
  ASSERT_TRUE(Drawn());
  EXPECT_EQ(Drawn()->shader, "Copy");
  EXPECT_EQ(vignette->material()->shader, "Copy");
}

}  // namespace
