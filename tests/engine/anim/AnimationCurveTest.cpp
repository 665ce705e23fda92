/*
 * Checks keyframe curves: the value between keys, the value outside the keyed range, edits to the
 * keys, and reading from JSON. Evaluation is compared with values worked out by hand, within a
 * small tolerance. Edits are checked through the index they return, where -1 means refused, and
 * through the key order afterwards. The JSON tests read a curve through the shared reader and look
 * at the defaults it leaves and the paths in its errors.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/JsonReader.h"

namespace engine::anim {
namespace {

TEST(AnimationCurve, HermiteValues) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
  };
  // Slope 2 at both ends of (0,0)-(1,1): above the straight line early on, then below it.
  AnimationCurve steep({Keyframe{0, 0, 2, 2}, Keyframe{1, 1, 2, 2}});
  // Tangents are slopes per second, so a span other than 1 s shows whether they and the time are
  // scaled by its length.
  AnimationCurve stretched({Keyframe{0, 0, 0, 0}, Keyframe{2, 4, 0, 0}});
  // The steep case at 0.25 works out as follows: the end values give 3t² - 2t³ = 0.15625, and the
  // two slopes of 2 add 2 * (0.140625 - 0.046875) = 0.1875, which makes 0.34375. With flat
  // tangents only the first part remains, as in the ease-in-out quarter.
  const Case cases[] = {
      {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 1.0f, 5.0f},
      {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {"ease-in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease-in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"tangents bend the curve", steep, 0.25f, 0.34375f},
      {"flat tangents over a longer span", stretched, 1.0f, 2.0f},
      {"constant", AnimationCurve::Constant(0, 1, 3.0f), 0.7f, 3.0f},
      {"exactly on a key", AnimationCurve({Keyframe{0, 1}, Keyframe{1, 5}, Keyframe{2, -1}}), 1.0f, 5.0f},
      {"single key anywhere", AnimationCurve({Keyframe{3, 7}}), -10.0f, 7.0f},
      {"empty curve", AnimationCurve(), 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
  }
}

TEST(AnimationCurve, WrapModes) {
  struct Case {
    WrapMode pre, post;
    float time;
    float expected;
  };
  // A ramp from (1, 0) to (3, 2): the keyed range is 2 s long.
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},    {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 2.0f},
      {WrapMode::Loop, WrapMode::Loop, 3.5f, 0.5f},      {WrapMode::Loop, WrapMode::Loop, 8.0f, 1.0f},
      {WrapMode::Loop, WrapMode::Loop, 0.5f, 1.5f},      {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 1.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 5.0f, 0.0f}, {WrapMode::PingPong, WrapMode::PingPong, 6.0f, 1.0f},
      {WrapMode::PingPong, WrapMode::PingPong, 0.0f, 1.0f}, {WrapMode::Clamp, WrapMode::Loop, 0.0f, 0.0f},
      {WrapMode::Loop, WrapMode::Clamp, 4.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("t = " + std::to_string(c.time));
    // On this ramp the value is the time minus 1, so each expected value shows where the time was
    // wrapped to. Loop at 8 is 7 past the start, 7 mod 2 = 1. PingPong at 6 is 5 past it, 5 mod 4
    // = 1. In the mixed cases only the mode on the side of the time counts.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.SetPreWrapMode(c.pre);
    curve.SetPostWrapMode(c.post);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f);
  }
}

TEST(AnimationCurve, KeysStaySortedWhenAddedAndMoved) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
  // The index is the key's place after sorting: time 0 goes in front of the key at time 1, which
  // moves to index 1.
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 2);
  EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1) << "a second key at the same time is refused";
  EXPECT_EQ(curve.keys()[1].value, 10.0f);

  // Moving the first key past the last re-sorts it.
  EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, 30.0f}), 2);
  ASSERT_EQ(curve.length(), 3u);
  EXPECT_EQ(curve.keys()[0].time, 1.0f);
  EXPECT_EQ(curve.keys()[2].time, 3.0f);
  EXPECT_EQ(curve.MoveKey(0, Keyframe{2.0f, 0.0f}), -1) << "onto another key's time";
  // No key has index 7, and this is refused in the same way as a time that is taken.
  EXPECT_EQ(curve.MoveKey(7, Keyframe{5.0f, 0.0f}), -1);
  EXPECT_EQ(curve.keys()[0].value, 10.0f) << "a refused move leaves the curve alone";
  // Leaves 10 at time 1 and 30 at time 3, whose midpoint at time 2 is 20.
  curve.RemoveKey(1);
  EXPECT_NEAR(curve.Evaluate(2.0f), 20.0f, 1e-5f);
}

TEST(AnimationCurve, ReadsFromJsonWithDefaultsAndSortsKeys) {
  // The keys are written latest first, and the tangents and preWrapMode are partly left out to
  // bring in the defaults.
  const auto json = content::Json::parse(R"({
      "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 1}],
      "postWrapMode": "PingPong"})");
  AnimationCurve curve;
  content::ContentErrors errors;
  content::JsonReader::ReadRecord(json, "curve.json", "", curve, errors);
  ASSERT_TRUE(errors.empty()) << content::JoinErrors(errors);
  ASSERT_EQ(curve.length(), 2u);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[1].inTangent, 0.0f);
  EXPECT_EQ(curve.preWrapMode(), WrapMode::Clamp);
  EXPECT_EQ(curve.postWrapMode(), WrapMode::PingPong);
}

TEST(AnimationCurve, ReportsWrongTypesWithPath) {
  const auto json = content::Json::parse(R"({"keys": [{"time": "soon", "value": 1}], "preWrapMode": "Sideways"})");
  AnimationCurve curve;
  content::ContentErrors errors;
  // The path given here is put in front of the reported ones. Both mistakes must appear after one
  // read, so the reader has to carry on past the first.
  content::JsonReader::ReadRecord(json, "ui/scale.json", "/m_curve", curve, errors);
  const std::string text = content::JoinErrors(errors);
  EXPECT_NE(text.find("ui/scale.json: /m_curve/keys/0/time"), std::string::npos) << text;
  EXPECT_NE(text.find("/m_curve/preWrapMode"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine::anim
