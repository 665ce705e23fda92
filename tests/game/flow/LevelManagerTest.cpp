// The level state machine: start, win and loss with their real-time delays, skips, the consent gate,
// the boss rule (real enemies under the level), camera targets, and the coin tallies.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/GameABTest.h"
#include "sdk/consent/ImmediateConsentPlatform.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::flow;
using game::core::EventManager;
using game::enemies::Enemy;
using game::enemies::EnemyType;

// Runs a LevelManager frame by frame in a test world and checks its state, the end events it posts
// and the real time at which they come. Apart from the bonus name test, each test calls StartGame
// first, so that the GameManager exists, then MakeLevel, then steps frames. The tests steer the
// level through this fake's fields, through direct calls and through enemies placed below the
// level object; the answers are read from the level's state, this fake and EndEvents. The managers
// keep process-wide state, so the fixture resets them before and after each test.
struct FakePlayer : ILevelPlayer {
  bool reachedEnd = false;
  float speed = 0.0f;
  bool gameplay = false;
  // Counted rather than flagged, so that a test can tell one call at the start from a call on
  // every frame.
  int defaultSpeedCalls = 0;
  bool HasReachedEnd() const override { return reachedEnd; }
  float PathSpeed() const override { return speed; }
  void SetGameplayEnabled(bool enabled) override { gameplay = enabled; }
  void SetToDefaultSpeedOrGreater() override { ++defaultSpeedCalls; }
};

// Registered for both the win and the loss event, so a test sees which one came, how often and
// when. The time noted is unscaled, which keeps the measured delays comparable under slow motion.
struct EndEvents : game::core::IEventListener {
  std::vector<std::pair<uint32_t, double>> posted;  // id, real time
  void OnEvent(const game::core::EventPtr& e) override { posted.emplace_back(e->id, engine::time::Time::realtimeSinceStartup()); }
};

class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    GameManager::ResetStaticsForTests();
    LevelManager::ResetForTests();
    // The process id in the name keeps test processes that run side by side out of each other's
    // data.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-level-" + std::to_string(::getpid()));
    engine::platform::Application::SetPersistentDataPath(dataDir);
    services = sdk::MakeImmediateServices();
    services.cloud->Initialize("production");
    // Work handed to the main thread runs only when the dispatcher is pumped, so it has to be part
    // of the driver's loop.
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
    // The three delays differ by far more than the 0.05 s tolerance of the checks, so a measured
    // time shows which delay was used.
    common.winDelayInDefaultLevels = 1.5f;
    common.winDelayInBossLevels = 3.0f;
    common.loseDelayInLevels = 1.0f;
    config.m_coinsOnWin = 10;
    EventManager::AddListener(&ends, game::core::LevelCompletedEvent::ID);
    EventManager::AddListener(&ends, game::core::LevelFailedEvent::ID);
  }
  void TearDown() override {
    // Background work ends first because it may still post to the dispatcher; emptying the
    // dispatcher before that could leave late calls for the next test. Both happen while the
    // fixture's objects are still alive.
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    engine::task::MainThreadDispatcher::Shared().Drain();
    EventManager::ResetForTests();
    GameManager::ResetStaticsForTests();
    LevelManager::ResetForTests();
    // The time scale is global, and the slow motion test leaves it at 0.2.
    engine::time::Time::SetTimeScale(1.0f);
    std::filesystem::remove_all(dataDir);
  }

  // The game manager, run until consent is settled (or not, with `consentSettled` false).
  void StartGame(bool consentSettled = true) {
    engine::scene::GameObject* root = driver.world().CreateGameObject("GameManager");
    // Kept inactive until the references and the optional child are in place, so that
    // SetActive(true) below wakes the manager with everything it needs.
    root->SetActive(false);
    auto* manager = root->AddComponent<GameManager>();
    ui = std::make_unique<testing_support::ReturningUserGate>(driver.world(), *services.consent, services.network.get());
    manager->SetReferences({&config, &services, ui.get(), &save, nullptr, nullptr});
    // Leaving this component out is what keeps the gate closed for the consent test.
    if (consentSettled) {
      driver.world().CreateGameObject("RemoteVariables", root)
          ->AddComponent<game::services::GameABTest>()->SetRemoteConfig(services.remoteConfig.get());
    }
    root->SetActive(true);
    RunFor(0.3);
  }
  // The level has not had its first frame when this returns, so its state is still Invalid.
  // Enemies that are to make it a boss level are added now, and the caller steps a frame before
  // looking at the state.
  LevelManager* MakeLevel(const std::string& name = "Level_1_") {
    engine::scene::GameObject* level = driver.world().CreateGameObject(name);
    auto* manager = level->AddComponent<LevelManager>();
    manager->SetCommonLevelConfig(&common);
    manager->SetPlayer(&player);
    return manager;
  }
  void RunFor(double seconds) {
    double end = driver.clock().Now() + seconds;
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    while (driver.clock().Now() < end - 1e-9) {
      // Waiting here has background results ready for the coming frame, so the outcome does not
      // depend on the machine's speed.
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }

  std::filesystem::path dataDir;
  testing_support::FrameDriver driver;
  sdk::Services services;
  // Declared after the driver and the services it refers to, so it is destroyed before them.
  std::unique_ptr<testing_support::ReturningUserGate> ui;
  game::data::GameConfig config;
  game::data::CommonLevelConfig common;
  game::data::SaveDataManager save;
  FakePlayer player;
  EndEvents ends;
};

