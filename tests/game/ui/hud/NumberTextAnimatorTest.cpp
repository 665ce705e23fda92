// The number that counters run: resets, new targets, the run's time on unscaled frames capped at
// about 1/60 s each, integer rounding and the text it writes.
#include <gtest/gtest.h>

#include "game/ui/currency/UINumberTextAnimator.h"
#include "support/FrameDriver.h"

namespace {

using game::ui::currency::UINumberTextAnimator;

class NumberTextAnimatorTest : public ::testing::Test {
 protected:
  // One frame of `seconds`, then one Advance, as an owner does.
  void Step(UINumberTextAnimator& animator, double seconds, int frames = 1) {
    driver.SetFrameSeconds(seconds);
    for (int i = 0; i < frames; ++i) {
      driver.Frame();
      animator.Advance();
    }
  }
  testing_support::FrameDriver driver;
};

TEST_F(NumberTextAnimatorTest, AResetValueIsShownAndDoneAtOnce) {
  UINumberTextAnimator animator(7.0, true, 1.0f, 0.001f);
  EXPECT_TRUE(animator.IsDone());
  EXPECT_FLOAT_EQ(animator.Progress(), 1.0f);
  EXPECT_EQ(animator.Text(), "7");
  // A target equal at float precision changes nothing: no run starts.
  animator.SetTargetValue(7.0000001);
  EXPECT_DOUBLE_EQ(animator.TargetValue(), 7.0);
  EXPECT_FLOAT_EQ(animator.Progress(), 1.0f);
  Step(animator, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(animator.CurrentValue(), 7.0);
  // A plain animator runs nothing either.
  UINumberTextAnimator plain;
  EXPECT_FLOAT_EQ(plain.Progress(), 1.0f);
}

TEST_F(NumberTextAnimatorTest, ARunGoesLinearlyOverItsDurationFromTheValueShown) {
  UINumberTextAnimator animator(100.0, true, 1.0f, 0.001f);
  animator.SetTargetValue(200.0);
  EXPECT_FALSE(animator.IsDone());
  Step(animator, 1.0 / 60.0, 30);
  EXPECT_NEAR(animator.CurrentValue(), 150.0, 1.0);
  EXPECT_EQ(animator.Text(), std::to_string(static_cast<int>(animator.CurrentValue())));

  // A new target mid-run starts over from what is shown now, for a whole duration.
  const double shown = animator.CurrentValue();
  animator.SetTargetValue(100.0);
  Step(animator, 1.0 / 60.0);
  EXPECT_NEAR(animator.CurrentValue(), shown - (shown - 100.0) / 60.0, 1.0);
  Step(animator, 1.0 / 60.0, 30);
  EXPECT_NEAR(animator.CurrentValue(), (shown + 100.0) / 2.0, 1.0);
  Step(animator, 1.0 / 60.0, 40);
  EXPECT_TRUE(animator.IsDone());
  EXPECT_DOUBLE_EQ(animator.CurrentValue(), 100.0);
  EXPECT_EQ(animator.Text(), "100");
}

TEST_F(NumberTextAnimatorTest, SlowFramesAdvanceTheRunByAtMostASixtiethEach) {
  struct Case {
    const char* name;
    double frameSeconds;
    int frames;
    float progress;
  };
  const Case cases[] = {
      {"fast frames run on real time", 1.0 / 120.0, 60, 0.5f},
      {"frames at 60 Hz", 1.0 / 60.0, 30, 0.5f},
      {"frames of 0.1 s count as a sixtieth each", 0.1, 6, 0.1f},
      {"a single long stall", 5.0, 1, 1.0f / 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UINumberTextAnimator animator(0.0, false, 1.0f, 0.001f);
    animator.SetTargetValue(60.0);
    Step(animator, c.frameSeconds, c.frames);
    EXPECT_NEAR(animator.Progress(), c.progress, 0.002f);
    EXPECT_NEAR(animator.CurrentValue(), 60.0 * c.progress, 0.15);
  }
}

TEST_F(NumberTextAnimatorTest, IntegerModeRoundsHalvesToEvenAndTextHasNoNeedlessDigits) {
  struct Case {
    double value;
    bool isInteger;
    const char* text;
  };
  const Case cases[] = {
      {2.5, true, "2"},    {3.5, true, "4"},
      {-2.5, true, "-2"},  {2.4, true, "2"},
      {2.6, true, "3"},    {2.5, false, "2.5"},
      {0.1, false, "0.1"}, {1000000.0, false, "1000000"},
      {-0.0, false, "0"},  {1234567.0, true, "1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.isInteger ? " as integer" : ""));
    UINumberTextAnimator animator(c.value, c.isInteger, 1.0f, 0.001f);
    Step(animator, 1.0 / 60.0);
    EXPECT_EQ(animator.Text(), c.text);
  }
}

}  // namespace
