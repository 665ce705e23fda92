// How an enemy is hit, dies and goes: projectiles wear it down and then cut it, a cut is its death
// (sound, event, camera target, drops, slow motion), removal leaves its template and takes it away
// the next frame, and whatever reaches an enemy that is already out of play changes nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "engine/render/MeshFilter.h"
#include "game/combat/HealthComponent.h"
#include "game/flow/CameraTarget.h"
#include "game/pickups/DroppedObject.h"
#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using engine::scene::GameObject;
using engine::scene::Ref;
using foe_test::Enemy;
using foe_test::EnemyState;
using foe_test::FoeFixture;
using foe_test::Json;

// Deaths are collected by name rather than by pointer, because the enemy object may be gone by the
// time a test looks at the list.
class EnemyDeathTest : public FoeFixture {
 protected:
  void SetUp() override {
    FoeFixture::SetUp();
    Enemy::OnEnemyDied().Add([this](Enemy& enemy) { died.push_back(enemy.gameObject().name()); });
  }
  // A knife of the player from just in front of the player at `target`'s hit zone.
  foe_test::Projectile* ThrowKnifeAt(const glm::vec3& target) {
    const glm::vec3 from(0.0f, 1.0f, 0.5f);
    // Launch takes a direction, hence the subtraction of the start point. A target at (0, 0, 6) is
    // aimed at 1 m up, at (0, 1, 6), which from (0, 1, 0.5) gives (0, 0, 5.5): a level throw.
    return Launch("TestKnife", from, target + glm::vec3(0.0f, 1.0f, 0.0f) - from, true, &player->gameObject());
  }
  // Counts direct children of the level, and skips those marked for destruction, which are still
  // in the list until they are taken away.
  int Drops() {
    int count = 0;
    for (engine::scene::Transform* child : level->transform().children()) {
      if (!child->gameObject().destroyMarked() && child->gameObject().GetComponent<game::pickups::DroppedObject>())
        ++count;
    }
    return count;
  }
  std::vector<std::string> died;
};

TEST_F(EnemyDeathTest, AnEnemyWithThreeHealthLosesAPointToEachOfTwoKnivesAndIsCutByTheThird) {
  Play();
  Json grunt = foe_test::GruntJson("Tough");
  foe_test::Part(grunt, "HealthComponent")["m_maxHealth"] = 3;
  // Standing still keeps the enemy at the distance each knife is thrown at, so 0.8 s is enough for
  // every hit.
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 0;
  Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, 6.0f});
  // A Ref turns false once its object is destroyed, whereas the raw enemy pointer would dangle.
  // After the third knife the test looks only at the Ref.
  Ref<GameObject> object(&enemy->gameObject());
  auto* health = enemy->gameObject().GetComponent<game::combat::HealthComponent>();

  for (int expected : {2, 1}) {
    foe_test::Projectile* knife = ThrowKnifeAt(enemy->transform().position());
    RunFor(0.8);
    EXPECT_TRUE(knife->IsDestroyed()) << "the knife is spent on the enemy";
    EXPECT_EQ(health->Health, expected);
    EXPECT_EQ(enemy->State, EnemyState::Idle);
    // Damage that leaves health must not cut: the first two knives take 3 down to 2 and then 1,
    // and no halves appear.
    EXPECT_TRUE(Halves().empty());
  }
  ThrowKnifeAt(enemy->transform().position());
  RunFor(0.8);
  EXPECT_FALSE(object) << "the cut replaced it by its halves";
  EXPECT_EQ(Halves().size(), 2u);
  EXPECT_EQ(died, std::vector<std::string>{"Tough"});
  EXPECT_EQ(Count("enemy_death"), 1);
}

