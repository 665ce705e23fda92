// The time-scale manager on the virtual clock: curves in real time, the threshold cap, held slow
// motions, restarts, pausing and focus, and the physics step kept in proportion.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/TimeScaleManager.h"
#include "support/FrameDriver.h"

namespace {

using engine::anim::AnimationCurve;
using engine::anim::Keyframe;
using engine::time::Time;
using game::core::TimerState;
using game::flow::SlowMotionConfig;
using game::flow::TimeScaleManager;

// The tests measure the manager's physics step against this value. In slow motion the step shrinks
// with the time scale, for example 0.25 * 0.02 = 0.005, while a paused game or one at scale 0 goes
// back to the full 0.02. The fixture sets it before the manager's object becomes active.
constexpr float kStep = 0.02f;  // the physics step when the manager wakes

// Counts physics steps.
class StepCounter : public engine::scene::Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class TimeScaleManagerTest : public ::testing::Test {
 protected:
  TimeScaleManagerTest() {
    config.duration = 1.0f;
    config.smallerTimeScaleThreshold = 0.5f;
    config.defaultSlowMotion = AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    Time::SetFixedDeltaTime(kStep);
    engine::scene::GameObject* object = driver.world().CreateGameObject("TimeScaleManager");
    // Kept inactive until the config is set, so the manager never runs without one.
    object->SetActive(false);
    manager = object->AddComponent<TimeScaleManager>();
    manager->SetSlowMotionConfig(&config);
    object->SetActive(true);
  }

  // The time scale the manager set in each of the next `frames` frames.
  std::vector<float> Scales(int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
      driver.Frame();
      scales.push_back(Time::timeScale());
    }
    return scales;
  }
  // Real seconds until the slow motion is over (frames at 60 per second).
  double SecondsUntilIdle(double limit = 10.0) {
    // Counts frames instead of reading the clock. The limit ends the loop for a slow motion that
    // is held and would never finish by itself; the result is then about 10 and fails the caller's
    // check.
    double seconds = 0.0;
    while (manager->IsSlowMotionEnabled() && seconds < limit) {
      driver.Frame();
      seconds += 1.0 / 60.0;
    }
    return seconds;
  }

  // The manager is given this object's address, so it is declared before the driver and therefore
  // destroyed after the driver and its world.
  SlowMotionConfig config;
  testing_support::FrameDriver driver;
  TimeScaleManager* manager = nullptr;
};

TEST_F(TimeScaleManagerTest, TimedSlowMotionPlaysItsCurveOverRealSecondsThenGoesIdle) {
  manager->StartDefaultSlowMotion(true, 2.0f);
  driver.Frame();
  EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-4f) << "starts at the curve's first value";

  const double gameTimeBefore = Time::time();
  // One of two real seconds is half the curve: 0.2 + 0.8 * 0.5 = 0.6. The scale averages about 0.4
  // on the way there, so game time moves on by roughly 0.4 s, under the 0.5 allowed below.
  driver.RunFor(1.0);
  EXPECT_NEAR(Time::timeScale(), 0.6f, 0.01f) << "half way through 2 real seconds";
  EXPECT_LT(Time::time() - gameTimeBefore, 0.5) << "game time ran slower than real time";

  float previous = 0.0f;
  while (manager->IsSlowMotionEnabled()) {
    driver.Frame();
    EXPECT_GE(Time::timeScale() + 1e-5f, previous) << "the curve only rises";
    previous = Time::timeScale();
  }
  // The clock reading serves as the elapsed time because the slow motion starts at the very
  // beginning of the test. The extra 1/60 is one frame, and the tolerance is two.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0 + 1.0 / 60.0, 2.0 / 60.0) << "lasts 2 s of the user's time";
  driver.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(manager->SlowMotionState(), TimerState::Disabled);
  EXPECT_FALSE(manager->IsSlowMotionEnabled());
}

TEST_F(TimeScaleManagerTest, CurveCannotSpeedTheGameUpBeforeTheThreshold) {
  manager->StartSlowMotion(AnimationCurve::Constant(0.0f, 1.0f, 1.5f), true, 1.0f);
  // With a duration of 1 s and a threshold of 0.5, 0.45 s is still under the cap. The next 0.2 s
  // lead to 0.65, past it, where the curve's 1.5 comes through.
  driver.RunFor(0.45);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "capped at 1 before half way";
  driver.RunFor(0.2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f) << "the curve's own value after it";
}

