// The slice tutorial trigger in a running level: its thresholds in the order they are reached, what
// counts, the restart after a death (and the blade coming back), the passes after the first, the
// tutorial curve, and a trigger entered by anything else or started again and again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/tutorial/SliceTutorialTestSupport.h"

namespace tutorial_test {
namespace {

using engine::time::Time;

// What the tutorial looks like after each count.
struct Stage {
  bool hint;        // the hint is on the HUD
  bool slowMotion;  // the game is held slowed
  bool running;     // still counting
};

// One row of the threshold test. afterEachCount holds one stage per cut and must have one to three
// entries: its last entry is read at the end, and the test has three targets. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct ThresholdCase {
  const char* name;
  int hide, stop, end;
  std::vector<Stage> afterEachCount;
};

class SliceTutorialThresholdTest : public TutorialFixture, public ::testing::WithParamInterface<ThresholdCase> {};

// Cuts one new target per expected stage and compares the hint, the hold and the running state
// after each. For thresholds 1, 2, 3 the first cut hides the hint, the second releases the slow
// motion and the third ends the tutorial.
TEST_P(SliceTutorialThresholdTest, EachThresholdActsWhenTheCounterReachesIt) {
  const ThresholdCase& c = GetParam();
  StartTutorialLevel(c.hide, c.stop, c.end);
  PlayerEnters();
  driver.Frame();
  // All three must be on before the first cut, otherwise a false further down would not prove that
  // a threshold switched anything off.
  ASSERT_TRUE(HintShowing());
  ASSERT_TRUE(timeScale->IsSlowMotionEnabled());
  ASSERT_TRUE(player->IsInSliceTutorial());

  std::vector<GameObject*> targets = crates;
  // An object counts only once, so the longest case, with three counts, needs a third crate.
  targets.push_back(MakeCrate("Crate_2", {0.0f, 0.0f, 18.0f}));
  for (size_t i = 0; i < c.afterEachCount.size(); ++i) {
    SCOPED_TRACE("after count " + std::to_string(i + 1));
    Cut(*targets[i]);
    const Stage& want = c.afterEachCount[i];
    EXPECT_EQ(HintShowing(), want.hint);
    // This asks the trigger whether it still holds the slow motion. The manager may go on playing
    // the released curve for a while, so it is asked only after the run below.
    EXPECT_EQ(trigger->IsSlowMotionEnabled(), want.slowMotion);
    EXPECT_EQ(trigger->IsRunning(), want.running);
    // On a first pass the player's tutorial flag goes off together with the trigger's running
    // state.
    EXPECT_EQ(player->IsInSliceTutorial(), want.running);
  }
  // A released slow motion plays its curve out and the game is back at full speed.
  driver.RunFor(1.5);
  // The curve lasts one second, so 1.5 seconds are enough for a released one to finish. Only the
  // case that ends before its slow motion threshold expects it to be still enabled here.
  EXPECT_EQ(timeScale->IsSlowMotionEnabled(), c.afterEachCount.back().slowMotion);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SliceTutorialThresholdTest,
    ::testing::Values(
        ThresholdCase{"HideThenSlowMotionThenEnd", 1, 2, 3,
                      {{false, true, true}, {false, false, true}, {false, false, false}}},
        ThresholdCase{"SlowMotionFirstThenHideAndEndTogether", 2, 1, 2, {{true, false, true}, {false, false, false}}},
        ThresholdCase{"AllAtTheFirstCount", 1, 1, 1, {{false, false, false}}},
        // Ending does not touch the slow motion: it stays held until its own threshold, which an
        // ended tutorial no longer reaches.
        ThresholdCase{"EndBeforeSlowMotion", 1, 3, 1, {{false, true, false}}}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// The thresholds of 10 are out of reach, as the counter gets no further than 4, so nothing ends
// while the counting rules are tried.
TEST_F(TutorialFixture, TheSameObjectOrItsHalvesCountOnceAndEachNewProjectileCounts) {
  StartTutorialLevel(/*hide=*/10, /*stop=*/10, /*end=*/10);
  PlayerEnters();

  Cut(*crates[0]);
  Cut(*crates[0]);  // two contacts of one swing
  EXPECT_EQ(trigger->SliceCounter(), 1);
  GameObject* half = MakeCrate("Crate_0_half", {0.5f, 0.0f, 14.0f});
  // The half is a new object that the trigger has not met before, so only this mark can keep it
  // from being counted.
  half->GetComponent<game::combat::Slicable>()->SetIsSlicedPart(true);
  Cut(*half);
  EXPECT_EQ(trigger->SliceCounter(), 1) << "a half of an earlier cut is no new cut";
  Cut(*crates[1]);
  EXPECT_EQ(trigger->SliceCounter(), 2);

  GameObject* first = Projectile("Knife_0");
  GameObject* second = Projectile("Knife_1");
  Deflect(*first);
  Deflect(*first);
  EXPECT_EQ(trigger->SliceCounter(), 3) << "the same projectile twice counts once";
  // Deflecting and sending back are separate blade events that feed the same counter: two crates
  // and two projectiles make 4.
  SendBack(*second);
  EXPECT_EQ(trigger->SliceCounter(), 4) << "a second projectile counts";
}

TEST_F(TutorialFixture, OnlyCountsBetweenItsStartAndItsEnd) {
  // With every threshold at 1, the first counted cut also ends the tutorial.
  StartTutorialLevel(1, 1, 1);
  Cut(*crates[0]);
  EXPECT_EQ(trigger->SliceCounter(), 0) << "before the player reached the trigger";
  PlayerEnters();
  // A different crate is cut here, so the result does not depend on whether the early cut of the
  // first one was remembered.
  Cut(*crates[1]);
  EXPECT_EQ(trigger->SliceCounter(), 1);
  EXPECT_FALSE(trigger->IsRunning());
  // A fresh crate rules out the once-per-object rule as the reason the counter stays at 1.
  Cut(*MakeCrate("Crate_2", {0.0f, 0.0f, 18.0f}));
  EXPECT_EQ(trigger->SliceCounter(), 1) << "after it ended";
}

TEST_F(TutorialFixture, OnTheFirstPassItOutlinesShowsTheHintAndPostsTheStart) {
  StartTutorialLevel();
  // The outline comes with the trigger's activation, while the hint waits for the player to enter.
  EXPECT_TRUE(Outlined(*crates[0])) << "outlined before the player arrives";
  EXPECT_FALSE(HintShowing());
  PlayerEnters();
  DeliverEvents();
  EXPECT_TRUE(HintShowing());
  EXPECT_TRUE(trigger->IsTutorialViewEnabled());
  EXPECT_EQ(started.names, std::vector<std::string>{"tutorial_slice"});
}

TEST_F(TutorialFixture, LaterPassesStillSlowTimeAndCountButShowNothing) {
  // This has to be set before the level starts, because the outlines are decided when the trigger
  // is activated.
  firstLoop = false;
  StartTutorialLevel(1, 2, 3);
  EXPECT_FALSE(Outlined(*crates[0]));
  PlayerEnters();
  // The queue is emptied first, so an empty list below means that no start event was posted, not
  // that one is still waiting.
  DeliverEvents();
  EXPECT_NEAR(ScaleAfterFrame(), kCurve0Lowest, 1e-4f);
  EXPECT_FALSE(HintShowing());
  EXPECT_FALSE(Outlined(*crates[0]));
  EXPECT_FALSE(player->IsInSliceTutorial());
  EXPECT_TRUE(started.names.empty());

  // Two cuts reach the stop threshold of 2 but not the end threshold of 3, which shows that
  // counting and releasing work without a hint.
  Cut(*crates[0]);
  Cut(*crates[1]);
  EXPECT_EQ(trigger->SliceCounter(), 2);
  EXPECT_FALSE(trigger->IsSlowMotionEnabled());
}

// A curve index and the lowest key of the curve it should select, which is how the test recognises
// the curve.
struct CurveCase {
  int index;
  float lowest;
};

class SliceTutorialCurveTest : public TutorialFixture, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(SliceTutorialCurveTest, TheCurveIndexPicksTheHeldCurveAndAnIndexOutsideTheListTheFirst) {
  StartTutorialLevel();
  // The index is set after activation and still takes effect, so it is read when the slow motion
  // starts.
  trigger->slowMotionCurveIndex = GetParam().index;
  PlayerEnters();
  // Each curve climbs to 1.0 within a second when it plays, so a value that stays at the lowest
  // key for 30 frames shows that the curve is held at its start.
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_NEAR(ScaleAfterFrame(), GetParam().lowest, 1e-4f) << "held at the curve's lowest key";
  }
}

// The list has two curves, so -1 and 2 lie just outside it at either end; both must give the first
// curve's 0.1.
INSTANTIATE_TEST_SUITE_P(Indices, SliceTutorialCurveTest,
                         ::testing::Values(CurveCase{0, kCurve0Lowest}, CurveCase{1, kCurve1Lowest},
                                           CurveCase{-1, kCurve0Lowest}, CurveCase{2, kCurve0Lowest}));

TEST_F(TutorialFixture, WithoutShouldStartSlowMotionTheGameKeepsItsSpeed) {
  StartTutorialLevel();
  // Only the slowing is switched off; the tutorial must still start and run.
  trigger->shouldStartSlowMotion = false;
  PlayerEnters();
  EXPECT_FLOAT_EQ(ScaleAfterFrame(), 1.0f);
  EXPECT_TRUE(trigger->IsRunning());
}

TEST_F(TutorialFixture, ADeathPutsThePlayerBackResetsAndEndsTheTutorialAndTheBladeComesBack) {
  // One cut stays well below thresholds of 5, so only the death can end this tutorial.
  StartTutorialLevel(/*hide=*/5, /*stop=*/5, /*end=*/5);
  // The player enters at z = 9, and the revive multiplier of 2 puts the revive point at 7, which
  // is the kTriggerZ - 3 expected below.
  player->splineMovement->SetCurrentPositionOnSpline({0.0f, 0.0f, kTriggerZ - 1.0f});
  PlayerEnters();
  Cut(*crates[0]);
  auto* health = crates[1]->GetComponent<game::combat::HealthComponent>();
  // The second crate goes from 2 to 1, so a reset by the reloader can be told from a crate that
  // was never hurt.
  health->TakeDamage(1);
  ASSERT_EQ(health->Health, 1);
  // Made before the death so that the restart has a projectile in the level to remove.
  GameObject* projectile = Projectile("Arrow_0");
  const int healthBefore = player->Health();

  player->TakeDamage();  // the hit raises the death-in-tutorial event instead

  EXPECT_EQ(player->Health(), healthBefore) << "no health lost";
  EXPECT_NEAR(player->transform().position().z, kTriggerZ - 3.0f, 0.05f) << "two steps back on the path";
  EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-4f);
  EXPECT_EQ(health->Health, 2) << "the reloader reset the crate";
  EXPECT_TRUE(projectile->destroyMarked()) << "the level's projectiles go";
  EXPECT_EQ(trigger->SliceCounter(), 0);
  EXPECT_FALSE(trigger->IsRunning());
  EXPECT_FALSE(player->IsInSliceTutorial());
  EXPECT_FALSE(HintShowing());
  EXPECT_TRUE(trigger->IsSlowMotionEnabled()) << "a restart leaves the slow motion as it is";
  EXPECT_FALSE(blade->enabled()) << "the hit switched the blade off";

  // The blade is switched back on during the next frame and not within the hit itself, so the
  // frame has to run before this check.
  driver.Frame();
  EXPECT_TRUE(blade->enabled()) << "the blade must not stay off when the player does not ride through again";
  EXPECT_TRUE(player->IsAlive());

  // Riding in again starts it anew, and it counts from zero.
  PlayerEnters();
  EXPECT_TRUE(trigger->IsRunning());
  EXPECT_TRUE(player->IsInSliceTutorial());
  // The counter was set to zero by the death, so this first cut of the new run gives 1.
  Cut(*crates[1]);
  EXPECT_EQ(trigger->SliceCounter(), 1);
  // A hit outside the tutorial costs health again.
  trigger->countOfCollisionsToEndTutorial = 1;
  // The counter already stands at 1, so this cut takes it to 2, past the lowered threshold. The
  // tutorial must end when a threshold is passed as well as when it is met exactly.
  Cut(*MakeCrate("Crate_2", {0.0f, 0.0f, 18.0f}));
  ASSERT_FALSE(player->IsInSliceTutorial());
  player->TakeDamage();
  EXPECT_EQ(player->Health(), healthBefore - 1);
}

TEST_F(TutorialFixture, AnyColliderSlowsTimeButOnlyThePlayerStartsItEvenWithNoPlayerAround) {
  StartTutorialLevel();
  // The fixture's player pointer is what the tutorial service returns, so it is kept aside to be
  // restored below.
  game::player::Player* riding = player;
  player = nullptr;  // between levels: the game manager has no player
  SomethingElseEnters();
  EXPECT_TRUE(trigger->IsSlowMotionEnabled());
  EXPECT_FALSE(trigger->IsRunning());
  EXPECT_FALSE(HintShowing());

  // PlayerEnters uses this pointer, so it must be back before the player's own entry.
  player = riding;
  // With the player at z = 6 and a multiplier of 2, the revive point is 6 - 2 = 4, even though
  // another collider entered.
  riding->splineMovement->SetCurrentPositionOnSpline({0.0f, 0.0f, 6.0f});
  SomethingElseEnters();
  EXPECT_NEAR(trigger->PositionToRevivePlayer().z, 4.0f, 0.05f) << "the player's place is taken when it is there";
  EXPECT_FALSE(trigger->IsRunning());
  PlayerEnters();
  EXPECT_TRUE(trigger->IsRunning());
}

// Drives a second trigger whose tutorial is started by the spawner's event, then follows the
// number of listeners on the blade through start, repeated starts and end.
TEST_F(TutorialFixture, AShooterStartsItsTutorialWithEveryProjectileListeningOnceAndLettingGoAtTheEnd) {
  StartTutorialLevel();
  Shooter shooter = MakeShooter();
  // The name given in MakeShooter must have led the trigger to the shooter's own kind of reloader.
  ASSERT_NE(dynamic_cast<game::tutorial::SliceTutorialEnemyShootReloader*>(shooter.trigger->Reloader()), nullptr);

  shooter.trigger->OnTriggerEnter(*player->gameObject().GetComponent<engine::physics::Collider>());
  EXPECT_FALSE(shooter.trigger->IsRunning()) << "the shooter starts this one, not the player";
  // The count is taken after the player's entry and before the first shot, so any difference comes
  // from the tutorial starting.
  const size_t listenersBefore = blade->OnCollideWithReflectableObject.size();
  // Each release asks the tutorial to start again. If each start added its own listener, the count
  // would be four higher instead of one.
  for (int shot = 0; shot < 4; ++shot) shooter.spawner->OnProjectileSpawn.Invoke({0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(shooter.trigger->IsRunning());
  EXPECT_TRUE(shooter.spawner->IsOutlineEnabled) << "its projectiles are outlined while the hint shows";
  EXPECT_EQ(blade->OnCollideWithReflectableObject.size(), listenersBefore + 1) << "it listens once";
  Deflect(*Projectile("Arrow_0"));
  EXPECT_EQ(shooter.trigger->SliceCounter(), 1);
  Deflect(*Projectile("Arrow_1"));
  // The second deflection reaches all three thresholds of 2, so it both counts and ends the
  // tutorial.
  EXPECT_EQ(shooter.trigger->SliceCounter(), 2);
  EXPECT_FALSE(shooter.trigger->IsRunning());
  EXPECT_EQ(blade->OnCollideWithReflectableObject.size(), listenersBefore) << "and lets go of all it heard";
  Deflect(*Projectile("Arrow_2"));
  EXPECT_EQ(shooter.trigger->SliceCounter(), 2) << "nothing counts after the end";

  // Disabled, the trigger no longer hears its shooter.
  shooter.trigger->SetEnabled(false);
  // This is the same event that started the tutorial above, so if the trigger were still listening
  // it would be running again.
  shooter.spawner->OnProjectileSpawn.Invoke({0.0f, 1.0f, 0.0f});
  EXPECT_FALSE(shooter.trigger->IsRunning());
}

// One release and the roll it should give the hint.
struct ShotDirectionCase {
  const char* name;
  glm::vec3 cutDirection;  // of the projectile released
  float rollDegrees;       // of the cut hint
};

class SliceTutorialShotTest : public TutorialFixture, public ::testing::WithParamInterface<ShotDirectionCase> {};

TEST_P(SliceTutorialShotTest, TheHintFollowsTheProjectilesCutDirection) {
  StartTutorialLevel();
  Shooter shooter = MakeShooter();
  // The event carries the cut direction and starts the tutorial by itself, so the player does not
  // have to enter.
  shooter.spawner->OnProjectileSpawn.Invoke(GetParam().cutDirection);
  ASSERT_TRUE(HintShowing());
  // The roll is read from the slice view's root, relative to its parent, as a z angle in degrees.
  const glm::quat roll = hud->sliceTutorialView->root->transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(roll)).z, GetParam().rollDegrees, 0.01f);
}

// Straight up lies a quarter turn from the x axis, hence 90 degrees. A zero vector has no angle of
// its own, so the hint must keep the default's 0.
INSTANTIATE_TEST_SUITE_P(Shots, SliceTutorialShotTest,
                         ::testing::Values(ShotDirectionCase{"CutUpwards", {0, 1, 0}, 90.0f},
                                           ShotDirectionCase{"NoCutDirectionUsesTheDefault", {0, 0, 0}, 0.0f}),
                         [](const ::testing::TestParamInfo<ShotDirectionCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TutorialFixture, ADeathInAShootersTutorialLetsItShootAgainAtOnceWithFullHealth) {
  StartTutorialLevel();
  Shooter shooter = MakeShooter();
  // These frames let the shooter fire on its own and enter its 100 second wait.
  driver.Frames(5);
  ASSERT_FALSE(shooter.shoot->IsShooting) << "it shot once and waits its long delay";
  // The release by hand makes sure the tutorial is running, which is what turns the player's hit
  // into a restart.
  shooter.spawner->OnProjectileSpawn.Invoke({0.0f, 0.0f, 0.0f});
  shooter.health->TakeDamage(1);
  ASSERT_TRUE(shooter.trigger->IsRunning());

  player->TakeDamage();
  EXPECT_EQ(shooter.health->Health, 2);
  EXPECT_FALSE(shooter.trigger->IsRunning());
  // One frame is tiny against the 100 second delay, so shooting again here can only come from the
  // restart.
  driver.Frame();
  EXPECT_TRUE(shooter.shoot->IsShooting) << "the wait was cut short";
}

TEST_F(TutorialFixture, ATriggerThatGoesWhileHoldingTheGameSlowedReleasesIt) {
  StartTutorialLevel();
  PlayerEnters();
  driver.Frame();
  // Paused is the state of a held slow motion: the manager's timer stands still at the start of
  // the curve.
  ASSERT_EQ(timeScale->SlowMotionState(), game::core::TimerState::Paused);
  // From here on the trigger pointer must not be used. The frame after this lets the destruction
  // take effect, and the run then gives the released curve time to finish.
  driver.world().Destroy(&trigger->gameObject());
  driver.Frame();
  driver.RunFor(1.5);
  EXPECT_FALSE(timeScale->IsSlowMotionEnabled());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The player stays usable: nothing listens for it any more.
  EXPECT_EQ(player->OnPlayerDeathInSliceTutorial.listenerCount(), 0u);
}

}  // namespace
}  // namespace tutorial_test