TEST_F(LevelManagerTest, WaitsForTheStartThenWinsAtTheEndOfThePathAfterTheWinDelay) {
  StartGame();
  LevelManager* level = MakeLevel();
  driver.Frame();
  EXPECT_EQ(level->State(), LevelState::WaitingToStart);
  EXPECT_EQ(LevelManager::Instance(), level);
  EXPECT_EQ(level->CollectedCoins, 10);  // the win reward, before any pick-up
  EXPECT_FALSE(player.gameplay);

  int started = 0;
  LevelManager::AddGameplayStartListener([&] { ++started; });
  level->StartGameplay();
  EXPECT_EQ(level->State(), LevelState::UserInput);
  EXPECT_TRUE(player.gameplay);
  EXPECT_EQ(player.defaultSpeedCalls, 1);
  EXPECT_EQ(started, 1);

  player.reachedEnd = true;
  // The level polls HasReachedEnd in its update, so the win shows one frame after the flag is set.
  driver.Frame();
  ASSERT_EQ(level->State(), LevelState::Win);
  double wonAt = engine::time::Time::realtimeSinceStartup();
  // Twice the 1.5 s delay, which leaves time for a wrongly repeated event to appear.
  RunFor(3.0);
  ASSERT_EQ(ends.posted.size(), 1u);  // posted once, not every frame after
  EXPECT_EQ(ends.posted[0].first, game::core::LevelCompletedEvent::ID);
  EXPECT_NEAR(ends.posted[0].second - wonAt, 1.5, 0.05);
}

// A delay counted in scaled time would take 1.5 / 0.2 = 7.5 s here, so the event would be absent
// after the 2 s run.
TEST_F(LevelManagerTest, TheWinDelayIsRealTimeAlsoUnderSlowMotion) {
  StartGame();
  LevelManager* level = MakeLevel();
  driver.Frame();
  level->StartGameplay();
  level->ForceCompleteLevelWin();
  double wonAt = engine::time::Time::realtimeSinceStartup();
  engine::time::Time::SetTimeScale(0.2f);
  RunFor(2.0);
  ASSERT_EQ(ends.posted.size(), 1u);
  EXPECT_NEAR(ends.posted[0].second - wonAt, 1.5, 0.05);
}

// The start request is turned down while the gate is closed: the state does not move and the
// player is not switched on.
TEST_F(LevelManagerTest, NoLevelStartsBeforeConsentIsSettled) {
  StartGame(/*consentSettled=*/false);
  LevelManager* level = MakeLevel();
  driver.Frame();
  level->StartGameplay();
  EXPECT_EQ(level->State(), LevelState::WaitingToStart);
  EXPECT_FALSE(player.gameplay);
}

// Win is final for Lose, while Lost can still be left through SkipLevel. The first level is won
// straight from the waiting state, without StartGameplay.
TEST_F(LevelManagerTest, ALossCannotUndoAWinAndASkipTurnsALossIntoAWin) {
  StartGame();
  LevelManager* won = MakeLevel();
  driver.Frame();
  won->ForceCompleteLevelWin();
  won->Lose();
  EXPECT_EQ(won->State(), LevelState::Win);

  LevelManager* lost = MakeLevel("Level_2_");
  driver.Frame();
  lost->StartGameplay();
  lost->Lose();
  EXPECT_EQ(lost->State(), LevelState::Lost);
  lost->SkipLevel();
  EXPECT_EQ(lost->State(), LevelState::Win);
}

