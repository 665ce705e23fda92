// The player's hits and death: contacts by layer and the enemy-sword rule, health and the damage
// level, the level's end state, the slice tutorial, what dying switches off, and the level letting
// go of a player that is gone.
#include <gtest/gtest.h>

#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using game::player::SwordOwnerState;

// --- contacts by layer ----------------------------------------------------------------------------

struct ContactCase {
  // One contact and what it costs. The defaults leave the combat lookups unset and expect no harm,
  // so a case names only what differs.
  const char* name;
  const char* layer;
  bool deathCollider = false;  // the other collider carries PlayerDeathCollider
  bool withLookups = false;    // combat answers the enemy and slicable questions
  SwordOwnerState owner = SwordOwnerState::NoEnemy;
  bool slicable = false;
  bool withProjectile = false;  // the other object is a projectile
  bool hurts = false;
};

class PlayerContactTest : public PlayerFixture, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PlayerContactTest, CostsHealthOnlyForWhatMayHurt) {
  const ContactCase& c = GetParam();
  StartPlaying();
  if (c.withLookups) {
    // Both lambdas ignore which object they are asked about, since a single other object takes
    // part in each case.
    Player::SetCombatLookups({[&](GameObject&) { return c.owner; }, [&](GameObject&) { return c.slicable; }});
  }
  GameObject* other = Other(c.layer);
  if (c.deathCollider) other->AddComponent<game::player::PlayerDeathCollider>();
  RecordingProjectile* projectile = c.withProjectile ? other->AddComponent<RecordingProjectile>() : nullptr;

  Touch(*other);

  // The player starts with 3 health, so one hurting contact leaves 2. The sound must agree with
  // the health, which catches a harmless contact that is still heard.
  EXPECT_EQ(player->Health(), c.hurts ? 2 : 3);
  EXPECT_EQ(audio->Count("player_get_hit"), c.hurts ? 1 : 0);
  if (projectile) {
    EXPECT_EQ(projectile->successes, 1);
  }
}