TEST_F(EnemyDeathTest, AKilledEnemyWithoutASlicableIsRemovedWithItsTemplateAndGoesTheNextFrame) {
  Play();
  Json grunt = foe_test::GruntJson("Uncuttable");
  // Without this part a fatal hit cannot cut the enemy, so it goes through removal instead.
  foe_test::Drop(grunt, "Slicable");
  Enemy* enemy = MakeEnemy(grunt, {2.0f, 0.0f, 8.0f});
  Ref<GameObject> object(&enemy->gameObject());
  driver.Frame();

  enemy->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, enemy->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(enemy->State, EnemyState::Removed);
  EXPECT_TRUE(UnderLevel("TestPoof").empty()) << "the removal plays in the next frame";
  driver.Frame();
  // The object is gone and its template stands in the level at the place where the enemy was, (2,
  // 0, 8).
  ASSERT_FALSE(object);
  std::vector<GameObject*> poofs = UnderLevel("TestPoof");
  ASSERT_EQ(poofs.size(), 1u);
  EXPECT_EQ(poofs[0]->transform().position(), glm::vec3(2.0f, 0.0f, 8.0f));
  EXPECT_TRUE(Halves().empty());
  // A removal is not a death: no kill to count, no death sound.
  EXPECT_TRUE(died.empty());
  EXPECT_EQ(Count("enemy_death"), 0);
}

TEST_F(EnemyDeathTest, AnEnemyThatFallsBelowTheKillHeightIsRemovedOnce) {
  config.m_killY = -10.0f;
  Play();
  // The two enemies stand 0.1 m either side of the limit of -10, so the one above must be left
  // alone.
  Enemy* above = MakeEnemy(foe_test::GruntJson("Above"), {0.0f, -9.9f, 20.0f});
  Enemy* below = MakeEnemy(foe_test::GruntJson("Below"), {4.0f, -10.1f, 20.0f});
  Ref<GameObject> gone(&below->gameObject());
  // More frames than one removal needs, so that an enemy removed again on each frame below the
  // limit would leave more than one TestPoof.
  driver.Frames(3);
  EXPECT_EQ(above->State, EnemyState::Idle);
  EXPECT_FALSE(gone);
  EXPECT_EQ(UnderLevel("TestPoof").size(), 1u);
  EXPECT_TRUE(died.empty());
}

TEST_F(EnemyDeathTest, ACutIsTheDeathOfTheEnemyWithItsSoundItsEventItsCameraTargetAndItsSlowMotion) {
  // Rises in a straight line from 0.2 to 1, so the time scale at any moment tells how far the slow
  // motion has come.
  slowMotion.defaultSlowMotion = engine::anim::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
  Play();
  Json grunt = foe_test::GruntJson("Cut");
  // The two durations differ so that each can be seen to end on its own: the camera target after
  // 0.5 s, the slow motion after 1 s.
  foe_test::Part(grunt, "Enemy")["m_slowMotionDurationAfterDeath"] = 1.0;
  foe_test::Part(grunt, "Enemy")["m_cameraTargetDurationAfterDeath"] = 0.5;
  Enemy* enemy = MakeEnemy(grunt, {1.0f, 0.0f, 12.0f});
  driver.Frame();
  // Read before the cut: a cut object's parts are gone to lookups at once.
  auto* collider = enemy->gameObject().GetComponent<engine::physics::Collider>();
  auto* movement = enemy->gameObject().GetComponent<game::enemies::EnemyMovement>();
  auto* target = enemy->gameObject().GetComponent<game::flow::CameraTarget>();

  blade->SliceObject(enemy->gameObject(), 10.0f, {0.0f, 1.0f, 0.0f}, enemy->GetProjectileTargetPos(),
                     {0.0f, 0.0f, -1.0f}, glm::vec3(0.0f));
  EXPECT_EQ(enemy->State, EnemyState::Removed);
  EXPECT_EQ(died, std::vector<std::string>{"Cut"});
  EXPECT_EQ(Count("enemy_death"), 1);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(movement->enabled());
  EXPECT_FALSE(target->enabled());
  std::vector<GameObject*> spots = UnderLevel("TempCameraTarget");
  ASSERT_EQ(spots.size(), 1u);
  // Held as a Ref because the temporary target is destroyed during the test.
  Ref<GameObject> spot(spots[0]);
  EXPECT_EQ(spot->transform().position(), glm::vec3(1.0f, 0.0f, 12.0f));
  EXPECT_FLOAT_EQ(spot->GetComponent<game::flow::CameraTarget>()->m_maxRange, 14.0f);
  EXPECT_EQ(timeScale->SlowMotionState(), game::core::TimerState::Running);

  // Both are measured in real seconds, however slow the game runs meanwhile.
  driver.Frame();
  EXPECT_LT(engine::time::Time::timeScale(), 0.5f);
  // Reaches a little over 0.4 s after the cut, still short of the target's 0.5 s. Counted in
  // slowed game time, the target would outlast the check after the next step.
  RunFor(0.4);
  EXPECT_TRUE(spot);
  RunFor(0.2);
  EXPECT_FALSE(spot);
  // At about 0.6 s the curve gives roughly 0.2 + 0.8 × 0.6 = 0.68, so the game is still slowed
  // although the camera target has gone.
  EXPECT_LT(engine::time::Time::timeScale(), 1.0f);
  // Passes the 1 s mark, where normal speed has to be restored in full.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(engine::time::Time::timeScale(), 1.0f);
}