TEST_F(LevelManagerTest, ASkipRequestedBeforeTheFirstFrameWaitsForIt) {
  StartGame();
  LevelManager* level = MakeLevel();
  level->SkipLevel();  // still Invalid
  EXPECT_EQ(level->State(), LevelState::Invalid);
  // The request made while Invalid is kept, not dropped, and has been carried out by the end of
  // the second frame.
  driver.Frames(2);
  EXPECT_EQ(level->State(), LevelState::Win);
}

// Destroys its targets from its own Update in a chosen frame, as a killing blow would: before the
// level manager's Update in that frame (it was made first).
struct Executioner : engine::scene::Component {
  std::vector<engine::scene::GameObject*> targets;
  bool strike = false;
  void Update() override {
    if (!strike) return;
    // Destroy takes effect after the updates of the frame, so a level updated later in the same
    // frame still finds the target.
    for (engine::scene::GameObject* target : targets) world().Destroy(target);
    // The pointers must not be used again once their objects are gone, so one order strikes once.
    targets.clear();
    strike = false;
  }
};

// Sets the type before any frame runs, so the level sees it at its start. The object is returned
// for tests that deactivate or destroy it later.
engine::scene::GameObject* AddEnemy(engine::scene::GameObject& parent, const std::string& name, EnemyType type) {
  engine::scene::GameObject* object = parent.world().CreateGameObject(name, &parent);
  object->AddComponent<Enemy>()->m_type = type;
  return object;
}

TEST_F(LevelManagerTest, ABossLevelIsWonInTheFrameAfterItsLastBossWentAndWaitsTheBossDelay) {
  StartGame();
  auto* executioner = driver.world().CreateGameObject("Executioner")->AddComponent<Executioner>();
  LevelManager* level = MakeLevel("Level_12_Boss_");
  engine::scene::GameObject* first = AddEnemy(level->gameObject(), "BossA", EnemyType::Boss);
  // The second boss hangs one object deeper, so the level has to search its whole subtree and not
  // just its direct children.
  engine::scene::GameObject* wing = driver.world().CreateGameObject("Wing", &level->gameObject());
  engine::scene::GameObject* second = AddEnemy(*wing, "BossB", EnemyType::Boss);
  // This one outlives both bosses: the win below shows that normal enemies do not hold it back.
  AddEnemy(level->gameObject(), "Grunt", EnemyType::Normal);
  driver.Frame();
  EXPECT_TRUE(level->HasBoss());
  level->StartGameplay();

  executioner->targets = {first};
  executioner->strike = true;
  // The strike falls in the first frame; the other two would reveal a win granted after a single
  // boss.
  driver.Frames(3);
  EXPECT_EQ(level->State(), LevelState::UserInput);  // one boss is left

  executioner->targets = {second};
  executioner->strike = true;
  driver.Frame();
  EXPECT_EQ(level->State(), LevelState::UserInput);  // the killing blow's frame: the boss is still there
  driver.Frame();
  ASSERT_EQ(level->State(), LevelState::Win);
  double wonAt = engine::time::Time::realtimeSinceStartup();
  RunFor(3.5);
  ASSERT_EQ(ends.posted.size(), 1u);
  EXPECT_EQ(ends.posted[0].first, game::core::LevelCompletedEvent::ID);
  EXPECT_NEAR(ends.posted[0].second - wonAt, 3.0, 0.05);  // the boss-level delay
}

// The delay follows the kind of level and not the way it was won: the boss is still alive here,
// yet the event comes after 3.0 s and not 1.5 s.
TEST_F(LevelManagerTest, ReachingTheEndOfABossLevelFirstWinsWithTheBossDelay) {
  StartGame();
  LevelManager* level = MakeLevel("Level_12_Boss_");
  AddEnemy(level->gameObject(), "Boss", EnemyType::Boss);
  driver.Frame();
  level->StartGameplay();
  player.reachedEnd = true;
  driver.Frame();
  ASSERT_EQ(level->State(), LevelState::Win);
  double wonAt = engine::time::Time::realtimeSinceStartup();
  RunFor(3.5);
  ASSERT_EQ(ends.posted.size(), 1u);
  EXPECT_NEAR(ends.posted[0].second - wonAt, 3.0, 0.05);
}

