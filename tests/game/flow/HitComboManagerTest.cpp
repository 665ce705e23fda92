// Hit combos on the virtual clock: which combos fire for scripted kill times, the kill list staying
// bounded, the slow motion held for the combo's real-time duration, the spacing of feedback elements,
// and the death event no longer reaching a manager that went.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/HitComboManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "support/FrameDriver.h"

namespace {

using engine::anim::AnimationCurve;
using engine::time::Time;
using game::data::ComboData;
using game::enemies::Enemy;
using game::flow::HitComboManager;
using game::flow::LevelManager;
using game::flow::TimeScaleManager;

// Frames of 1/64 s keep every scripted time exact in binary, so "exactly maxTime old" is exact.
constexpr double kFrame = 1.0 / 64.0;

// Runs the manager's step where the game manager does: first in the frame, before the time scale.
class ComboStepper : public engine::scene::Component {
 public:
  HitComboManager* manager = nullptr;
  void Update() override {
    if (manager) manager->TryUpdate();
  }
};

struct Shown {
  std::string prefab;
  double at;  // real seconds
};

class HitComboManagerTest : public ::testing::Test {
 protected:
  HitComboManagerTest() : driver(kFrame) {
    LevelManager::ResetForTests();
    slowMotion.duration = 1.0f;
    slowMotion.smallerTimeScaleThreshold = 0.5f;
    slowMotion.defaultSlowMotion = AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    config.m_comboPrefabSpawnDelay = 0.0f;
    config.m_combos = {{2, 1.0f, 0.5f, "Double"}, {3, 1.5f, 1.0f, "Triple"}};
    stepper = driver.world().CreateGameObject("Combos")->AddComponent<ComboStepper>();
    engine::scene::GameObject* timeScale = driver.world().CreateGameObject("TimeScaleManager");
    timeScale->SetActive(false);
    timeScaleManager = timeScale->AddComponent<TimeScaleManager>();
    timeScaleManager->SetSlowMotionConfig(&slowMotion);
    timeScale->SetActive(true);
    enemy = driver.world().CreateGameObject("Enemy")->AddComponent<Enemy>();
  }
  ~HitComboManagerTest() override {
    manager.reset();
    LevelManager::ResetForTests();
    Time::SetTimeScale(1.0f);
  }

  void MakeManager() {
    manager = std::make_unique<HitComboManager>(config);
    manager->SetFeedbackSpawner([this](const std::string& prefab, int layer) {
      EXPECT_EQ(layer, HitComboManager::ComboHitFeedback);
      shown.push_back({prefab, Time::realtimeSinceStartup()});
    });
    stepper->manager = manager.get();
  }
  engine::scene::GameObject* MakeLevel() {
    engine::scene::GameObject* level = driver.world().CreateGameObject("Level_1_");
    level->AddComponent<LevelManager>();
    return level;
  }
  void Kill() { Enemy::OnEnemyDied().Invoke(*enemy); }
  // Frames until the clock reads `seconds`; kills of a frame happen before its step runs.
  void RunUntil(double seconds) {
    while (driver.clock().Now() < seconds - 1e-9) driver.Frame();
  }

  game::flow::SlowMotionConfig slowMotion;
  game::data::GameConfig config;
  testing_support::FrameDriver driver;
  ComboStepper* stepper = nullptr;
  TimeScaleManager* timeScaleManager = nullptr;
  Enemy* enemy = nullptr;
  std::unique_ptr<HitComboManager> manager;
  std::vector<Shown> shown;
};

struct ScriptCase {
  const char* name;
  std::vector<ComboData> combos;
  std::vector<double> killTimes;  // real seconds, ascending
  std::vector<std::string> fired;  // feedback of the combos that fired, in order
};

class HitComboScriptTest : public HitComboManagerTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HitComboScriptTest, CombosFireOnceWhenTheirKillCountIsReached) {
  const ScriptCase& c = GetParam();
  if (!c.combos.empty()) config.m_combos = c.combos;
  MakeLevel();
  MakeManager();
  driver.Frame();
  for (double at : c.killTimes) {
    RunUntil(at);
    Kill();
  }
  RunUntil(c.killTimes.back() + 3.0);
  std::vector<std::string> fired;
  for (const Shown& s : shown) fired.push_back(s.prefab);
  EXPECT_EQ(fired, c.fired);
  EXPECT_EQ(manager->ComboKillCount(), -1) << "reset once nothing matches any more";
}

