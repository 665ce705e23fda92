// The slow-motion configuration: the shipped file reads cleanly and has usable curves, the checks
// catch authoring slips, and a bad tutorial index still finds a curve.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentStore.h"
#include "game/flow/SlowMotionConfig.h"

namespace {

using engine::anim::AnimationCurve;
using engine::anim::Keyframe;
using game::flow::SlowMotionConfig;

// Samples the curve at 101 evenly spaced points from 0 to 1, so a dip or a bump between two keys
// is caught as well as a bad key. An empty curve ends this helper at the first check, but the test
// that called it carries on with its next line.
void ExpectUsableSlowMotion(const AnimationCurve& curve) {
  ASSERT_FALSE(curve.empty());
  EXPECT_LT(curve.Evaluate(0.0f), 0.5f) << "starts clearly slow";
  EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-4f) << "ends at normal speed";
  for (int i = 0; i <= 100; ++i) {
    const float v = curve.Evaluate(static_cast<float>(i) / 100.0f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f + 1e-4f) << "never faster than normal";
  }
}

// Loading has to succeed and also leave the error list empty. Each error found is added as a
// failure of its own, so one run shows all of them.
TEST(SlowMotionConfig, ShippedFileReadsCleanlyWithUsableCurves) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  SlowMotionConfig config;
  engine::content::ContentErrors errors;
  EXPECT_TRUE(SlowMotionConfig::Load(store, "SlowMotionConfig", config, errors));
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  EXPECT_GT(config.duration, 0.0f);
  ExpectUsableSlowMotion(config.defaultSlowMotion);
  // Without this check an empty tutorial list would pass, because the loop below would have
  // nothing to look at.
  ASSERT_GE(config.sliceTutorialSlowMotions.size(), 1u);
  for (const auto& curve : config.sliceTutorialSlowMotions) ExpectUsableSlowMotion(curve);
}

TEST(SlowMotionConfig, MissingFileIsReportedAndTheDefaultsStayUsable) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  SlowMotionConfig config;
  engine::content::ContentErrors errors;
  EXPECT_FALSE(SlowMotionConfig::Load(store, "NoSuchSlowMotionConfig", config, errors));
  EXPECT_FALSE(errors.empty());
  // A second list is needed because the first already holds the load error and could not show
  // whether the defaults validate.
  engine::content::ContentErrors defaults;
  SlowMotionConfig{}.Validate("defaults", defaults);
  EXPECT_TRUE(defaults.empty());
  ExpectUsableSlowMotion(SlowMotionConfig{}.defaultSlowMotion);
}

struct SlipCase {
  const char* name;
  // Applied to a config that is otherwise valid, so the single error expected afterwards can only
  // come from this change.
  std::function<void(SlowMotionConfig&)> slip;
  const char* path;  // where the error points
};

class SlowMotionConfigSlipTest : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlowMotionConfigSlipTest, IsReportedAtItsPath) {
  SlowMotionConfig config;
  // Puts a valid curve in slot 0, rising from 0.1 to 1, so the slip that overwrites element 0 has
  // an element to write to.
  config.sliceTutorialSlowMotions = {AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 1.0f)};
  GetParam().slip(config);
  engine::content::ContentErrors errors;
  config.Validate("SlowMotionConfig.json", errors);
  // Exactly one error: a slip must not set off a second complaint elsewhere. The check also guards
  // the access to errors[0] below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, GetParam().path);
}

// The expected path is as narrow as the fault allows. A bad key is named by curve index, key index
// and field, while a curve that only climbs from 0.2 to 0.8 has no single bad key and is reported
// as a whole.
INSTANTIATE_TEST_SUITE_P(
    SlowMotionSlips, SlowMotionConfigSlipTest,
    ::testing::Values(SlipCase{"ZeroDuration", [](SlowMotionConfig& c) { c.duration = 0.0f; }, "/duration"},
                      SlipCase{"ThresholdAboveOne", [](SlowMotionConfig& c) { c.smallerTimeScaleThreshold = 1.5f; },
                               "/smallerTimeScaleThreshold"},
                      SlipCase{"EmptyCurve", [](SlowMotionConfig& c) { c.defaultSlowMotion = AnimationCurve(); },
                               "/defaultSlowMotion"},
                      SlipCase{"NegativeKey",
                               [](SlowMotionConfig& c) {
                                 // Only the first key is below zero (-0.2). The second sits at 1,
                                 // so the curve still ends at normal speed and no other rule is
                                 // broken.
                                 c.sliceTutorialSlowMotions[0] = AnimationCurve(
                                     {Keyframe{0.0f, -0.2f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
                               },
                               "/sliceTutorialSlowMotions/0/keys/0/value"},
                      SlipCase{
                          "StaysSlow",
                          [](SlowMotionConfig& c) { c.defaultSlowMotion = AnimationCurve::Linear(0, 0.2f, 1, 0.8f); },
                          "/defaultSlowMotion"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlowMotionConfig, TutorialIndexOutsideTheListUsesTheFirstCurve) {
  SlowMotionConfig config;
  // The two flat curves differ in value, so the number read back tells which one was picked: 0.1
  // for the first, 0.4 for the second.
  config.sliceTutorialSlowMotions = {AnimationCurve::Constant(0, 1, 0.1f), AnimationCurve::Constant(0, 1, 0.4f)};
  const struct {
    int index;
    float value;
  } cases[] = {{0, 0.1f}, {1, 0.4f}, {2, 0.1f}, {-1, 0.1f}, {99, 0.1f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(config.SliceTutorialSlowMotion(c.index).Evaluate(0.5f), c.value) << c.index;

  config.sliceTutorialSlowMotions.clear();
  // Compares addresses, not values: the fallback has to be the config's own default curve,
  // returned by reference.
  EXPECT_EQ(&config.SliceTutorialSlowMotion(0), &config.defaultSlowMotion) << "no tutorial curves: the default one";
}

}  // namespace