TEST_F(EnemyDeathTest, WithoutDurationsADeathLeavesNoCameraTargetAndNoSlowMotion) {
  Play();
  Json grunt = foe_test::GruntJson("Quiet");
  foe_test::Part(grunt, "Enemy")["m_slowMotionDurationAfterDeath"] = 0;
  foe_test::Part(grunt, "Enemy")["m_cameraTargetDurationAfterDeath"] = 0;
  Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, 12.0f});
  driver.Frame();
  enemy->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, enemy->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  // Confirms that the enemy did die, so the two checks below are about the zero durations and not
  // about a hit that did nothing.
  EXPECT_EQ(died.size(), 1u);
  EXPECT_TRUE(UnderLevel("TempCameraTarget").empty());
  EXPECT_EQ(timeScale->SlowMotionState(), game::core::TimerState::Disabled);
}

struct DropCase {
  const char* name;
  const char* levelName;
  int min, max;  // GameConfig::m_droppedObjectsMin / m_droppedObjectsMax
  // The fewest and most coins one death may drop, both inclusive, unlike max. Bounds of 2 and 4
  // give 2 or 3 coins. Equal bounds of 4 and 4 give 4, not an empty range.
  int least, most;
};

class EnemyDropTest : public EnemyDeathTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(EnemyDropTest, DropsCoinsOnlyInBonusLevelsWithinTheBoundsUpperOneExcluded) {
  const DropCase& c = GetParam();
  config.m_droppedObjectsMin = c.min;
  config.m_droppedObjectsMax = c.max;
  Play();
  // The level's name decides whether it is a bonus level: the normal case has non-zero bounds too,
  // yet must drop nothing.
  level->gameObject().SetName(c.levelName);
  std::set<int> seen;
  for (int i = 0; i < 24; ++i) {
    Enemy* enemy = MakeEnemy(foe_test::GruntJson("Giver"), {0.0f, 0.0f, 10.0f + static_cast<float>(i)});
    // Coins from earlier deaths may still lie in the level, so each death is measured as a
    // difference.
    const int before = Drops();
    enemy->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, enemy->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
    const int dropped = Drops() - before;
    EXPECT_GE(dropped, c.least);
    EXPECT_LE(dropped, c.most);
    seen.insert(dropped);
    driver.Frame();
  }
  // The set is sorted, so its first and last elements are the smallest and largest counts seen. If
  // 2 and 3 are equally likely, 24 deaths miss one of them about once in eight million runs.
  EXPECT_EQ(*seen.begin(), c.least);
  EXPECT_EQ(*seen.rbegin(), c.most) << "every count in the range turns up in a couple of dozen deaths";
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyDropTest,
                         ::testing::Values(DropCase{"NormalLevel", "Level_3_", 3, 6, 0, 0},
                                           DropCase{"BonusLevelEqualBounds", "Level_7_Bonus_", 4, 4, 4, 4},
                                           DropCase{"BonusLevelRange", "Level_7_Bonus_", 2, 4, 2, 3}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(EnemyDeathTest, AnythingThatReachesAnEnemyOutOfPlayChangesNothing) {
  Play();
  Json grunt = foe_test::GruntJson("Leaving");
  // With 2 health, a hit that still got through would show as 1 or 0 instead of going unnoticed.
  foe_test::Part(grunt, "HealthComponent")["m_maxHealth"] = 2;
  Enemy* removed = MakeEnemy(grunt, {0.0f, 0.0f, 10.0f});
  driver.Frame();
  removed->Remove();
  // Neither this second removal nor the two hits below may queue anything more; the tween count of
  // one checks that before a frame runs.
  removed->Remove();
  removed->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, removed->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  removed->TakeDamageAndSliceOnDeath({0.0f, 1.0f, 0.0f}, removed->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(removed->gameObject().GetComponent<game::combat::HealthComponent>()->Health, 2);
  EXPECT_EQ(removed->State, EnemyState::Removed);
  EXPECT_EQ(removed->QueuedTweenCount(), 1u) << "one removal";
  driver.Frames(2);
  EXPECT_EQ(UnderLevel("TestPoof").size(), 1u);
  EXPECT_TRUE(Halves().empty());
  EXPECT_TRUE(died.empty());

  // The blade and a projectile on the same enemy in one frame: one cut, one death.
  Enemy* both = MakeEnemy(foe_test::GruntJson("Both"), {3.0f, 0.0f, 10.0f});
  driver.Frame();
  // All three strikes land before the next frame, while the cut enemy can still be reached. The
  // later two use another cutting direction and would add halves, a death and a sound if they were
  // accepted.
  blade->SliceObject(both->gameObject(), 10.0f, {0.0f, 1.0f, 0.0f}, both->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f},
                     glm::vec3(0.0f));
  both->TakeDamageAndSliceOnDeath({1.0f, 0.0f, 0.0f}, both->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f});
  blade->SliceObject(both->gameObject(), 10.0f, {1.0f, 0.0f, 0.0f}, both->GetProjectileTargetPos(), {0.0f, 0.0f, -1.0f},
                     glm::vec3(0.0f));
  driver.Frame();
  EXPECT_EQ(Halves().size(), 2u);
  EXPECT_EQ(died, std::vector<std::string>{"Both"});
  EXPECT_EQ(Count("enemy_death"), 1);
}

TEST_F(EnemyDeathTest, AnAnimatedEnemyIsCutInThePoseItsAnimatorHoldsNow) {
  Play();
  Json grunt = foe_test::GruntJson("Posed");
  Json& animator = foe_test::Part(grunt, "Animator");
  // The swing lifts the body 3 m.
  animator["controller"]["states"][3]["clip"]["tracks"] =
      Json::parse(R"([{"path": "Body", "property": "LocalPosition", "y": {"keys": [{"time": 0, "value": 4}]}}])");
  // The clip's single key holds the body at height 4, against the 1 it was authored at.
  Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, 10.0f});
  driver.Frames(2);
  enemy->GetAnimator()->Play("sword_attack");  // shown from the next frame on
  // No frame runs between Play and the cut, so the cut itself has to bring the pose up to date.
  // The cutting point is 4 m up, where the swing holds the body.
  blade->SliceObject(enemy->gameObject(), 10.0f, {1.0f, 0.0f, 0.0f}, enemy->transform().position() + glm::vec3(0, 4, 0),
                     {0.0f, 0.0f, -1.0f}, glm::vec3(0.0f));
  std::vector<GameObject*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  float lowest = 1e9f;
  for (GameObject* half : halves) {
    const auto& mesh = *half->GetComponent<engine::render::MeshFilter>()->mesh;
    // Mesh points are local to each half, so they are taken to world space before their heights
    // are compared.
    for (const glm::vec3& p : mesh.positions) lowest = std::min(lowest, half->transform().TransformPoint(p).y);
  }
  // The body reaches 0.8 m below its centre, so its lowest point is 3.2 here; cut in the authored
  // pose it would be 1 - 0.8 = 0.2.
  EXPECT_NEAR(lowest, 4.0f - 0.8f, 1e-3f) << "the body where the swing holds it, not where it was authored";
}

