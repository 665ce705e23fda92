// The fight tallies of a level record come from the game's own events: a level with a real player,
// enemies and projectiles, the recorder beside it, and each kind of event raised the way play raises
// it.
#include <gtest/gtest.h>

#include "app/LevelRecorder.h"
#include "game/combat/Slicable.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/HitComboManager.h"
#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using app::LevelRecorder;
using engine::scene::GameObject;
using foe_test::Enemy;
using foe_test::Projectile;
using game::core::EventManager;

class LevelRecorderFightTest : public foe_test::FoeFixture {
 protected:
  void SetUp() override {
    FoeFixture::SetUp();
    // Two kills within two seconds make a combo.
    config.m_combos = {{.killCount = 2, .maxTime = 2.0f, .slowMotionDuration = 0.2f, .prefabToSpawn = ""}};
  }

  // Starts play with a recorder that has seen the level load.
  LevelRecorder* Record() {
    Play();
    GameObject* object = driver.world().CreateGameObject("LevelRecorder");
    object->SetPersistent(true);
    auto* made = object->AddComponent<LevelRecorder>();
    auto loaded = std::make_shared<game::core::LoadingLevelEvent>();
    loaded->newSceneIndex = 0;
    loaded->newSceneLoaded = true;
    EventManager::ProcessEventNow(loaded);
    return made;
  }
  void KillEnemy(const char* name, float x) {
    Enemy* enemy = MakeEnemy(foe_test::GruntJson(name), {x, 0.0f, 8.0f});
    ASSERT_NE(enemy, nullptr);
    driver.Frame();
    enemy->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, enemy->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  }
  const LevelRecorder::Record& Finish(LevelRecorder* recorder) {
    EventManager::ProcessEventNow(std::make_shared<game::core::LevelCompletedEvent>());
    EXPECT_EQ(recorder->finishedLevels(), 1);
    return recorder->records().back();
  }
};

TEST_F(LevelRecorderFightTest, CountsEachKindOfFightEventOnce) {
  LevelRecorder* recorder = Record();
  GameObject* thrower = driver.world().CreateGameObject("Thrower", &level->gameObject());
  thrower->transform().SetPosition({30.0f, 0.0f, 30.0f});

  // Deflected twice: each time counts.
  Projectile* ball = Launch("TestBall", {20.0f, 1.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, false, nullptr);
  ball->Reflect(10.0f);
  ball->Reflect(10.0f);
  // Sent back to its thrower, and again: only once.
  Projectile* returner = Launch("TestReturner", {-20.0f, 1.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, false, thrower);
  returner->ReflectBackToOwner(10.0f);
  returner->ReflectBackToOwner(10.0f);
  // Without a thrower it is only spent.
  Launch("TestReturner", {-20.0f, 5.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, false, nullptr)->ReflectBackToOwner(10.0f);
  // Cut: a slice and a projectile cut.
  Projectile* cut = Launch("TestArrow", {20.0f, 5.0f, -20.0f}, {1.0f, 0.0f, 0.0f}, false, nullptr);
  cut->gameObject().AddComponent<game::combat::Slicable>()->Slice();

  // An arrow that reaches the player costs one health.
  Launch("TestArrow", {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, -1.0f}, false, nullptr);
  for (int frame = 0; frame < 120 && player->Health() == 3; ++frame) driver.Frame();
  ASSERT_EQ(player->Health(), 2);

  // Two kills in quick succession: two kills, two more cuts, one combo.
  KillEnemy("GruntA", -2.0f);
  KillEnemy("GruntB", 2.0f);
  driver.Frames(3);

  const LevelRecorder::Record& record = Finish(recorder);
  EXPECT_EQ(record.projectilesDeflected, 2);
  EXPECT_EQ(record.projectilesReturned, 1);
  EXPECT_EQ(record.projectilesCut, 1);
  EXPECT_EQ(record.damageTaken, 1);
  EXPECT_EQ(record.kills, 2);
  EXPECT_EQ(record.slices, 3) << "the arrow and the two enemies";
  EXPECT_EQ(record.combos, 1);
}

TEST_F(LevelRecorderFightTest, AHitThatCostsNoHealthIsNoDamage) {
  LevelRecorder* recorder = Record();
  player->SetIsInSliceTutorial(true);
  player->TakeDamage();
  player->SetIsInSliceTutorial(false);
  player->TakeDamage();
  player->TakeDamage();
  player->TakeDamage();  // the last one kills
  player->TakeDamage();  // nothing left to lose
  const LevelRecorder::Record& record = Finish(recorder);
  EXPECT_EQ(record.damageTaken, 3);
}

TEST_F(LevelRecorderFightTest, EventsOutsideAnOpenLevelAndAfterTheRecorderGoesCountNowhere) {
  LevelRecorder* recorder = Record();
  EventManager::ProcessEventNow(std::make_shared<game::core::LevelCompletedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 1);
  KillEnemy("Late", 0.0f);  // after the end event: no level open
  EXPECT_EQ(recorder->records()[0].kills, 0);

  const size_t slicedBefore = game::combat::Slicable::OnAnyObjectSliced().size();
  const size_t deflectedBefore = Projectile::OnAnyProjectileDeflected().size();
  driver.world().Destroy(&recorder->gameObject());
  driver.Frame();
  EXPECT_EQ(game::combat::Slicable::OnAnyObjectSliced().size(), slicedBefore - 1);
  EXPECT_EQ(Projectile::OnAnyProjectileDeflected().size(), deflectedBefore - 1);
  EXPECT_EQ(Projectile::OnAnyProjectileReturned().size(), 0u);
  EXPECT_EQ(game::player::Player::OnAnyPlayerDamaged().size(), 0u);
  EXPECT_EQ(game::flow::HitComboManager::OnAnyComboReached().size(), 0u);
  // Raising them now must not reach the gone recorder (the sanitizer would tell).
  KillEnemy("AfterRecorder", 1.0f);
  Launch("TestBall", {20.0f, 1.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, false, nullptr)->Reflect(10.0f);
  player->TakeDamage();
  driver.Frames(2);
}

}  // namespace
