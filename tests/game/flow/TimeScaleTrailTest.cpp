// Sword trails keep their real length through slow motion and vanish while the game stands still.
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/TimeScaleManager.h"
#include "game/flow/TrailRendererIgnoreTimeScale.h"
#include "support/FrameDriver.h"

namespace {

using engine::anim::AnimationCurve;
using engine::render::TrailRenderer;
using game::flow::TimeScaleManager;
using game::flow::TrailRendererIgnoreTimeScale;

// Pairs a trail with the component that rescales its length, and lets a real manager drive the
// time scale. The trail's length is counted in game seconds, so keeping 0.4 real seconds means
// multiplying by the scale: 0.4 * 0.25 = 0.1.
class TimeScaleTrailTest : public ::testing::Test {
 protected:
  TimeScaleTrailTest() {
    manager = driver.world().CreateGameObject("TimeScaleManager")->AddComponent<TimeScaleManager>();
    sword = driver.world().CreateGameObject("Sword");
    trail = sword->AddComponent<TrailRenderer>();
    // Set before the keeper is added, so whenever the keeper first reads the length it finds 0.4,
    // the value OriginalTime() reports later.
    trail->time = 0.4f;
    keeper = sword->AddComponent<TrailRendererIgnoreTimeScale>();
  }
  // Holds the game at `scale` and lets a few frames pass.
  void HoldAt(float scale) {
    // Held, not timed, so the scale stays put however many frames a test runs; the duration of 0
    // plays no part.
    manager->StartSlowMotion(AnimationCurve::Constant(0.0f, 1.0f, scale), false, 0.0f);
    driver.Frames(3);
  }

  testing_support::FrameDriver driver;
  TimeScaleManager* manager = nullptr;
  engine::scene::GameObject* sword = nullptr;
  TrailRenderer* trail = nullptr;
  TrailRendererIgnoreTimeScale* keeper = nullptr;
};

TEST_F(TimeScaleTrailTest, TrailLengthFollowsTheTimeScale) {
  HoldAt(0.25f);
  EXPECT_FLOAT_EQ(trail->time, 0.1f) << "0.1 s of game time is 0.4 s of real time at a quarter speed";
  EXPECT_FLOAT_EQ(keeper->OriginalTime(), 0.4f);

  manager->PauseGame();
  driver.Frames(2);
  EXPECT_FLOAT_EQ(trail->time, 0.0f) << "no trail while the game stands still";

  manager->UnpauseGame();
  driver.Frames(2);
  EXPECT_FLOAT_EQ(trail->time, 0.4f);
}

TEST_F(TimeScaleTrailTest, TrailSpansTheSameRealTimeInSlowMotion) {
  // The sword moves in real time; count how many frames' worth of points the trail keeps.
  auto pointsKept = [&](float scale) {
    HoldAt(scale);
    // Drops the points left from the previous scale, so each run counts only its own.
    trail->Clear();
    // 120 frames are 2 s, well beyond the 0.4 s trail, so the count has settled at around 24
    // points. An uncorrected trail at scale 0.2 would last 0.4 / 0.2 = 2 s and keep about 120.
    for (int i = 0; i < 120; ++i) {
      sword->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
      driver.Frame();
    }
    return trail->points().size();
  };
  const size_t normal = pointsKept(1.0f);
  EXPECT_NEAR(static_cast<double>(pointsKept(0.2f)), static_cast<double>(normal), 2.0);
}

TEST_F(TimeScaleTrailTest, TrailOnUnscaledTimeIsLeftAlone) {
  trail->useUnscaledTime = true;
  HoldAt(0.25f);
  EXPECT_FLOAT_EQ(trail->time, 0.4f) << "already real length; scaling it would shorten it";
}

TEST_F(TimeScaleTrailTest, RemovingTheKeeperRestoresTheAuthoredLength) {
  HoldAt(0.5f);
  ASSERT_FLOAT_EQ(trail->time, 0.2f);
  // Removes only the component; the sword and its trail stay. The hold at 0.5 is still on, so the
  // 0.4 checked below comes from the removal and not from a change of scale.
  driver.world().Destroy(keeper);
  driver.Frame();
  EXPECT_FLOAT_EQ(trail->time, 0.4f);
}

}  // namespace