TEST_F(EnemyDeathTest, TheEnemyDrivesItsAnimationAndCanBeResetToIdle) {
  Play();
  Enemy* enemy = MakeEnemy(foe_test::GruntJson("Walker"), {0.0f, 0.0f, 3.0f});
  engine::anim::Animator* animator = enemy->GetAnimator();
  ASSERT_NE(animator, nullptr);
  RunFor(0.2);
  EXPECT_TRUE(animator->GetBool("moving"));
  EXPECT_EQ(animator->currentStateName(), "moving");
  // Puts the player 47 m or more away, so the enemy gives up walking and clears the flag itself.
  PutPlayer({0.0f, 0.0f, 50.0f});
  RunFor(0.2);
  EXPECT_FALSE(animator->GetBool("moving"));

  // Starts halfway through another state, so the reset has to change the state and also rewind the
  // time to 0.
  animator->Play("sword_attack", 0.5f);
  enemy->ResetAnimationsToIdle();
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

// The player asks about an enemy's sword that touches it: an enemy still in the fight hurts, one that
// is removed does not, and neither does a sword without an enemy.
struct SwordOwnerCase {
  const char* name;
  bool withEnemy;
  bool removed;
  bool hurts;
};

class EnemySwordTouchTest : public FoeFixture, public ::testing::WithParamInterface<SwordOwnerCase> {};

TEST_P(EnemySwordTouchTest, HurtsThePlayerOnlyWhileItsEnemyIsInTheFight) {
  const SwordOwnerCase& c = GetParam();
  // The player learns about a sword's enemy through these lookups, so they are installed before
  // play begins.
  game::player::Player::SetCombatLookups(Enemy::PlayerLookups());
  Play();
  GameObject* owner = c.withEnemy ? &MakeEnemy(foe_test::GruntJson("Swordsman"), {0.0f, 0.0f, 30.0f})->gameObject()
                                  : driver.world().CreateGameObject("Statue", &level->gameObject());
  // No frame follows the removal, so the enemy and its sword still exist when they touch the
  // player. It is the enemy's state that must prevent the damage.
  if (c.removed) owner->GetComponent<Enemy>()->Remove();
  // The sword is a child of its owner; the statue has no Enemy component, so that case has an
  // owner but no enemy to be found.
  GameObject* sword = driver.world().CreateGameObject("Sword", owner);
  sword->SetLayer(engine::scene::Layers::NameToLayer("EnemySword"));
  sword->AddComponent<engine::physics::BoxCollider>();
  // Taken just before the touch, so the check is on the one point a touch costs, whatever health
  // the player starts with.
  const int before = player->Health();
  Touch(*sword);
  EXPECT_EQ(player->Health(), c.hurts ? before - 1 : before);
}

INSTANTIATE_TEST_SUITE_P(Owners, EnemySwordTouchTest,
                         ::testing::Values(SwordOwnerCase{"EnemyInTheFight", true, false, true},
                                           SwordOwnerCase{"RemovedEnemy", true, true, false},
                                           SwordOwnerCase{"NoEnemy", false, false, false}),
                         [](const ::testing::TestParamInfo<SwordOwnerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