TEST_F(TimeScaleManagerTest, CurvesBelowZeroNeverDriveTheTimeScaleNegative) {
  // Authoring slips: a dip below 0 while timed, and a held curve whose lowest key is negative.
  const AnimationCurve dipping(
      {Keyframe{0.0f, -0.5f, 0.0f, 0.0f}, Keyframe{0.5f, -1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
  // Both modes run on the same manager, so the second pass also relies on the first having brought
  // the game back to normal.
  for (bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed" : "held");
    manager->StartSlowMotion(dipping, timed, 1.0f);
    double gameTime = Time::time();
    // Forty frames are about 0.67 s of the one-second curve. It is then still climbing from -1 at
    // 0.5 and does not pass zero until about 0.75, which is why the scale is exactly 0 after the
    // loop even when timed.
    for (float scale : Scales(40)) {
      EXPECT_GE(scale, 0.0f);
      EXPECT_GE(Time::time(), gameTime) << "game time never runs backwards";
      gameTime = Time::time();
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kStep) << "a standing game keeps the default physics step";
    // Releases the held curve so that it can play out; for the timed one it has no effect. The
    // wait that follows is only there to reach the end, so its result is not used.
    manager->StopSlowMotion();
    SecondsUntilIdle();
    driver.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the game recovers once the curve is over";
  }
}

TEST_F(TimeScaleManagerTest, PhysicsStepsPerRealSecondStayTheSameInSlowMotion) {
  auto* counter = driver.world().CreateGameObject("Counter")->AddComponent<StepCounter>();
  driver.RunFor(1.0);
  const int normalSteps = counter->steps;

  manager->StartSlowMotion(AnimationCurve::Constant(0.0f, 1.0f, 0.25f), false, 0.0f);  // held at 0.25
  driver.Frames(2);  // the step left over from normal speed is used up
  // A quarter of the speed with a quarter of the step: 0.25 s of game time per real second in
  // steps of 0.005 s gives 50 steps, the same as 1 s in steps of 0.02 s.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.25f * kStep);
  counter->steps = 0;
  driver.RunFor(1.0);
  EXPECT_NEAR(counter->steps, normalSteps, 1);
  EXPECT_NEAR(normalSteps, 50, 1);

  manager->PauseGame();
  // Lets the pause take hold before the counter is cleared, so a step from the changeover is not
  // counted.
  driver.Frame();
  counter->steps = 0;
  driver.RunFor(0.5);
  EXPECT_EQ(counter->steps, 0) << "no physics while paused";
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kStep);
}

TEST_F(TimeScaleManagerTest, HeldSlowMotionStaysAtTheLowestKeyUntilReleasedThenPlaysTheWholeCurve) {
  // The lowest key is the middle one, so holding at 0.1 cannot be confused with holding at the
  // first key (0.3) or the last (1).
  const AnimationCurve tutorial(
      {Keyframe{0.0f, 0.3f, 0.0f, 0.0f}, Keyframe{0.5f, 0.1f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
  manager->StartSlowMotion(tutorial, false, 0.0f);
  // Asserts rather than expects, so a wrong hold stops at the first bad frame instead of reporting
  // 300 failures.
  for (float scale : Scales(300)) ASSERT_FLOAT_EQ(scale, 0.1f) << "held for 5 s at the lowest key";
  EXPECT_EQ(manager->SlowMotionState(), TimerState::Paused);
  EXPECT_TRUE(manager->IsSlowMotionEnabled());

  manager->StopSlowMotion();
  driver.Frame();
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-4f) << "released: plays from the curve's start";
  EXPECT_NEAR(SecondsUntilIdle(), config.duration, 2.0 / 60.0) << "over the configured duration";
}

TEST_F(TimeScaleManagerTest, HeldCurveAboveOneHoldsAtNormalSpeed) {
  // The lowest key is 1.2, above normal speed, so the held scale is brought down to 1.
  manager->StartSlowMotion(AnimationCurve::Linear(0.0f, 1.2f, 1.0f, 2.0f), false, 0.0f);
  for (float scale : Scales(10)) EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(TimeScaleManagerTest, ASecondStartRestartsTheCurveFromItsBeginning) {
  manager->StartDefaultSlowMotion(true, 1.0f);
  driver.RunFor(0.6);
  // Makes sure the first run had moved on, to about 0.2 + 0.8 * 0.6 = 0.68. Otherwise finding 0.2
  // after the second start would prove nothing about a restart.
  ASSERT_GT(Time::timeScale(), 0.6f);
  manager->StartDefaultSlowMotion(true, 1.0f);  // a second kill
  driver.Frame();
  EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-4f);
  EXPECT_NEAR(SecondsUntilIdle(), 1.0, 2.0 / 60.0) << "the full duration again from the restart";
}

TEST_F(TimeScaleManagerTest, StopDuringATimedSlowMotionChangesNothing) {
  manager->StartDefaultSlowMotion(true, 1.0f);
  // Seventy frames are about 1.17 s, enough for the whole one-second curve and a few idle frames
  // after it.
  const std::vector<float> untouched = Scales(70);

  manager->StartDefaultSlowMotion(true, 1.0f);
  std::vector<float> stopped;
  for (int i = 0; i < 70; ++i) {
    // Called before every frame, also once the curve is over, so neither a running nor a finished
    // timed slow motion may react. The two recordings are compared for exact equality.
    manager->StopSlowMotion();
    driver.Frame();
    stopped.push_back(Time::timeScale());
  }
  EXPECT_EQ(stopped, untouched);
}

struct DurationCase {
  const char* name;
  bool shouldUseTimer;
  // Used only when the slow motion is timed and the value is above zero. Zero, a negative value or
  // a held start falls back to the configured duration.
  float timerDuration;
  double expectedSeconds;  // real seconds from start (or release) until idle
};

class TimeScaleManagerDurationTest : public TimeScaleManagerTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(TimeScaleManagerDurationTest, CallersDurationOrTheConfiguredOne) {
  const DurationCase& c = GetParam();
  // Changed after the manager was given the config, so the manager must read the duration through
  // its pointer when it needs it.
  config.duration = 0.5f;
  manager->StartDefaultSlowMotion(c.shouldUseTimer, c.timerDuration);
  if (!c.shouldUseTimer) {
    // The hold lasts twice the configured 0.5 s, so a timer running during the hold would already
    // have ended it.
    driver.RunFor(1.0);
    ASSERT_TRUE(manager->IsSlowMotionEnabled()) << "held until released";
    manager->StopSlowMotion();
  }
  EXPECT_NEAR(SecondsUntilIdle(), c.expectedSeconds, 2.0 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(TimeScaleDurations, TimeScaleManagerDurationTest,
                         ::testing::Values(DurationCase{"Own", true, 1.5f, 1.5},
                                           DurationCase{"ZeroUsesConfig", true, 0.0f, 0.5},
                                           DurationCase{"NegativeUsesConfig", true, -2.0f, 0.5},
                                           DurationCase{"HeldIgnoresItsOwn", false, 3.0f, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeScaleManagerTest, LosingFocusDropsTheSlowMotionForGood) {
  manager->StartDefaultSlowMotion(true, 2.0f);
  // A quarter of the way through, leaving 1.5 s of curve that could wrongly come back later.
  driver.RunFor(0.5);
  driver.world().NotifyApplicationFocus(false);
  for (float scale : Scales(30)) EXPECT_FLOAT_EQ(scale, 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kStep);
  EXPECT_FALSE(manager->IsSlowMotionEnabled());

  driver.world().NotifyApplicationFocus(true);
  // 150 frames are 2.5 s, longer than the 1.5 s that were left, so a slow motion that resumed at
  // any point of its remainder would show up.
  for (float scale : Scales(150)) EXPECT_FLOAT_EQ(scale, 1.0f) << "does not resume";
}

TEST_F(TimeScaleManagerTest, PausedGameStandsStillWithTheDefaultPhysicsStep) {
  manager->StartSlowMotion(AnimationCurve::Constant(0.0f, 1.0f, 0.3f), false, 0.0f);
  driver.Frames(5);
  manager->PauseGame();
  manager->PauseGame();  // a second pause changes nothing
  // One frame passes before game time is noted, so the comparison covers only the time spent fully
  // paused.
  driver.Frame();
  const double gameTime = Time::time();
  driver.RunFor(1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kStep);
  EXPECT_DOUBLE_EQ(Time::time(), gameTime);
  EXPECT_TRUE(manager->IsGamePaused());

  manager->UnpauseGame();
  // Checked without running a frame: unpausing has to set the scale itself and not leave it to the
  // next update.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  manager->StopSlowMotion();  // the held slow motion was dropped by the pause; nothing to release
  for (float scale : Scales(10)) EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(TimeScaleManagerTest, EmptyCurveIsIgnored) {
  // Must exist before the call, since the warning is logged while the empty curve is being
  // refused.
  engine::core::LogCapture log;
  manager->StartSlowMotion(AnimationCurve(), true, 1.0f);
  driver.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(manager->IsSlowMotionEnabled());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "TimeScaleManager: StartSlowMotion"));
}

TEST_F(TimeScaleManagerTest, OnlyOneManagerAndItLeavesTheGameAtNormalSpeed) {
  engine::scene::GameObject* second = driver.world().CreateGameObject("Second");
  // This object is active from the start and a manager already exists, so the newcomer has to give
  // way while the first stays the instance.
  second->AddComponent<TimeScaleManager>()->SetSlowMotionConfig(&config);
  driver.Frame();
  EXPECT_EQ(TimeScaleManager::Instance(), manager);
  EXPECT_EQ(driver.world().Find("Second"), nullptr) << "the late one removes its object";

  manager->StartSlowMotion(AnimationCurve::Constant(0.0f, 1.0f, 0.25f), false, 0.0f);
  driver.Frame();
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.25f);
  // Time scale and physics step are global and outlive the manager, so a manager destroyed in the
  // middle of a hold has to put both back itself.
  driver.world().Destroy(&manager->gameObject());
  driver.Frame();
  EXPECT_EQ(TimeScaleManager::Instance(), nullptr);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kStep);
}

}  // namespace
