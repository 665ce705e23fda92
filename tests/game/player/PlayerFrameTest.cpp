// The player frame by frame: its first frame, the start by drag, the end of a push-back, the
// weapon's visuals and the laser, the scripted sword swing, and the camera's fall on death.
#include <gtest/gtest.h>

#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

// The hook puts the sword, the swing animator and the speed into the opposite of the expected
// state, so the checks can only pass if the first frame changed them. The maximum of 5 is set
// beforehand too, since health is taken from it in that frame.
TEST_F(PlayerFixture, TheFirstFrameSetsTheHealthStopsTheRideAndHandsTheSwordToTheDrag) {
  config.m_playerMaxHealth = 5;
  beforeFirstFrame = [&] {
    sword->SetEnabled(false);
    swingAnimator->SetEnabled(true);
    player->splineMovement->SetSpeed(3.0f);
  };
  StartLevel();
  EXPECT_EQ(player->Health(), 5);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(player->PathSpeed(), 0.0f);
  EXPECT_TRUE(sword->enabled());
  EXPECT_FALSE(swingAnimator->enabled());
  EXPECT_FALSE(player->splineMovement->enabled());  // the waiting level holds the ride
}

// --- start by drag ------------------------------------------------------------------------------

struct DragCase {
  const char* name;
  float pixelsPerFrame;  // the sword's sensitivity is 1: this is its MouseDelta
  // This and the defaults below describe a clear screen and a drag that starts nothing, so a row
  // that stops early expects the level to keep waiting.
  int popups = 0;
  bool weaponSelection = false;
  bool starts = false;
};

// Adds the drag cases to the player fixture.
class PlayerDragStartTest : public PlayerFixture, public ::testing::WithParamInterface<DragCase> {};

// The threshold applies to the movement within one frame, not to the whole drag: ten frames of 4
// pixels add up to 40 and still start nothing. It must also be exceeded, so exactly 5 is not
// enough while 5.5 is.
TEST_P(PlayerDragStartTest, ADragLongerThanTheThresholdStartsTheLevelWhenNothingCoversIt) {
  const DragCase& c = GetParam();
  // Reports the UI as present, so the popup count and the weapon selection alone decide whether a
  // long drag is blocked.
  Player::SetUiQueries({[] { return true; }, [&] { return c.popups; }, [&] { return c.weaponSelection; }});
  StartLevel();  // threshold 5 pixels
  // The finger goes down and rests for a frame first, so the movement in the loop is that of a
  // finger already held.
  finger.down = true;
  driver.Frame();
  for (int i = 0; i < 10; ++i) {
    finger.position.y += c.pixelsPerFrame;
    driver.Frame();
  }
  EXPECT_EQ(level->State(), c.starts ? LevelState::UserInput : LevelState::WaitingToStart);
  if (c.starts) {
    // Starting must also release the ride: the player reaches its default speed and moves along
    // +z.
    RunFor(0.2);
    EXPECT_FLOAT_EQ(player->PathSpeed(), kDefaultSpeed);
    EXPECT_GT(player->transform().position().z, 0.5f);
  } else {
    EXPECT_EQ(player->PathSpeed(), 0.0f);
  }
}