// The sword cases differ from the first one in a single answer at a time: the blade hurts only if
// its owner is Active and slicable, and not at all without lookups. PlayerDeathCollider overrides
// this and hurts even when the owner is Removed or there are no lookups.
INSTANTIATE_TEST_SUITE_P(
    Layers, PlayerContactTest,
    ::testing::Values(
        ContactCase{.name = "Enemy", .layer = "Enemy", .hurts = true}, ContactCase{.name = "Pickup", .layer = "Pickup"},
        ContactCase{.name = "Default", .layer = "Default"}, ContactCase{.name = "Level", .layer = "Level"},
        ContactCase{.name = "SwordOfActiveSlicableEnemy",
                    .layer = "EnemySword",
                    .withLookups = true,
                    .owner = SwordOwnerState::Active,
                    .slicable = true,
                    .hurts = true},
        ContactCase{.name = "SwordOfRemovedEnemy",
                    .layer = "EnemySword",
                    .withLookups = true,
                    .owner = SwordOwnerState::Removed,
                    .slicable = true},
        ContactCase{.name = "SwordOfSlicedEnemy",
                    .layer = "EnemySword",
                    .withLookups = true,
                    .owner = SwordOwnerState::Active,
                    .slicable = false},
        ContactCase{.name = "SwordWithoutEnemy",
                    .layer = "EnemySword",
                    .withLookups = true,
                    .owner = SwordOwnerState::NoEnemy,
                    .slicable = true},
        ContactCase{.name = "DeathColliderOfRemovedEnemy",
                    .layer = "EnemySword",
                    .deathCollider = true,
                    .withLookups = true,
                    .owner = SwordOwnerState::Removed,
                    .hurts = true},
        ContactCase{.name = "DeathColliderWithoutCombat", .layer = "EnemySword", .deathCollider = true, .hurts = true},
        ContactCase{.name = "SwordWithoutCombat", .layer = "EnemySword"},
        ContactCase{.name = "EnemyProjectile", .layer = "Projectile_Enemy", .withProjectile = true, .hurts = true},
        ContactCase{.name = "EnemyProjectileWithoutComponent", .layer = "Projectile_Enemy", .hurts = true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- health, death and the level ------------------------------------------------------------------

TEST_F(PlayerFixture, TheThirdHitKillsAndAFourthInTheSameFrameDoesNothing) {
  StartPlaying();
  Hit(2);
  EXPECT_EQ(player->Health(), 1);
  EXPECT_TRUE(player->IsAlive());
  Hit(2);  // the third kills; the fourth finds no health left
  EXPECT_EQ(player->Health(), 0);
  EXPECT_FALSE(player->IsAlive());
  // Four hits were dealt but only three are heard, so a hit on a dead player is dropped before its
  // sound and not just before the health is changed.
  EXPECT_EQ(audio->Count("player_get_hit"), 3);
  EXPECT_EQ(audio->Count("player_death"), 1);
  EXPECT_EQ(level->State(), LevelState::Lost);
}

// Hits cost health once the completed levels reach the configured level. With that level at 2, two
// hits leave 3 health after 0 or 1 completed levels, and 1 health after 2.
struct DamageLevelCase {
  int levelToStartPlayerTakeDamage;
  int completedLevels;
  int healthAfterTwoHits;
};

class PlayerDamageLevelTest : public PlayerFixture, public ::testing::WithParamInterface<DamageLevelCase> {};

TEST_P(PlayerDamageLevelTest, HitsBelowTheDamageLevelSoundButKeepTheHealth) {
  config.levelToStartPlayerTakeDamage = GetParam().levelToStartPlayerTakeDamage;
  StartPlaying();
  // Set only after play has begun, so the count must be read when a hit lands. A value kept from
  // the start would miss this change.
  save.Data().m_levelCount = GetParam().completedLevels;
  Hit(2);
  EXPECT_EQ(player->Health(), GetParam().healthAfterTwoHits);
  EXPECT_EQ(audio->Count("player_get_hit"), 2);
  EXPECT_TRUE(player->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, PlayerDamageLevelTest,
                         ::testing::Values(DamageLevelCase{2, 0, 3}, DamageLevelCase{2, 1, 3}, DamageLevelCase{2, 2, 1},
                                           DamageLevelCase{0, 0, 1}));

// The level's state before the player dies and the one expected afterwards. A win is final, while
// both waiting and playing turn into a loss.
struct EndStateCase {
  const char* name;
  LevelState before;
  LevelState after;
};

class PlayerDeathLevelStateTest : public PlayerFixture, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(PlayerDeathLevelStateTest, DyingLosesTheLevelUnlessItIsWon) {
  StartLevel();
  // StartLevel leaves the level waiting, so that case needs no further step. The other two are
  // moved on from there.
  if (GetParam().before == LevelState::UserInput) level->StartGameplay();
  if (GetParam().before == LevelState::Win) level->ForceCompleteLevelWin();
  // Stops the test if the setup did not reach the wanted state, since the state after death would
  // then prove nothing.
  ASSERT_EQ(level->State(), GetParam().before);
  Hit(3);
  EXPECT_FALSE(player->IsAlive());
  EXPECT_EQ(level->State(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(States, PlayerDeathLevelStateTest,
                         ::testing::Values(EndStateCase{"Playing", LevelState::UserInput, LevelState::Lost},
                                           EndStateCase{"Waiting", LevelState::WaitingToStart, LevelState::Lost},
                                           EndStateCase{"Won", LevelState::Win, LevelState::Win}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, DyingStopsTheRideTheCameraAimAndTheBladeAndHappensOnce) {
  StartPlaying();
  RunFor(0.2);
  // The ride has to be under way first, or the zero speed after death would show nothing.
  ASSERT_GT(player->PathSpeed(), 0.0f);
  // Switched on by hand, so that finding it off later is the work of the death.
  handler->SetEnabled(true);
  Hit(3);
  player->Die();  // already dead: nothing again
  EXPECT_EQ(audio->Count("player_death"), 1);
  EXPECT_EQ(vignette->damagePlays, 1);
  EXPECT_EQ(player->PathSpeed(), 0.0f);
  EXPECT_FALSE(characterAnimator->GetBool("alive"));
  EXPECT_FALSE(player->smoothLookAt->enabled());
  EXPECT_FALSE(handler->enabled());
  EXPECT_FALSE(swordSkins->activeSelf());
  EXPECT_FALSE(trailSkins->activeSelf());

  // A dead player ignores the speed helpers, so neither the level nor a speed trigger moves it on.
  player->SetSpeed(5.0f);
  player->SetToDefaultSpeedOrGreater();
  EXPECT_EQ(player->PathSpeed(), 0.0f);
  // The default speed reads as 0 too, so code that copies it into the speed cannot set a dead
  // player moving.
  EXPECT_EQ(player->GetDefaultSpeed(), 0.0f);
  RunFor(0.1);  // the body's last move lands at the next physics step
  const float z = player->transform().position().z;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(player->transform().position().z, z);
}

TEST_F(PlayerFixture, TheSliceTutorialTurnsHitsIntoItsEventAndKeepsTheHealth) {
  StartPlaying();
  int raised = 0;
  int id = player->OnPlayerDeathInSliceTutorial.Add([&] { ++raised; });
  // Switched off first, so that entering the tutorial is what switches it on.
  handler->SetEnabled(false);
  player->SetIsInSliceTutorial(true);
  EXPECT_TRUE(handler->enabled());

  // Five hits are more than the 3 health, so the player would be dead if the tutorial let them
  // through.
  Hit(5);
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(player->Health(), 3);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(audio->Count("player_get_hit"), 0);
  EXPECT_FALSE(handler->enabled());  // the tutorial hands it back when it puts the player back

  player->OnPlayerDeathInSliceTutorial.Remove(id);
  player->SetIsInSliceTutorial(false);
  Hit();
  // The count would stay at 5 anyway, as the listener has been removed. The drop from 3 to 2
  // health is what shows that ordinary hits are back.
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(player->Health(), 2);
}

TEST_F(PlayerFixture, TheSliceTutorialEventIsSafeWithoutListenersAndToLeaveWhileRaised) {
  StartPlaying();
  player->SetIsInSliceTutorial(true);
  Hit();  // no listener: nothing happens
  std::vector<std::string> calls;
  // Declared ahead of Add so that the lambda can capture it by reference. It receives the real id
  // when Add returns, before a hit raises the event.
  int first = 0;
  first = player->OnPlayerDeathInSliceTutorial.Add([&] {
    calls.push_back("first");
    // The listener removes itself while the event is going through its listeners. The second one
    // must neither be skipped in that round nor be lost for the next.
    player->OnPlayerDeathInSliceTutorial.Remove(first);
  });
  player->OnPlayerDeathInSliceTutorial.Add([&] { calls.push_back("second"); });
  Hit(2);
  // The first hit calls both listeners and the next one only the second, which makes three entries
  // in this order.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(player->Health(), 3);
}

TEST_F(PlayerFixture, TheLevelLetsGoOfAPlayerThatIsGone) {
  StartPlaying();
  // Shows that the level held the player beforehand, so the null below comes from the removal.
  ASSERT_EQ(level->GetPlayer(), player);
  driver.world().Destroy(&player->gameObject());
  driver.Frame();
  EXPECT_EQ(level->GetPlayer(), nullptr);
  RunFor(0.2);  // the level's frames go on without asking a player that is gone
  // A player that was removed has not died, so the level must go on playing and not count as lost.
  EXPECT_EQ(level->State(), LevelState::UserInput);
}

}  // namespace
}  // namespace player_test
