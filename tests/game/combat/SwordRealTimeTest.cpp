// Everything the sword times runs on real time: the same frames give the same sword at full speed,
// in slow motion (0.2) and with the game standing still (0).
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "tests/game/combat/SwordTestSupport.h"

namespace sword_test {
namespace {

// Runs the sword's timed behaviour (smoothing, coasting, the glide home and the idle and enable
// delays) once per time scale, with the same expected numbers each time. Each test builds a
// config, starts the sword, scripts the finger and counts frames of 1/60 s. Delays sit slightly
// off a whole number of frames, so rounding in the summed time cannot move a switch to a
// neighbouring frame. Press, Drag and Release each run frames themselves, and those count towards
// the expected totals.
class SwordRealTimeTest : public SwordFixture, public ::testing::WithParamInterface<float> {
 protected:
  // Runs after the fixture's constructor, which sets the scale to 1, so the parameter wins; the
  // fixture's destructor puts 1 back.
  void SetUp() override { engine::time::Time::SetTimeScale(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(SwordTimeScales, SwordRealTimeTest, ::testing::Values(1.0f, 0.2f, 0.0f));

TEST_P(SwordRealTimeTest, LerpClosesTheSameShareOfTheGapEveryFrame) {
  SwordConfig config = SnappyConfig();
  config.lerpSpeedNear = 30.0f;  // half the gap per 1/60 s
  config.lerpSpeedFar = 15.0f;   // a quarter
  StartSword(config);
  Press();
  Drag({40, 0});
  // The 40 px drag puts the near target at 40 * 2 * 0.5 = 40 and the far one at 80. Far then goes
  // 0 + 80/4 = 20, 20 + 60/4 = 35, 35 + 45/4 = 46.25.
  const float wantNear[] = {20.0f, 30.0f, 35.0f, 37.5f};
  const float wantFar[] = {20.0f, 35.0f, 46.25f, 54.6875f};
  for (int i = 0; i < 4; ++i) {
    // Frame 0 was already run by the drag above; the later frames hold the finger still so the
    // targets stay put.
    if (i > 0) Drag({0, 0});
    EXPECT_NEAR(sword->Pos2DNear().x, wantNear[i], 2e-3f) << "frame " << i;
    EXPECT_NEAR(sword->Pos2DFar().x, wantFar[i], 2e-3f) << "frame " << i;
    EXPECT_NEAR(sword->Pos2DNearTarget().x, 40.0f, 1e-4f);
  }
}

TEST_P(SwordRealTimeTest, SmoothDampSettlesInAboutItsSmoothTime) {
  SwordConfig config = SnappyConfig();
  config.shouldUseLerp = false;
  config.smoothTime = 0.1f;
  StartSword(config);
  Press();
  Drag({100, 0});  // near target 100, far target 200
  // The drag above was the first frame. The cap of 200 ends the loop if the point never arrives.
  int frames = 1;
  float previous = sword->Pos2DNear().x;
  while (std::abs(100.0f - sword->Pos2DNear().x) > 1.0f && frames < 200) {
    Drag({0, 0});
    ++frames;
    ASSERT_LE(sword->Pos2DNear().x, 100.0f);
    ASSERT_LE(sword->Pos2DFar().x, 200.0f);
    ASSERT_GT(sword->Pos2DNear().x, previous) << "frame " << frames;
    previous = sword->Pos2DNear().x;
  }
  // 12 to 30 frames is 0.2 to 0.5 s, or two to five smooth times, to come within 1 px of 100.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 30);
  EXPECT_VEC3(swordObject->transform().position(), WorldPoint(sword->Pos2DNear(), 1.0f));
}

TEST_P(SwordRealTimeTest, CoastsInTheLastRealDirectionForTheDelayThenRests) {
  SwordConfig config = SnappyConfig();
  config.maxDistance2D = 100000.0f;
  config.backToOriginDelay = 0.105f;  // six frames and a bit
  StartSword(config);
  Press();
  Drag({10, 0}, 3);
  // Taken before Release, whose own frame is already the first coasting step, so all six steps of
  // 10 px show up in the difference.
  const glm::vec2 atRelease = sword->Pos2DNearTarget();
  Release();
  int coasting = 0;
  // The last real drag of 10 px at sensitivity 2 gives a delta of 20, and coasting repeats it. The
  // count ends at 6 because 6/60 = 0.1 s is within the delay and 7/60 = 0.117 s is past it.
  while (glm::length(sword->MouseDelta - glm::vec2(20, 0)) < 1e-4f && coasting < 100) {
    ++coasting;
    EXPECT_TRUE(sword->IsActive());
    Frame();
  }
  EXPECT_EQ(coasting, 6);
  EXPECT_VEC2(sword->MouseDelta, {0, 0});
  EXPECT_FALSE(sword->IsActive());
  EXPECT_VEC2(sword->Pos2DNearTarget(), atRelease + glm::vec2(6 * 10, 0));
  Frames(5);
  EXPECT_VEC2(sword->Pos2DNearTarget(), atRelease + glm::vec2(6 * 10, 0)) << "no return home: it rests there";
  EXPECT_VEC3(swordObject->transform().position(), WorldPoint(sword->Pos2DNear(), 1.0f));
}

TEST_P(SwordRealTimeTest, GlidesHomeAfterCoasting) {
  SwordConfig config = SnappyConfig();
  config.backToOriginEnabled = true;
  config.backToOriginDelay = 0.105f;
  config.backToOriginLerpSpeed = 6.0f;  // a tenth of the way per frame
  StartSword(config);
  Press();
  Drag({-15, 20}, 4);
  Release();
  // Release ran coasting frame 1 and these are frames 2 to 6, so the next frame is the first one
  // of the glide.
  Frames(5);  // the rest of the coast
  const glm::vec3 coastEnd = swordObject->transform().localPosition();
  Frame();
  // Keeps the ratios below meaningful: they divide by this distance.
  ASSERT_GT(glm::length(coastEnd - kRestPosition), 0.01f);
  float distance = glm::length(swordObject->transform().localPosition() - kRestPosition);
  EXPECT_NEAR(distance / glm::length(coastEnd - kRestPosition), 0.9f, 1e-3f);
  for (int i = 0; i < 10; ++i) {
    Frame();
    const float next = glm::length(swordObject->transform().localPosition() - kRestPosition);
    EXPECT_NEAR(next / distance, 0.9f, 1e-3f) << "frame " << i;
    distance = next;
  }
  // 0.9 to the power of 200 is below 1e-9, so nothing visible is left of the gap.
  Frames(200);
  EXPECT_VEC3(swordObject->transform().localPosition(), kRestPosition, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(swordObject->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_P(SwordRealTimeTest, IdleSwitchesTrailsThenCollidersOffAfterTheirDelays) {
  SwordConfig config = SnappyConfig();
  config.backToOriginDelay = 0.105f;  // coasting: frames 1-6 after release
  config.disableTrailDelay = 0.255f;  // 16 idle frames
  config.disableDelay = 0.505f;       // 31 idle frames
  config.disableCollidersOnIdle = true;
  config.disableTrailRenderersOnIdle = true;
  StartSword(config);
  Frame();
  EXPECT_TRUE(TrailsOff()) << "off from the first frame";
  Press();
  EXPECT_TRUE(TrailsOn());
  EXPECT_TRUE(CollidersOn());
  Drag({5, 5}, 3);
  Release();
  int trailsOffAt = 0;
  int collidersOffAt = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    // Release already ran frame 1, so the loop looks at its result before running another.
    if (frame > 1) Frame();
    if (!trailsOffAt && TrailsOff()) trailsOffAt = frame;
    if (!collidersOffAt && !CollidersOn()) collidersOffAt = frame;
  }
  // Idle time starts when the coast ends: six coasting frames, then 16/60 = 0.267 s is the first
  // idle time past 0.255, giving frame 22. The colliders follow at 6 + 31 = 37.
  EXPECT_EQ(trailsOffAt, 6 + 16);
  EXPECT_EQ(collidersOffAt, 6 + 31);
  Press();
  EXPECT_TRUE(TrailsOn()) << "back on the frame activity resumes";
  EXPECT_TRUE(CollidersOn());
}

TEST_P(SwordRealTimeTest, EnableDelayShowsTheBladeAfterActivityAndHidesItTheMomentItStops) {
  SwordConfig config = SnappyConfig();
  config.hideSwordOnIdle = true;
  config.enableDelay = 0.105f;  // shows on the seventh active frame
  config.disableDelay = 0.505f;
  config.backToOriginDelay = 0.105f;
  StartSword(config);
  Frame();
  EXPECT_TRUE(BladeHidden()) << "waiting for the first input";
  Press();
  // The press frame counts as the first active frame.
  int shownAt = 1;
  while (!BladeVisible() && shownAt < 60) {
    EXPECT_TRUE(BladeHidden());
    Drag({1, 0});
    ++shownAt;
  }
  EXPECT_EQ(shownAt, 7);
  Release();
  // With the frame inside Release this makes six coasting frames; the seventh is the first idle
  // one.
  Frames(5);
  EXPECT_TRUE(BladeVisible()) << "still coasting";
  Frame();
  EXPECT_TRUE(BladeHidden()) << "idle: gone at once, well before disableDelay";
}

}  // namespace
}  // namespace sword_test
