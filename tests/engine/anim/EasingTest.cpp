/*
 * Checks the easing curves as plain functions: a progress value goes in and an eased fraction
 * comes out, so no clock or scene is needed. The first test walks the enum's name table, while the
 * others name their eases by hand. Together they pin the end points, the symmetric middle, single
 * known values and the effect of the optional shape parameter.
 */
#include <gtest/gtest.h>

#include "engine/anim/Easing.h"

namespace engine::anim {
namespace {

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (const auto& [name, ease] : content::EnumNames<Ease>::names) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f);
    // Progress outside 0..1 is clamped, so a late frame never overshoots the end.
    EXPECT_NEAR(Easing::Evaluate(ease, 1.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(ease, -0.5f), 0.0f, 1e-5f);
  }
}

TEST(Easing, SymmetricEasesPassTheMiddleAtHalf) {
  // This list is written by hand, so a new symmetric ease is covered here only once it is added.
  for (Ease ease : {Ease::Linear, Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                    Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic,
                    Ease::InOutBounce}) {
    SCOPED_TRACE(Easing::Name(ease));
    EXPECT_NEAR(Easing::Evaluate(ease, 0.5f), 0.5f, 1e-4f);
  }
}

struct KnownPoint {
  Ease ease;
  float t;
  float expected;
  // Rows that leave this out use the default overshoot; the last two rows of the table set their
  // own.
  float parameter = Easing::kDefaultOvershoot;
};

TEST(Easing, KnownValues) {
  const KnownPoint points[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},   // dips below the start
      {Ease::OutBack, 0.5f, 1.0876975f},   // overshoots the end
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.075f, 1.0f, 1.0f},  // amplitude 1: the wobble's phase crosses the end here
      {Ease::OutBack, 0.5f, 1.125f, 2.0f},      // a larger overshoot
  };
  for (const KnownPoint& p : points) {
    SCOPED_TRACE(std::string(Easing::Name(p.ease)) + " at " + std::to_string(p.t));
    EXPECT_NEAR(Easing::Evaluate(p.ease, p.t, p.parameter), p.expected, 1e-4f);
  }
}

TEST(Easing, BackOvershootIsTunable) {
  // With overshoot 0 the back curve 1 + (s+1)(t-1)^3 + s(t-1)^2 loses its last term and becomes
  // OutCubic, 0.875 at t 0.5. With s 2 it gives 1 - 0.375 + 0.5 = 1.125.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-5f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.5f));
}

TEST(Easing, OutElasticSettlesWithDecayingWobble) {
  float maxEarly = 0.0f;
  float maxLate = 0.0f;
  // Both end points are left out, and the deviation is absolute, so swings above and below the end
  // count alike.
  for (int i = 1; i < 100; ++i) {
    const float t = i / 100.0f;
    const float deviation = std::abs(Easing::Evaluate(Ease::OutElastic, t) - 1.0f);
    (t < 0.5f ? maxEarly : maxLate) = std::max(t < 0.5f ? maxEarly : maxLate, deviation);
  }
  EXPECT_GT(maxEarly, 0.1f);
  EXPECT_LT(maxLate, 0.05f);
}

}  // namespace
}  // namespace engine::anim