// Which enemies make a boss level, and that a level without one is not won by the boss rule.
struct BossLevelCase {
  // Becomes part of the test's name, so it must be unique and made only of characters that
  // GoogleTest accepts there.
  const char* name;
  // Called before the level's first frame, when it has not yet looked for bosses.
  std::function<void(engine::scene::GameObject& level)> place;
  // The expected HasBoss result, which also picks the expected win delay.
  bool bossLevel;
};

class BossLevelRule : public LevelManagerTest, public ::testing::WithParamInterface<BossLevelCase> {};

// Each case is checked twice over: by HasBoss after the first frame, and by the delay of the win,
// 3.0 s with a boss and 1.5 s without. Three frames of play in between show that a level that
// never had a boss is not taken for one whose bosses are gone.
TEST_P(BossLevelRule, CountsOnlyActiveBossesUnderTheLevel) {
  StartGame();
  LevelManager* level = MakeLevel("Level_7_");
  GetParam().place(level->gameObject());
  driver.Frame();
  EXPECT_EQ(level->HasBoss(), GetParam().bossLevel);
  level->StartGameplay();
  driver.Frames(3);
  EXPECT_EQ(level->State(), LevelState::UserInput);  // a live boss, or none at all: nothing to win yet
  player.reachedEnd = true;
  driver.Frame();
  ASSERT_EQ(level->State(), LevelState::Win);
  double wonAt = engine::time::Time::realtimeSinceStartup();
  RunFor(3.5);
  ASSERT_EQ(ends.posted.size(), 1u);
  EXPECT_NEAR(ends.posted[0].second - wonAt, GetParam().bossLevel ? 3.0 : 1.5, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, BossLevelRule,
    ::testing::Values(
        BossLevelCase{"NoEnemies", [](engine::scene::GameObject&) {}, false},
        BossLevelCase{"NormalEnemiesOnly",
                      [](engine::scene::GameObject& level) {
                        AddEnemy(level, "A", EnemyType::Normal);
                        AddEnemy(level, "B", EnemyType::Normal);
                      },
                      false},
        BossLevelCase{"BossOnAnInactiveObject",
                      [](engine::scene::GameObject& level) { AddEnemy(level, "Boss", EnemyType::Boss)->SetActive(false); },
                      false},
        BossLevelCase{"BossBelowAnInactiveParent",
                      [](engine::scene::GameObject& level) {
                        // The boss itself stays switched on and only its parent is off, so a check
                        // of the boss's own flag would wrongly count it.
                        engine::scene::GameObject* hidden = level.world().CreateGameObject("Hidden", &level);
                        hidden->SetActive(false);
                        AddEnemy(*hidden, "Boss", EnemyType::Boss);
                      },
                      false},
        BossLevelCase{"BossDeepInTheLevel",
                      [](engine::scene::GameObject& level) {
                        engine::scene::GameObject* arena = level.world().CreateGameObject("Arena", &level);
                        engine::scene::GameObject* stage = level.world().CreateGameObject("Stage", arena);
                        AddEnemy(*stage, "Boss", EnemyType::Boss);
                      },
                      true},
        BossLevelCase{"BossBesideNormalEnemies",
                      [](engine::scene::GameObject& level) {
                        AddEnemy(level, "A", EnemyType::Normal);
                        AddEnemy(level, "Boss", EnemyType::Boss);
                      },
                      true}),
    [](const ::testing::TestParamInfo<BossLevelCase>& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, ABossThatIsDeactivatedCountsAsGone) {
  StartGame();
  LevelManager* level = MakeLevel("Level_12_Boss_");
  engine::scene::GameObject* boss = AddEnemy(level->gameObject(), "Boss", EnemyType::Boss);
  driver.Frame();
  level->StartGameplay();
  // Switched off between frames, so the next update already finds no active boss. One frame is
  // enough here, unlike for a boss destroyed during a frame.
  boss->SetActive(false);
  driver.Frame();
  EXPECT_EQ(level->State(), LevelState::Win);
}

TEST_F(LevelManagerTest, TheLoseDelayPostsLevelFailedOnce) {
  StartGame();
  LevelManager* level = MakeLevel();
  driver.Frame();
  level->StartGameplay();
  level->Lose();
  // Twice the 1.0 s lose delay, so a second event would be caught as well.
  RunFor(2.0);
  ASSERT_EQ(ends.posted.size(), 1u);
  EXPECT_EQ(ends.posted[0].first, game::core::LevelFailedEvent::ID);
}

// Zero and negative amounts are ignored: with the -3 applied, both the level's tally and the saved
// coins would read 4 instead of 7.
TEST_F(LevelManagerTest, CoinsCreditedDuringTheLevelAreCounted) {
  StartGame();
  LevelManager* level = MakeLevel();
  driver.Frame();
  level->AddCoinsDuringLevel(7, 0.5f);
  level->AddCoinsDuringLevel(0, 0.0f);
  level->AddCoinsDuringLevel(-3, 0.0f);
  EXPECT_EQ(level->CoinsAddedDuringLevel, 7);
  EXPECT_EQ(save.GetCoins(), 7);
}

TEST_F(LevelManagerTest, InstanceIsClearedWhenTheLevelGoes) {
  StartGame();
  LevelManager* level = MakeLevel();
  driver.world().Destroy(&level->gameObject());
  // The destruction is carried out in this frame, and only then is the static instance checked.
  driver.Frame();
  EXPECT_EQ(LevelManager::Instance(), nullptr);
}

// Looking along +z, "Behind" at z = -1 drops out, and so does the target 3 m away with a range of
// 2. A range of 0 means no limit: both tied targets lie about 5.1 m away and still qualify, and
// the first of them wins.
TEST_F(LevelManagerTest, ClosestCameraTargetLiesAheadAndWithinItsRange) {
  StartGame();
  LevelManager* level = MakeLevel();
  auto target = [&](const char* name, glm::vec3 at, float range) {
    engine::scene::GameObject* o = driver.world().CreateGameObject(name, &level->gameObject());
    o->transform().SetPosition(at);
    o->AddComponent<CameraTarget>()->m_maxRange = range;
    return o;
  };
  target("Behind", {0, 0, -1}, 0);
  target("FarButShortRange", {0, 0, 3}, 2);
  target("TieFirst", {1, 0, 5}, 0);
  target("TieSecond", {-1, 0, 5}, 0);
  CameraTarget* best = level->GetClosestCameraTarget({0, 0, 0}, {0, 0, 1});
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->gameObject().name(), "TieFirst");
  EXPECT_EQ(level->GetClosestCameraTarget({0, 0, 0}, {0, 0, 0}), nullptr);  // no direction: nothing ahead
}

TEST_F(LevelManagerTest, ClosestCameraTargetIsAnActiveOneOfThisLevelAndTiesGoToTheFirstInIt) {
  StartGame();
  LevelManager* level = MakeLevel();
  auto target = [&](const char* name, glm::vec3 at, engine::scene::GameObject* parent) {
    engine::scene::GameObject* o = driver.world().CreateGameObject(name, parent);
    o->transform().SetPosition(at);
    o->AddComponent<CameraTarget>();
    return o;
  };
  // Made in the opposite order of where they stand in the level.
  target("TieSecond", {-1, 0, 5}, &level->gameObject());
  // Moved to the front after creation, so sibling order and creation order disagree and the test
  // shows that the former decides a tie.
  target("TieFirst", {1, 0, 5}, &level->gameObject())->transform().SetAsFirstSibling();
  // Nearer, but not to be looked at: switched off, inactive, outside the level.
  target("Off", {0, 0, 2}, &level->gameObject())->GetComponent<CameraTarget>()->SetEnabled(false);
  target("Inactive", {0, 0, 2}, &level->gameObject())->SetActive(false);
  target("Outside", {0, 0, 1}, nullptr);
  CameraTarget* best = level->GetClosestCameraTarget({0, 0, 0}, {0, 0, 1});
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->gameObject().name(), "TieFirst");
  driver.world().Destroy(&best->gameObject());
  // The destroyed target leaves the level in this frame; the search after it must fall back to the
  // other one.
  driver.Frame();
  best = level->GetClosestCameraTarget({0, 0, 0}, {0, 0, 1});
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->gameObject().name(), "TieSecond");
}

// Needs neither StartGame nor a frame, since the answer comes from the object's name alone.
TEST_F(LevelManagerTest, BonusLevelsAreKnownByTheirName) {
  EXPECT_TRUE(MakeLevel("Level_3_Bonus_")->IsBonusLevel());
  EXPECT_FALSE(MakeLevel("Level_4_")->IsBonusLevel());
}

}  // namespace