INSTANTIATE_TEST_SUITE_P(
    Kills, HitComboScriptTest,
    ::testing::Values(
        ScriptCase{"TwoKillsWithinTheTimeFireTheSmallCombo", {}, {1.0, 1.4}, {"Double"}},
        ScriptCase{"AThirdKillFiresTheLargerCombo", {}, {1.0, 1.4, 1.8}, {"Double", "Triple"}},
        ScriptCase{"ThreeKillsInOneFrameFireOnlyTheLargest", {}, {1.0, 1.0, 1.0}, {"Triple"}},
        ScriptCase{"KillsMaxTimeApartAreNoCombo", {}, {1.0, 2.0}, {}},
        ScriptCase{"KillsJustUnderMaxTimeApartAreACombo", {}, {1.0, 2.0 - 2 * kFrame}, {"Double"}},
        ScriptCase{"AnIsolatedKillFiresNothing", {}, {1.0}, {}},
        // Kills at 1.0 and 1.25 fire; the kill at 1.75 keeps the combo matching without a gap.
        ScriptCase{"AComboStillMatchingDoesNotFireAgain",
                   {{2, 1.0f, 0.5f, "Double"}},
                   {1.0, 1.25, 1.75},
                   {"Double"}},
        // The first pair's slow motion ends at 1.75 and its kills age out at 2.0: the second pair
        // fires anew.
        ScriptCase{"AComboFiresAnewAfterAFrameWithoutAMatch", {}, {1.0, 1.25, 3.0, 3.25}, {"Double", "Double"}},
        ScriptCase{"AComboWithoutFeedbackStillCountsButShowsNothing",
                   {{2, 1.0f, 0.5f, ""}, {3, 1.5f, 1.0f, "Triple"}},
                   {1.0, 1.25, 1.5},
                   {"Triple"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(HitComboManagerTest, AKillCountsWhileItIsYoungerThanMaxTime) {
  MakeManager();
  RunUntil(1.0);
  Kill();
  struct Age {
    double seconds;
    int counted;
  };
  for (const Age& age : {Age{0.0, 1}, Age{0.5, 1}, Age{1.0 - kFrame, 1}, Age{1.0, 0}, Age{1.5, 0}}) {
    RunUntil(1.0 + age.seconds);
    EXPECT_EQ(manager->GetLastEnemiesKillCount(1.0f), age.counted) << "a kill " << age.seconds << " s old";
  }
}

TEST_F(HitComboManagerTest, NothingFiresWhileNoLevelExistsButKillsAreRemembered) {
  MakeManager();
  driver.Frame();
  Kill();
  Kill();
  driver.Frames(10);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(timeScaleManager->IsSlowMotionEnabled());
  EXPECT_EQ(manager->GetLastEnemiesKillCount(1.0f), 2);

  // Kills close to a level's start count with it.
  MakeLevel();
  driver.Frame();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].prefab, "Double");
}

TEST_F(HitComboManagerTest, TheKillListStaysBoundedAndStillGivesTheSameCombos) {
  engine::scene::GameObject* level = MakeLevel();
  MakeManager();
  driver.Frame();
  // A long massacre: many kills per frame for a minute of play.
  for (int frame = 0; frame < 64 * 60; ++frame) {
    for (int i = 0; i < 5; ++i) Kill();
    driver.Frame();
    ASSERT_LE(manager->RecordedKillCount(), 3u) << "never more than the largest combo needs";
  }
  EXPECT_EQ(manager->ComboKillCount(), 3) << "the largest combo still matches";
  EXPECT_EQ(manager->GetLastEnemiesKillCount(1.5f), 3);

  // Without a level nothing is stepped, and kills are still bounded.
  driver.world().Destroy(level);
  driver.Frame();
  ASSERT_EQ(LevelManager::Instance(), nullptr);
  for (int i = 0; i < 10000; ++i) Kill();
  EXPECT_LE(manager->RecordedKillCount(), 3u);

  // Kills older than the longest maxTime are dropped once time passes.
  MakeLevel();
  RunUntil(driver.clock().Now() + 2.0);
  EXPECT_EQ(manager->RecordedKillCount(), 0u);
}

TEST_F(HitComboManagerTest, TheComboHoldsSlowMotionForItsDurationInRealTime) {
  config.m_combos = {{2, 1.0f, 2.0f, "Double"}};
  MakeLevel();
  MakeManager();
  driver.Frame();
  Kill();
  Kill();
  const double firedAt = driver.clock().Now() + kFrame;
  driver.Frame();
  // Held at the start of the default curve for the combo's 2 real seconds, though game time crawls.
  const double gameTimeBefore = Time::time();
  while (driver.clock().Now() < firedAt + 2.0 - 2 * kFrame) {
    driver.Frame();
    ASSERT_NEAR(Time::timeScale(), 0.2f, 0.02f) << "at " << driver.clock().Now() - firedAt << " s";
  }
  EXPECT_LT(Time::time() - gameTimeBefore, 0.5);
  // Then the last restart plays the default curve out over its configured second.
  double idleAt = 0.0;
  while (timeScaleManager->IsSlowMotionEnabled() && driver.clock().Now() < firedAt + 10.0) driver.Frame();
  idleAt = driver.clock().Now();
  EXPECT_NEAR(idleAt - firedAt, 3.0, 0.1);
  driver.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitComboManagerTest, FeedbackOfCombosFiredCloseTogetherIsSpacedByHalfTheDelay) {
  config.m_comboPrefabSpawnDelay = 0.6f;
  MakeLevel();
  MakeManager();
  driver.Frame();
  Kill();
  Kill();
  RunUntil(driver.clock().Now() + 0.1);
  Kill();  // the three-kill combo fires a tenth of a second after the two-kill one
  RunUntil(driver.clock().Now() + 1.0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].prefab, "Double");
  EXPECT_EQ(shown[1].prefab, "Triple");
  EXPECT_NEAR(shown[1].at - shown[0].at, 0.3, 2 * kFrame);
  EXPECT_EQ(manager->PendingFeedbackCount(), 0u);
}

TEST_F(HitComboManagerTest, WithoutASpawnerFeedbackIsDroppedNotQueuedForever) {
  MakeLevel();
  manager = std::make_unique<HitComboManager>(config);
  stepper->manager = manager.get();
  driver.Frame();
  Kill();
  Kill();
  driver.Frames(3);
  EXPECT_EQ(manager->ComboKillCount(), 2);
  EXPECT_EQ(manager->PendingFeedbackCount(), 0u);
}

TEST_F(HitComboManagerTest, AManagerThatWentHearsNoMoreDeaths) {
  const size_t before = Enemy::OnEnemyDied().size();
  MakeManager();
  EXPECT_EQ(Enemy::OnEnemyDied().size(), before + 1);
  stepper->manager = nullptr;
  manager.reset();
  EXPECT_EQ(Enemy::OnEnemyDied().size(), before);
  Kill();  // would reach freed memory if the listener stayed
}

TEST_F(HitComboManagerTest, TheGameManagerStepsItsCombosEveryFrame) {
  game::flow::GameManager::ResetStaticsForTests();
  engine::scene::GameObject* root = driver.world().CreateGameObject("GameManager");
  root->SetActive(false);
  auto* gameManager = root->AddComponent<game::flow::GameManager>();
  game::flow::GameManager::References refs;
  refs.gameConfig = &config;
  gameManager->SetReferences(refs);
  root->SetActive(true);
  ASSERT_NE(gameManager->hitComboManager(), nullptr);
  MakeLevel();
  driver.Frame();
  Kill();
  Kill();
  driver.Frame();
  EXPECT_EQ(gameManager->hitComboManager()->ComboKillCount(), 2);
  EXPECT_TRUE(timeScaleManager->IsSlowMotionEnabled());
  driver.world().Destroy(root);
  driver.Frame();
  Kill();
  game::flow::GameManager::ResetStaticsForTests();
}

}  // namespace
