// The blade's parts at the start and when idle, and the sword picking up a new touch cleanly.
#include "tests/game/combat/SwordTestSupport.h"

namespace sword_test {
namespace {

using game::flow::LevelState;

using SwordIdleTest = SwordFixture;

// Touches before the level starts do not reveal the blade; the first movement after the change to
// UserInput does.
TEST_F(SwordIdleTest, HiddenAtStartUntilTheLevelsFirstInput) {
  SwordConfig config = SnappyConfig();
  config.hideSwordAtStart = true;
  // At 60 frames a second 0.105 s is 6.3 frames. A delay that ends between two frames keeps the
  // frame counts below free of rounding at a frame boundary.
  config.backToOriginDelay = 0.105f;
  config.disableDelay = 0.105f;
  levelState = LevelState::WaitingToStart;
  StartSword(config);
  Frame();
  EXPECT_TRUE(BladeHidden());
  Press();
  Drag({5, 0}, 2);
  EXPECT_TRUE(BladeHidden()) << "the level has not started";
  levelState = LevelState::UserInput;
  Drag({5, 0});
  EXPECT_TRUE(BladeVisible());
  Release();
  // Half a second, longer than both delays together (0.21 s), so a blade that was going to hide
  // would have done so.
  Frames(30);
  EXPECT_TRUE(BladeVisible()) << "without hideSwordOnIdle it stays";
}

TEST_F(SwordIdleTest, WithNoEnableDelayTheBladeShowsTheFrameActivityBegins) {
  SwordConfig config = SnappyConfig();
  config.hideSwordOnIdle = true;
  config.hideSwordAtStart = true;
  config.backToOriginDelay = 0.105f;
  config.disableDelay = 0.105f;
  StartSword(config);
  Frame();
  EXPECT_TRUE(BladeHidden());
  Press();
  EXPECT_TRUE(BladeVisible()) << "first input";
  Release();
  // The two delays of 6.3 frames have to run out before the blade hides: first the sword stops
  // being active, then disableDelay passes.
  Frames(6 + 7);
  EXPECT_TRUE(BladeHidden()) << "idle past disableDelay";
  Press();
  EXPECT_TRUE(BladeVisible());
}

// Until the first input colliderEnabledOnStart decides alone, even if disableCollidersOnIdle is
// set and the sword has long been idle. From then on input turns the colliders on, and
// disableCollidersOnIdle decides what idling does. The four rows cover both settings in both
// states.
TEST_F(SwordIdleTest, CollidersKeepTheirStartSettingUntilTheFirstInput) {
  struct Case {
    bool onAtStart;
    bool offWhenIdle;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on at start " << c.onAtStart << ", off when idle " << c.offWhenIdle);
    SwordConfig config = SnappyConfig();
    config.colliderEnabledOnStart = c.onAtStart;
    config.disableCollidersOnIdle = c.offWhenIdle;
    config.disableDelay = 0.105f;
    levelState = LevelState::WaitingToStart;
    // From the second case on, the previous sword has to go first, or two swords would follow the
    // same finger. Destruction is deferred, hence the frame after Destroy.
    if (sword) {
      swordObject->SetActive(false);
      driver.world().Destroy(sword);
      Frame();
    }
    StartSword(config);
    // 20 frames are about 0.33 s, well past the 0.105 s delay, so an idle rule that applied too
    // early would show.
    Frames(20);
    EXPECT_EQ(CollidersOn(), c.onAtStart) << "idle while waiting";
    levelState = LevelState::UserInput;
    Press();
    EXPECT_TRUE(CollidersOn()) << "first input";
    Release();
    Frames(20);
    EXPECT_EQ(CollidersOn(), !c.offWhenIdle) << "idle after the first input";
  }
}

// After release the sword goes on with the last movement, 10 px times a sensitivity of 2, until
// backToOriginDelay runs out. A new touch has to replace that movement at once.
TEST_F(SwordIdleTest, NewTouchWhileCoastingSteersWithTheFinger) {
  SwordConfig config = SnappyConfig();
  config.backToOriginDelay = 0.5f;
  // A limit far out of reach, so clamping does not disturb the exact positions compared below.
  config.maxDistance2D = 100000.0f;
  StartSword(config);
  Press();
  Drag({10, 0}, 3);
  Release();
  Frame();
  ASSERT_TRUE(sword->IsActive());
  EXPECT_VEC2(sword->MouseDelta, {20, 0}) << "coasting";
  const glm::vec2 before = sword->Pos2DNearTarget();
  // Touching where the finger already was means no movement, so a nonzero delta here could come
  // just from the coast.
  Press(finger.position);
  EXPECT_VEC2(sword->MouseDelta, {0, 0}) << "the touch, not the coast";
  Drag({-10, 0});
  EXPECT_VEC2(sword->MouseDelta, {-20, 0});
  // The near target moves by half of MouseDelta: -20 gives -10 px.
  EXPECT_VEC2(sword->Pos2DNearTarget(), before - glm::vec2(10, 0));
}

TEST_F(SwordIdleTest, DisabledSwordDoesNotJumpByWhatTheFingerDidMeanwhile) {
  StartSword(SnappyConfig());
  Press();
  Drag({10, 0}, 2);
  const glm::vec2 before = sword->Pos2DNearTarget();
  // The finger travels 120 px while the sword is disabled. The first enabled frame must take the
  // finger's new place as its starting point; measuring from the old one would throw the blade
  // across the screen.
  sword->SetEnabled(false);  // a scripted swing takes over
  Drag({40, 0}, 3);
  sword->SetEnabled(true);
  Drag({10, 0});
  EXPECT_VEC2(sword->Pos2DNearTarget(), before) << "the first frame back reads no movement";
  Drag({10, 0});
  EXPECT_VEC2(sword->Pos2DNearTarget(), before + glm::vec2(10, 0));
}

// A smoothing time of zero must mean arriving at once. Used as a divisor it would give NaN, which
// would then spread into the position and angle checked at the end.
TEST_F(SwordIdleTest, UnsetSmoothTimesSnapInsteadOfBreaking) {
  SwordConfig config = SnappyConfig();
  config.shouldUseLerp = false;
  config.smoothTime = 0.0f;
  config.angleSmoothTime = 0.0f;
  StartSword(config);
  Press();
  Drag({0, 30}, 2);
  EXPECT_VEC2(sword->Pos2DNear(), sword->Pos2DNearTarget(), 1e-2f);
  EXPECT_VEC2(sword->Pos2DFar(), sword->Pos2DFarTarget(), 1e-2f);
  const glm::vec3 position = swordObject->transform().position();
  EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
  EXPECT_TRUE(std::isfinite(sword->CurrentAngle()));
}

}  // namespace
}  // namespace sword_test