// The last two rows use the same 10 pixels as Long, so only the cover over the level can be what
// stops them.
INSTANTIATE_TEST_SUITE_P(Drags, PlayerDragStartTest,
                         ::testing::Values(DragCase{"Long", 10.0f, 0, false, true},
                                           DragCase{"JustOver", 5.5f, 0, false, true}, DragCase{"AtTheThreshold", 5.0f},
                                           DragCase{"Short", 4.0f}, DragCase{"UnderAPopup", 10.0f, 1},
                                           DragCase{"DuringWeaponSelection", 10.0f, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No queries are installed, so nothing can say that the level is covered, and the drag counts. It
// also runs sideways, where the cases above move along y: either direction starts the level.
TEST_F(PlayerFixture, WithoutAnyUiAnswerADragStartsTheLevel) {
  StartLevel();
  finger.down = true;
  driver.Frame();
  for (int i = 0; i < 3; ++i) {
    finger.position.x += 20.0f;
    driver.Frame();
  }
  EXPECT_EQ(level->State(), LevelState::UserInput);
}

// --- path speed ---------------------------------------------------------------------------------

TEST_F(PlayerFixture, APushBackLastsUntilThePlayersNextFrame) {
  // A push-back is a negative speed, and the player's next frame lifts anything below the default
  // back up to it. The default is thus a lower bound and not a fixed speed, which is why 9
  // survives a frame.
  StartPlaying();
  driver.Frame();
  player->SetSpeed(-4.0f);
  EXPECT_TRUE(player->IsMovingBack());
  driver.Frame();
  EXPECT_FLOAT_EQ(player->PathSpeed(), kDefaultSpeed);
  player->SetSpeed(9.0f);  // faster than the default is left alone
  driver.Frame();
  EXPECT_FLOAT_EQ(player->PathSpeed(), 9.0f);
  // The same rule called directly: 2 is raised to the default at once, with no frame in between.
  player->SetSpeed(2.0f);
  player->SetToDefaultSpeedOrGreater();
  EXPECT_FLOAT_EQ(player->PathSpeed(), kDefaultSpeed);
  // The earlier SetSpeed calls changed only the current speed and left the default itself alone.
  EXPECT_FLOAT_EQ(player->GetDefaultSpeed(), kDefaultSpeed);
}

// --- weapons ------------------------------------------------------------------------------------

struct WeaponCase {
  const char* name;
  WeaponType weapon;
  bool laserDataHidesSword;  // the laser's weapon data says no sword; the laser still shows it
  // In order, these stand for swordObject, kunai, laser and swordRoot. The laser shows swordObject
  // but hides swordRoot, so the two sword flags differ there.
  bool swordShown, kunaiShown, laserShown, plainSwordShown;
};

// Adds the weapon cases to the player fixture.
class PlayerWeaponVisualsTest : public PlayerFixture, public ::testing::WithParamInterface<WeaponCase> {};

// Equips the weapon, checks its parts after a frame, then goes back to the sword. The second half
// makes sure that a switch also hides what the previous weapon showed.
TEST_P(PlayerWeaponVisualsTest, ShowThePartsOfTheEquippedWeapon) {
  const WeaponCase& c = GetParam();
  // Index 2 is the laser's entry. It is changed before play starts, so the player begins with the
  // altered data.
  if (c.laserDataHidesSword) config.m_weaponDataArray[2].swordEnabled = false;
  StartPlaying();
  Equip(c.weapon);
  driver.Frame();
  EXPECT_EQ(swordObject->activeSelf(), c.swordShown);
  EXPECT_EQ(kunai->activeSelf(), c.kunaiShown);
  EXPECT_EQ(laser->activeSelf(), c.laserShown);
  EXPECT_EQ(swordRoot->activeSelf(), c.plainSwordShown);
  Equip(WeaponType::Sword);
  driver.Frame();
  EXPECT_TRUE(swordObject->activeSelf());
  EXPECT_TRUE(swordRoot->activeSelf());
  EXPECT_FALSE(kunai->activeSelf());
  EXPECT_FALSE(laser->activeSelf());
}

// The last two rows expect the same parts although the second clears swordEnabled: for the laser,
// that flag does not decide whether the sword object shows.
INSTANTIATE_TEST_SUITE_P(
    Weapons, PlayerWeaponVisualsTest,
    ::testing::Values(WeaponCase{"Sword", WeaponType::Sword, false, true, false, false, true},
                      WeaponCase{"ThrowingKnife", WeaponType::ThrowingKnife, false, false, true, false, false},
                      WeaponCase{"Laser", WeaponType::Laser, false, true, false, true, false},
                      WeaponCase{"LaserWhoseDataHidesTheSword", WeaponType::Laser, true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the two conditions for an active laser, each missing once.
struct LaserCase {
  const char* name;
  bool uiPresent;
  bool pressed;
  bool active;
};

// Adds the pointer cases to the player fixture.
class PlayerLaserTest : public PlayerFixture, public ::testing::WithParamInterface<LaserCase> {};

// A missing UI answer counts differently here than for the start by drag: it lets a drag start the
// level but keeps the laser off, even with the pointer held.
TEST_P(PlayerLaserTest, TheLaserIsActiveWhileTheUiIsUpAndThePointerHeld) {
  const LaserCase& c = GetParam();
  // The popup and weapon-selection queries are left empty, because this test depends only on
  // whether the UI is present.
  if (c.uiPresent) Player::SetUiQueries({[] { return true; }, nullptr, nullptr});
  StartPlaying();
  Equip(WeaponType::Laser);
  finger.down = c.pressed;
  driver.Frame();
  driver.Frame();
  // Makes sure that the animator is running, so a false flag means an idle laser and not one that
  // was never shown.
  ASSERT_TRUE(laserAnimator->isActiveAndEnabled());
  EXPECT_EQ(laserAnimator->GetBool("active"), c.active);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PlayerLaserTest,
                         ::testing::Values(LaserCase{"Held", true, true, true},
                                           LaserCase{"Released", true, false, false},
                                           LaserCase{"HeldWithoutUi", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both calls act at once, with no frame run between them. The hitbox is switched on first so that
// its going off during the swing can be seen. The drag and the animator must never both have the
// sword, so their enabled flags always swap.
TEST_F(PlayerFixture, AScriptedSwingTakesTheSwordFromTheDragAndGivesItBack) {
  StartPlaying();
  hitbox->SetActive(true);
  player->StartSwordAnimation("swing");
  EXPECT_FALSE(sword->enabled());
  EXPECT_FALSE(hitbox->activeSelf());
  EXPECT_TRUE(swingAnimator->enabled());
  EXPECT_TRUE(swingAnimator->IsTriggerSet("swing"));
  player->EndSwordAnimation();
  EXPECT_TRUE(sword->enabled());
  EXPECT_TRUE(hitbox->activeSelf());
  EXPECT_FALSE(swingAnimator->enabled());
}

// --- the camera's fall ----------------------------------------------------------------------------

TEST_F(PlayerFixture, TheDeathAnimationMovesTheCameraRootToItsHeightAndRollTogether) {
  // All settings are made before play starts. Linear easing turns the halfway values into plain
  // averages: the height between 1.6 and 0.25 is 0.925, and half of 45 degrees is 22.5.
  playerConfig.deathAnimationConfig.targetCameraHeight = 0.25f;
  playerConfig.deathAnimationConfig.targetCameraZRotation = 45.0f;
  playerConfig.deathAnimationConfig.heightEasing = engine::anim::Ease::Linear;
  playerConfig.deathAnimationConfig.rotationEasing = engine::anim::Ease::Linear;
  playerConfig.deathAnimationConfig.animationTime = 0.5f;
  StartPlaying();
  Hit(3);
  RunFor(0.25);
  const glm::vec3 halfway = cameraRoot->transform().localPosition();
  // The height changes by 2.7 a second and the roll by 90 degrees a second, so both tolerances
  // allow for about 0.022 s of difference in timing.
  EXPECT_NEAR(halfway.y, 1.6f + (0.25f - 1.6f) * 0.5f, 0.06f);
  EXPECT_NEAR(cameraRoot->transform().localEulerAngles().z, 22.5f, 2.0f);
  // Brings the total to 0.65 s, past the 0.5 s of the animation, so the end values can be checked
  // tightly.
  RunFor(0.4);
  EXPECT_NEAR(cameraRoot->transform().localPosition().y, 0.25f, 1e-4f);
  // Sideways position and pitch have no target in the configuration and must be left as they were.
  EXPECT_NEAR(cameraRoot->transform().localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(cameraRoot->transform().localEulerAngles().z, 45.0f, 1e-2f);
  EXPECT_NEAR(cameraRoot->transform().localEulerAngles().x, 0.0f, 1e-2f);
  // The finished animation must not stay behind in the tween list.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Drops whatever the fixture had set in favour of the built-in values. After 0.7 s the 0.6 s
// animation is over, and since an easing ends on its target, the result does not depend on which
// easing is used.
TEST_F(PlayerFixture, TheShippedDeathAnimationEndsAtItsTargets) {
  playerConfig.deathAnimationConfig = {};  // 0.6 high, 70 degrees, in 0.6 s
  StartPlaying();
  Hit(3);
  RunFor(0.7);
  EXPECT_NEAR(cameraRoot->transform().localPosition().y, 0.6f, 1e-4f);
  EXPECT_NEAR(cameraRoot->transform().localEulerAngles().z, 70.0f, 1e-2f);
}

// Height and roll share a single tween, hence the count of 1 in mid-fall. Destroying the player
// must end that tween as well.
TEST_F(PlayerFixture, TheFallDiesWithThePlayerObject) {
  StartPlaying();
  Hit(3);
  RunFor(0.1);
  ASSERT_EQ(tweens.ActiveCount(), 1u);
  driver.world().Destroy(&player->gameObject());
  RunFor(0.2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace player_test
