// Timers: strictly-greater elapse rule, progress, pause rules, and the clocks they read.
#include <gtest/gtest.h>

#include "game/core/Timer.h"
#include "support/FrameDriver.h"

namespace {

using game::core::Timer;
using game::core::TimerState;

// One row gives the duration, the step added on each update and the number of updates after which
// the timer first reports elapsed. For {0.5, 0.2, 3} the time spent runs 0.2, 0.4, 0.6, and only
// the third value is above 0.5.
struct StepCase {
  float duration;
  float step;
  int elapsesOnStep;  // 1-based
};

class TimerStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimerStepTest, ElapsesOnlyOnceTheTimeSpentExceedsTheDuration) {
  Timer timer;
  timer.Start(GetParam().duration);
  int step = 0;
  // The limit of 100 steps turns a timer that never elapses into a failed comparison below instead
  // of an endless loop, so expected counts must stay under it.
  while (!timer.Elapsed() && step < 100) {
    timer.UpdateBy(GetParam().step);
    ++step;
  }
  EXPECT_EQ(step, GetParam().elapsesOnStep);
}

INSTANTIATE_TEST_SUITE_P(Durations, TimerStepTest,
                         ::testing::Values(StepCase{1.0f, 0.25f, 5},  // 1.0 is not above 1.0
                                           StepCase{0.0f, 0.01f, 1}, StepCase{0.5f, 0.2f, 3}));

TEST(Timer, ZeroDurationDoesNotElapseOnAZeroDelta) {
  Timer timer;
  timer.Start(0.0f);
  timer.UpdateBy(0.0f);
  EXPECT_FALSE(timer.Elapsed());
  timer.UpdateBy(0.001f);
  EXPECT_TRUE(timer.Elapsed());
}

TEST(Timer, ProgressAndTimeLeft) {
  Timer timer;
  // A timer that was never started counts as complete, and so does a stopped one at the end of
  // this test.
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);  // disabled
  timer.Start(2.0f);
  timer.UpdateBy(0.5f);
  EXPECT_FLOAT_EQ(timer.Progress(), 0.25f);
  EXPECT_FLOAT_EQ(timer.TimeLeft(), 1.5f);
  // The total is now 3.0 against a duration of 2.0, so both getters have to clamp: progress at 1
  // and time left at 0.
  timer.UpdateBy(2.5f);
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
  EXPECT_FLOAT_EQ(timer.TimeLeft(), 0.0f);
  timer.Stop();
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
}

TEST(Timer, PauseAndUnpauseOnlyActFromTheRightStates) {
  Timer timer;
  timer.Pause();
  EXPECT_EQ(timer.State(), TimerState::Disabled);
  timer.Start(1.0f);
  timer.Unpause();
  EXPECT_EQ(timer.State(), TimerState::Running);
  timer.Pause();
  timer.UpdateBy(5.0f);  // a paused timer does not move
  EXPECT_EQ(timer.State(), TimerState::Paused);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.0f);
  timer.Unpause();
  timer.UpdateBy(1.5f);
  EXPECT_TRUE(timer.Elapsed());
  timer.Pause();  // elapsed timers can be paused too
  EXPECT_EQ(timer.State(), TimerState::Paused);
}

TEST(Timer, AddTimeLengthensARunningCountdown) {
  Timer timer;
  timer.Start(1.0f);
  timer.UpdateBy(0.9f);
  timer.AddTime(1.0f);
  // 1.8 is spent by now, which would have passed the original second but not the extended two. The
  // next 0.3 brings it to 2.1.
  timer.UpdateBy(0.9f);
  EXPECT_FALSE(timer.Elapsed());
  EXPECT_FLOAT_EQ(timer.Duration(), 2.0f);
  timer.UpdateBy(0.3f);
  EXPECT_TRUE(timer.Elapsed());
}

TEST(Timer, RestartBeginsFromZeroAndNegativeDurationsCountAsZero) {
  Timer timer;
  timer.Start(1.0f);
  timer.UpdateBy(0.8f);
  timer.Start(1.0f);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.0f);
  timer.Start(-3.0f);
  EXPECT_FLOAT_EQ(timer.Duration(), 0.0f);
}

TEST(Timer, ScaledAndUnscaledUpdatesReadTheRightClock) {
  testing_support::FrameDriver driver(0.1);
  engine::time::Time::SetTimeScale(0.25f);
  Timer scaled, unscaled, real;
  scaled.Start(1.0f);
  unscaled.Start(1.0f);
  real.Start(1.0f, true);
  // Eleven frames of 0.1 are needed because ten would only reach the duration, not exceed it. The
  // scaled timer gets a quarter of that, about 0.275.
  for (int i = 0; i < 11; ++i) {
    driver.Frame();
    scaled.UpdateScaled();
    unscaled.UpdateUnscaled();
    real.UpdateRealTime();
  }
  EXPECT_TRUE(unscaled.Elapsed());
  EXPECT_TRUE(real.Elapsed());
  EXPECT_FALSE(scaled.Elapsed());
  EXPECT_NEAR(scaled.TimeSpent(), 1.1f * 0.25f, 1e-4f);
  // The time scale is static and outlives this test, so it has to be put back for the tests that
  // run later.
  engine::time::Time::SetTimeScale(1.0f);
}

TEST(Timer, ClampedUnscaledUpdateLimitsALongFrame) {
  testing_support::FrameDriver driver(0.3);
  Timer timer;
  timer.Start(1.0f);
  driver.Frame();
  timer.UpdateUnscaledClamped(0.05f);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.05f);
}

}  // namespace
