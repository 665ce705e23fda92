// Steering the sword: pointer movement to 2D points, the 2D limit, placement in the world, the
// snap on touch, the first input of a level, the roll, and the fallbacks without camera or level.
#include <cmath>

#include "engine/core/Log.h"
#include "game/combat/SwordMath.h"
#include "game/flow/LevelManager.h"
#include "tests/game/combat/SwordTestSupport.h"

namespace sword_test {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::flow::LevelState;

using SwordSteeringTest = SwordFixture;

// Scripts the finger and compares the sword's pointer delta, 2D points, world position and roll
// with values worked out by hand. Movement becomes a delta scaled by sensitivity, the delta times
// a plane's factor moves that plane's target, the points follow their targets, and the points
// unprojected at two depths give the sword's place and aim. The roll tests at the end slow the
// near point down, since its lag behind the target is what gives the blade a heading. Press comes
// before Drag because the frame of the press yields no movement.
TEST_F(SwordSteeringTest, PointsAddUpTheDragTimesSensitivityAndFactor) {
  StartSword(SnappyConfig());
  Press();
  EXPECT_VEC2(sword->MouseDelta, {0, 0});
  struct Step {
    glm::vec2 move;
    glm::vec2 sum;  // raw pixels since the press
  } steps[] = {{{10, 0}, {10, 0}}, {{0, 5}, {10, 5}}, {{-3, -4}, {7, 1}}, {{0, 0}, {7, 1}}, {{-20, 12}, {-13, 13}}};
  // The first step of 10 px gives a delta of 20, a near target of 10 * 2 * 0.5 = 10 and a far
  // target of 20. The fourth step checks that a still finger changes neither sum.
  for (const Step& s : steps) {
    Drag(s.move);
    SCOPED_TRACE(testing::Message() << "after moving " << s.move.x << "," << s.move.y);
    EXPECT_VEC2(sword->MouseDelta, s.move * 2.0f);
    EXPECT_VEC2(sword->Pos2DNearTarget(), s.sum * 2.0f * 0.5f);
    EXPECT_VEC2(sword->Pos2DFarTarget(), s.sum * 2.0f * 1.0f);
    EXPECT_VEC2(sword->Pos2DNear(), sword->Pos2DNearTarget());
    EXPECT_VEC2(sword->Pos2DFar(), sword->Pos2DFarTarget());
  }
}

TEST_F(SwordSteeringTest, SwordStandsAtTheNearPointAndAimsAtTheFarPoint) {
  SwordConfig config = SnappyConfig();
  config.swordOffsetNear = {0.1f, -0.2f, 0.05f};
  config.swordOffsetFar = {0.0f, 0.5f, 0.0f};
  StartSword(config);
  Press();
  Drag({12, -30}, 3);
  // The offsets are added after unprojecting, in world units, and the aim runs between the two
  // offset points, so an offset on one of them also tilts the sword.
  const glm::vec3 nearPoint = WorldPoint(sword->Pos2DNear(), 1.0f) + config.swordOffsetNear;
  const glm::vec3 farPoint = WorldPoint(sword->Pos2DFar(), 4.0f) + config.swordOffsetFar;
  EXPECT_VEC3(swordObject->transform().position(), nearPoint);
  EXPECT_VEC3(nearMarker->transform().position(), nearPoint);
  EXPECT_VEC3(farMarker->transform().position(), farPoint);
  EXPECT_VEC3(swordObject->transform().forward(), glm::normalize(farPoint - nearPoint));
  EXPECT_NEAR(swordObject->transform().right().y, 0.0f, 1e-4f) << "aimed with world up: no roll on the body";
}

TEST_F(SwordSteeringTest, ResizedScreenKeepsThePointsAroundTheNewCentre) {
  StartSword(SnappyConfig());
  Press();
  Drag({20, 10}, 2);
  camera->pixelWidth = 720;
  camera->pixelHeight = 1280;
  Drag({0, 0});
  // Worked out by hand because the WorldPoint helper is tied to the 540 x 960 centre. The near
  // point is 2 * (20, 10) = (40, 20), so it now sits at pixel (400, 660).
  const glm::vec2 centre(360, 640);
  const glm::vec2 screen = centre + sword->Pos2DNear();
  EXPECT_VEC3(swordObject->transform().position(), camera->ScreenToWorldPoint({screen.x, screen.y, 1.0f}));
  EXPECT_VEC2(sword->StartMouseOffset(), centre);
}

TEST_F(SwordSteeringTest, MovementPastTheLimitIsLostAndMovingBackLeavesTheLimitAtOnce) {
  StartSword(SnappyConfig());  // limits: near 100 px, far 200 px
  Press();
  // 180 px of drag would put near at 180 and far at 360; they stop at 200 * 0.5 and 200 * 1.
  Drag({60, 0}, 3);
  EXPECT_VEC2(sword->Pos2DNearTarget(), {100, 0});
  EXPECT_VEC2(sword->Pos2DFarTarget(), {200, 0});
  Drag({-10, 0});
  // The 80 px beyond the limit were not stored: otherwise 180 - 10 = 170 would still be held at
  // 100.
  EXPECT_VEC2(sword->Pos2DNearTarget(), {90, 0});
  EXPECT_VEC2(sword->Pos2DFarTarget(), {180, 0});
  // Diagonally the limit is a circle, not a box.
  Drag({0, 200});
  // The far target would be (180, 400); scaling it back to length 200 keeps its direction, whereas
  // limiting x and y separately would leave (180, 200), about 269 long.
  EXPECT_NEAR(glm::length(sword->Pos2DFarTarget()), 200.0f, 1e-3f);
  EXPECT_NEAR(glm::length(sword->Pos2DNear()), 100.0f, 1e-3f);
}

TEST_F(SwordSteeringTest, OffScreenPointerGivesNoMovementAndTheFirstFrameBackGivesNone) {
  StartSword(SnappyConfig());
  struct Step {
    float x;
    float wantDelta;  // raw pixels
  } steps[] = {
      {-10, 0},    // pressed off-screen
      {10, 0},     // first frame on screen
      {30, 20},    //
      {539, 509},  // the last column is on screen
      {540, 0},    // width is off-screen
      {600, 0},    //
      {500, 0},    // back: no jump by the trip outside
      {510, 10},   //
      {0, -510},   // column 0 is on screen
  };
  // Set directly, so that the first pass of the loop is the press itself, made off-screen at x =
  // -10.
  finger.down = true;
  for (const Step& s : steps) {
    finger.position = {s.x, 480.0f};
    Frame();
    // A delta needs this frame and the one before it on screen. That is why 540 to 600 to 500
    // gives nothing and 500 to 510 gives 10 again.
    EXPECT_NEAR(sword->MouseDelta.x, s.wantDelta * 2.0f, 1e-3f) << "at x = " << s.x;
  }
  // Rows too: y = height is off-screen, y = 0 on.
  finger.position = {100, 960};
  Frame();
  finger.position = {100, 0};
  Frame();
  finger.position = {100, 7};
  Frame();
  // 7 px at sensitivity 2. If row 0 counted as off-screen, this would be the first frame back and
  // the delta would be 0.
  EXPECT_NEAR(sword->MouseDelta.y, 14.0f, 1e-3f);
}

TEST_F(SwordSteeringTest, TouchSnapsBothPointsToTheFingerWithinEachLimitAndIgnoresThatFramesMovement) {
  SwordConfig config = SnappyConfig();
  config.repositionOnInputDown = true;
  StartSword(config);
  Press(kCentre + glm::vec2(30, -40));
  // Both points take the finger's offset from the centre as it is, without sensitivity or factor;
  // its length of 50 is inside both limits.
  EXPECT_VEC2(sword->Pos2DNearTarget(), {30, -40});
  EXPECT_VEC2(sword->Pos2DFarTarget(), {30, -40});
  Drag({10, 0});
  // Normal steering goes on from the snapped point: 10 px adds 10 to near and 20 to far.
  EXPECT_VEC2(sword->Pos2DNearTarget(), {40, -40});
  EXPECT_VEC2(sword->Pos2DFarTarget(), {50, -40});

  Release();
  Frame();
  // A touch far out: each plane stops at its own limit, in the touch's direction.
  Press(kCentre + glm::vec2(150, 150));
  // The touch is about 212 px from the centre, beyond both limits, so near stops at about (70.7,
  // 70.7) and far at about (141.4, 141.4).
  const glm::vec2 direction = glm::normalize(glm::vec2(1, 1));
  EXPECT_VEC2(sword->Pos2DNearTarget(), direction * 100.0f);
  EXPECT_VEC2(sword->Pos2DNear(), direction * 100.0f);
  EXPECT_VEC2(sword->Pos2DFarTarget(), direction * 200.0f);
}

TEST_F(SwordSteeringTest, FirstInputOfTheLevelSnapsWithRepositionAndDropsItsMovement) {
  SwordConfig config = SnappyConfig();
  config.repositionOnInputDown = true;
  levelState = LevelState::WaitingToStart;
  StartSword(config);
  Press();
  Drag({10, 0}, 2);
  ASSERT_TRUE(sword->IsWaitingForFirstInput());
  levelState = LevelState::UserInput;
  Drag({10, 0});
  EXPECT_FALSE(sword->IsWaitingForFirstInput());
  // The finger has moved 30 px in total, two steps while waiting and one now. Adding this frame's
  // movement to the snap would give 40 for near and 50 for far.
  EXPECT_VEC2(sword->Pos2DNearTarget(), {30, 0}) << "at the finger, without this frame's 10 px on top";
  EXPECT_VEC2(sword->Pos2DFarTarget(), {30, 0});
}

TEST_F(SwordSteeringTest, WaitsForTheLevelToStartButStillReportsTheMovement) {
  SwordConfig config = SnappyConfig();
  config.backToOriginEnabled = true;
  levelState = LevelState::WaitingToStart;
  StartSword(config);
  Press();
  Drag({25, 10}, 4);
  EXPECT_TRUE(sword->IsWaitingForFirstInput());
  EXPECT_VEC2(sword->MouseDelta, {50, 20}) << "the player starts the level from this";
  EXPECT_VEC3(swordObject->transform().localPosition(), kRestPosition);
  EXPECT_VEC2(sword->Pos2DNearTarget(), {0, 0});
  EXPECT_FALSE(CollidersOn());

  levelState = LevelState::UserInput;
  Drag({25, 10});
  EXPECT_FALSE(sword->IsWaitingForFirstInput());
  EXPECT_TRUE(CollidersOn()) << "the first input switches the colliders on";
  // Without reposition the first input counts just its own frame: 25 * 2 * 0.5 = 25. The 100 px
  // dragged while waiting are dropped.
  EXPECT_VEC2(sword->Pos2DNearTarget(), {25, 10});
  EXPECT_VEC3(swordObject->transform().position(), WorldPoint({25, 10}, 1.0f));
}

TEST_F(SwordSteeringTest, WithoutALevelTheSwordWaits) {
  // Removes the fixture's query, and the reset below removes the level manager, so nothing can
  // report a level state.
  Sword::SetLevelStateQuery(nullptr);
  game::flow::LevelManager::ResetForTests();
  ASSERT_EQ(game::flow::LevelManager::Instance(), nullptr);
  StartSword(SnappyConfig());
  Press();
  Drag({10, 10}, 5);
  EXPECT_TRUE(sword->IsWaitingForFirstInput());
  EXPECT_VEC3(swordObject->transform().localPosition(), kRestPosition);
}

TEST_F(SwordSteeringTest, WithoutACameraItLogsOnceStaysPutAndPicksUpACameraLater) {
  // Must exist before the sword starts, so that it catches the warning from the very first frame.
  LogCapture log;
  camera->SetEnabled(false);
  StartSword(SnappyConfig());
  Press();
  Drag({10, 0}, 5);
  EXPECT_VEC3(swordObject->transform().localPosition(), kRestPosition);
  const glm::vec3 forward = swordObject->transform().forward();
  // Aiming without a camera must not leave NaN in the rotation.
  EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sword: Update: no main camera"));
  int warnings = 0;
  // Each matching entry adds 1, as the comparison yields a bool. Six frames or more have run by
  // now, so a warning per frame would show up.
  for (const auto& entry : log.Entries()) warnings += entry.message.find("no main camera") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  camera->SetEnabled(true);
  Drag({10, 0});
  EXPECT_VEC3(swordObject->transform().position(), WorldPoint(sword->Pos2DNear(), 1.0f));
}

TEST_F(SwordSteeringTest, HeldPointerDoesNotSteerWhileTheGateIsClosed) {
  bool uiUp = false;
  Sword::SetPressGate([&] { return uiUp; });
  SwordConfig config = SnappyConfig();
  config.backToOriginEnabled = true;
  StartSword(config);
  Press();
  Drag({10, 0}, 3);
  EXPECT_FALSE(sword->IsActive());
  EXPECT_VEC3(swordObject->transform().localPosition(), kRestPosition);
  // Opened while the finger is still down: steering starts on the next frame without a new press.
  uiUp = true;
  Drag({10, 0});
  EXPECT_TRUE(sword->IsActive());
  EXPECT_VEC3(swordObject->transform().position(), WorldPoint(sword->Pos2DNear(), 1.0f));
}

// --- roll -------------------------------------------------------------------------------------

// The near point lags half-way each frame, so the blade sees where it is still going.
SwordConfig LaggingConfig() {
  SwordConfig c = SnappyConfig();
  c.lerpSpeedNear = 30.0f;
  // A run of 14 steps of 10 px covers 140 px and would pass the near limit of 100, where the
  // target stops and the heading is lost.
  c.maxDistance2D = 100000.0f;
  return c;
}

// How far `got` is from `want` the short way round, degrees.
float SwordMathDelta(float got, float want) { return game::combat::SwordMath::DeltaAngle(want, got); }

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -170 stays -170 and needs a full turn added to become
  // 190.
  float w = std::fmod(degrees, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

TEST_F(SwordSteeringTest, BladeRollsTowardsTheDirectionOfTheSwing) {
  StartSword(LaggingConfig());
  Press();
  struct Case {
    glm::vec2 step;
    float wantDegrees;
  } cases[] = {{{10, 0}, 0}, {{0, 10}, 90}, {{-10, 0}, 180}, {{0, -10}, -90}, {{7, 7}, 45}, {{-5, 8.66f}, 120}};
  for (const Case& c : cases) {
    // The lag left over from the previous direction halves each frame: 10 px shrinks to under
    // 0.001 px in 14 frames, too little to bend the new heading by half a degree.
    Drag(c.step, 14);
    // Compared the short way round because the roll may settle a full turn off the listed angle,
    // such as 270 for -90.
    EXPECT_NEAR(SwordMathDelta(sword->TargetAngle(), c.wantDegrees), 0.0f, 0.5f) << c.wantDegrees;
    EXPECT_NEAR(SwordMathDelta(sword->CurrentAngle(), c.wantDegrees), 0.0f, 0.5f) << c.wantDegrees;
    EXPECT_NEAR(SwordMathDelta(blade->transform().eulerAngles().z, sword->CurrentAngle()), 0.0f, 0.05f)
        << "the blade shows the current roll";
  }
}

TEST_F(SwordSteeringTest, TinyMovementKeepsTheHeading) {
  StartSword(LaggingConfig());
  Press();
  Drag({10, 0}, 5);
  Drag({0, 0}, 20);  // the near point catches up
  ASSERT_NEAR(sword->TargetAngle(), 0.0f, 0.5f);
  // The near point closes half of the 0.1 px gap. Taken as a direction, that would swing the
  // heading to 90.
  Drag({0, 0.1f});
  EXPECT_NEAR(sword->TargetAngle(), 0.0f, 0.5f) << "a step of 0.05 px is no direction";
  Drag({0, 10});
  EXPECT_NEAR(sword->TargetAngle(), 90.0f, 0.5f);
}

TEST_F(SwordSteeringTest, RollTurnsTheShortWayThrough180) {
  SwordConfig config = LaggingConfig();
  StartSword(config);
  Press();
  const float a = glm::radians(170.0f);
  Drag(glm::vec2(std::cos(a), std::sin(a)) * 10.0f, 14);
  ASSERT_NEAR(sword->CurrentAngle(), 170.0f, 0.5f);
  // Slowed down after the blade has reached 170; before this the roll jumps to its heading within
  // a frame.
  config.angleLerpSpeed = 6.0f;  // a tenth of the way per frame
  sword->SetConfig(config);
  float previous = sword->CurrentAngle();
  for (int i = 0; i < 60; ++i) {
    Drag(glm::vec2(std::cos(-a), std::sin(-a)) * 10.0f);
    // From 170 to -170 the short way is +20, through 180. The long way would lower the angle by
    // 340, and the first frame would already fail here.
    ASSERT_GE(sword->CurrentAngle(), previous - 1e-3f) << "frame " << i << ": turned back through 0";
    previous = sword->CurrentAngle();
  }
  // The current angle runs on past 180 rather than wrapping to -170, while the transform may
  // report either form, hence the wrap below.
  EXPECT_NEAR(sword->CurrentAngle(), 190.0f, 0.5f);
  EXPECT_NEAR(Wrap360(blade->transform().eulerAngles().z), 190.0f, 0.5f);
}

TEST_F(SwordSteeringTest, SmoothedRollSettlesOnTheHeadingWithoutOvershoot) {
  SwordConfig config = LaggingConfig();
  config.shouldUseLerp = false;
  config.smoothTime = 0.05f;
  config.angleSmoothTime = 0.08f;
  StartSword(config);
  Press();
  float previous = 0.0f;
  for (int i = 0; i < 40; ++i) {
    // Straight up from a roll of 0, so the angle has to climb to 90; the 40 frames last 0.67 s,
    // about eight angle smooth times.
    Drag({0, 10});
    ASSERT_GE(sword->CurrentAngle(), previous - 1e-3f) << i;
    ASSERT_LE(sword->CurrentAngle(), 90.0f + 1e-3f) << i;
    previous = sword->CurrentAngle();
  }
  EXPECT_NEAR(sword->CurrentAngle(), 90.0f, 0.5f);
}

}  // namespace
}  // namespace sword_test
