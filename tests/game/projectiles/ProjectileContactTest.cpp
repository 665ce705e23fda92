// What a projectile does when it meets things, and what meets it: the layer that says whose it is,
// two projectiles that collide, shields, the blade's cut, and a spent projectile, which meets nothing
// any more while it lingers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/combat/HealthComponent.h"
#include "game/core/components/BasicRotator.h"
#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using engine::scene::GameObject;
using engine::scene::Ref;
using foe_test::Enemy;
using foe_test::EnemyState;
using foe_test::FoeFixture;
using foe_test::Json;
using foe_test::Projectile;

class ProjectileContactTest : public FoeFixture {
 protected:
  int LayerOf(const GameObject& object) const { return object.layer(); }
  static int Layer(const char* name) { return engine::scene::Layers::NameToLayer(name); }
};

// The layer follows whose projectile it is, and its colliders' objects follow with it.
struct LayerCase {
  const char* name;
  bool isPlayer;
  int action;  // 0: none, 1: deflected, 2: sent back, 3: spent
  const char* layer;
};

class ProjectileLayerTest : public ProjectileContactTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(ProjectileLayerTest, TakesTheLayerOfItsSide) {
  const LayerCase& c = GetParam();
  // The root has its own collider and the Tail child adds a second one on another object. A layer
  // set on the root alone would leave the tail meeting things as before.
  Json twoPart = ProjectileJson("TestTwoPart", "Reflectable", true, 3.0f);
  twoPart["children"].push_back(Json::parse(R"({"name": "Tail", "position": [0, 0, -0.4],
      "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.3]}]})"));
  Write("TestTwoPart", twoPart);
  Play();
  // A living thrower is needed for the case that is sent back: with nobody to return to, the
  // projectile would be spent and end on another layer.
  GameObject* thrower = driver.world().CreateGameObject("Thrower", &level->gameObject());
  thrower->transform().SetPosition({30.0f, 0.0f, 30.0f});
  Projectile* projectile = Launch("TestTwoPart", {20.0f, 1.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, c.isPlayer, thrower);
  if (c.action == 1) projectile->Reflect(10.0f);
  if (c.action == 2) projectile->ReflectBackToOwner(10.0f);
  if (c.action == 3) projectile->DestroySuccess();
  // Read without running a frame, so the layer has to change within the call itself and the next
  // physics step already sees the new side.
  EXPECT_EQ(projectile->gameObject().layer(), Layer(c.layer));
  GameObject* tail = &projectile->transform().Find("Tail")->gameObject();
  EXPECT_EQ(tail->layer(), Layer(c.layer));
}

// Deflecting and sending back end on the same layer, and so do spent projectiles of either side:
// once spent, it no longer matters who threw it.
INSTANTIATE_TEST_SUITE_P(Sides, ProjectileLayerTest,
                         ::testing::Values(LayerCase{"EnemysInFlight", false, 0, "Projectile_Enemy"},
                                           LayerCase{"PlayersInFlight", true, 0, "Projectile_Player"},
                                           LayerCase{"Deflected", false, 1, "Projectile_Reflected"},
                                           LayerCase{"SentBack", false, 2, "Projectile_Reflected"},
                                           LayerCase{"Spent", false, 3, "Projectile_Spent"},
                                           LayerCase{"PlayersSpent", true, 3, "Projectile_Spent"}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectileContactTest, AProjectileThatHitsThePlayerLeavesItsEffectShrinksAndLingersASecond) {
  // How long a spent projectile stays in the world. The two waits at the end of this test, 0.9 s
  // and then 0.2 s, lie on either side of it.
  config.m_projectileDestroyDelay = 1.0f;
  Play();
  Projectile* arrow = Launch("TestArrow", {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, -1.0f}, false, nullptr);
  // The arrow is destroyed during the test, so its raw pointer cannot be asked at the end. The Ref
  // turns false once the object is gone.
  Ref<GameObject> object(&arrow->gameObject());
  // Stops at the hit, so the waits below count from there. The limit of 120 frames turns a miss
  // into a failed check instead of an endless loop.
  for (int frame = 0; frame < 120 && !arrow->IsDestroyed(); ++frame) driver.Frame();
  ASSERT_TRUE(arrow->IsDestroyed());
  EXPECT_EQ(player->Health(), 2);
  EXPECT_EQ(arrow->transform().localScale(), glm::vec3(Projectile::kHitScale));
  EXPECT_EQ(UnderLevel("TestSpark").size(), 1u);
  EXPECT_EQ(Count("projectile_hit_success"), 1);
  RunFor(0.9);
  EXPECT_TRUE(object);
  // The spent arrow lingers right where it struck. Health starts at 3, so 2 means that staying in
  // touch with the player cost nothing more.
  EXPECT_EQ(player->Health(), 2) << "hit once";
  RunFor(0.2);
  EXPECT_FALSE(object);
}

TEST_F(ProjectileContactTest, ASpentProjectileFlyingOnIntoThePlayerDoesNotHurt) {
  Play();
  // A free body keeps flying after it is spent (the blade touched it after its thrower had died).
  Projectile* ball = Launch("TestBall", {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, -1.0f}, false, nullptr);
  // Launched without a thrower, so there is nobody to send it back to and the call spends it
  // instead. It keeps its flight toward the player.
  ball->ReflectBackToOwner(10.0f);
  ASSERT_TRUE(ball->IsDestroyed());
  RunFor(1.0);
  // Proves that the checks below mean something: the ball really crossed the player's place at the
  // origin and did not stop or turn before it.
  EXPECT_LT(ball->transform().position().z, -1.0f) << "it flew past the player";
  EXPECT_EQ(player->Health(), 3);
  EXPECT_EQ(Count("player_get_hit"), 0);
  EXPECT_TRUE(UnderLevel("TestSpark").empty());
  // Nothing brings it back into play.
  ball->Reflect(10.0f);
  ball->ReflectBackToOwner(10.0f);
  EXPECT_FALSE(ball->IsReflected());
  EXPECT_EQ(ball->gameObject().layer(), Layer("Projectile_Spent"));
}

TEST_F(ProjectileContactTest, ASpentKnifeFallingThroughASecondEnemyLeavesItWhole) {
  Play();
  std::vector<std::string> died;
  Enemy::OnEnemyDied().Add([&died](Enemy& enemy) { died.push_back(enemy.gameObject().name()); });
  Json grunt = foe_test::GruntJson("First");
  // Both enemies stand still, so they stay in line at 5 and 6.2 and the knife reaches them one
  // after the other.
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 0;
  MakeEnemy(grunt, {0.0f, 0.0f, 5.0f});
  // The same description serves for both enemies. Only the name changes, so that the list of the
  // dead can tell them apart.
  grunt["name"] = "Second";
  Enemy* second = MakeEnemy(grunt, {0.0f, 0.0f, 6.2f});
  // Straight through both: the first takes it, the second sees a spent knife.
  Projectile* knife = Launch("TestKnife", {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, true, &player->gameObject());
  RunFor(0.8);
  EXPECT_TRUE(knife->IsDestroyed());
  // Comparing the whole list shows both that the first enemy died once and that the second did not
  // die at all.
  EXPECT_EQ(died, std::vector<std::string>{"First"});
  // The second enemy's state is checked too, since a contact with the spent knife could disturb it
  // without killing it.
  EXPECT_EQ(second->State, EnemyState::Idle);
}

TEST_F(ProjectileContactTest, APlayersKnifeMeetingAnEnemysProjectileIsSpentAndFallsAndSendsTheOtherBack) {
  // Slow enough that neither passes the other between two physics steps.
  Json knifeJson = ProjectileJson("TestSlowKnife", "Slicable", false, 10.0f);
  // The template itself carries the player's layer, so it is on the right side from the moment it
  // is made.
  knifeJson["layer"] = "Projectile_Player";
  Write("TestSlowKnife", knifeJson);
  Write("TestSlowArrow", ProjectileJson("TestSlowArrow", "Slicable", true, 2.0f));
  Play();
  GameObject* thrower = driver.world().CreateGameObject("Thrower", &level->gameObject());
  thrower->transform().SetPosition({0.0f, 0.0f, 20.0f});
  // The arrow comes from 8 at speed 2 and the knife from 2 at speed 10. They close the gap of 6
  // units at 12 per second and meet after about half a second near z = 7, well within the 90
  // frames.
  Projectile* arrow = Launch("TestSlowArrow", {0.0f, 1.0f, 8.0f}, {0.0f, 0.0f, -1.0f}, false, thrower);
  Projectile* knife = Launch("TestSlowKnife", {0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, true, &player->gameObject());
  Ref<GameObject> knifeObject(&knife->gameObject());
  for (int frame = 0; frame < 90 && !knife->IsDestroyed(); ++frame) driver.Frame();
  ASSERT_TRUE(knife->IsDestroyed());
  auto* knifeBody = knife->gameObject().GetComponent<engine::physics::Rigidbody>();
  // The two fare differently: the knife is spent, falls and stops turning, while the arrow stays
  // in play as a reflected projectile aimed at its thrower.
  EXPECT_TRUE(knifeBody->useGravity());
  EXPECT_EQ(knife->gameObject().GetComponentInChildren<game::core::BasicRotator>(), nullptr) << "it stops spinning";
  EXPECT_TRUE(arrow->IsReflected());
  EXPECT_FALSE(arrow->IsDestroyed());
  EXPECT_EQ(arrow->Target(), thrower);
  RunFor(0.5);
  // The meeting point is near 7. At its old speed of 2 the arrow would be only near 8 after half a
  // second, so passing 9 needs both the turn and a faster flight.
  EXPECT_GT(arrow->transform().position().z, 9.0f) << "on its way back to its thrower";
  EXPECT_EQ(player->Health(), 3);
}

// A shield meets a thrown knife: it reacts, and with health of its own it loses a point; otherwise
// the enemy behind it takes the hit.
struct ShieldCase {
  const char* name;
  // With 0 the shield gets no HealthComponent at all, which is different from having one that has
  // run out.
  int shieldHealth;  // 0: none
  bool enemyDies;
};

class ShieldHitTest : public ProjectileContactTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldHitTest, TheShieldReactsAndTheHitGoesOnAsItMust) {
  const ShieldCase& c = GetParam();
  Play();
  std::vector<std::string> died;
  Enemy::OnEnemyDied().Add([&died](Enemy& enemy) { died.push_back(enemy.gameObject().name()); });
  Json grunt = foe_test::GruntJson("Shielded");
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 0;
  // The shield hangs 0.7 in front of the enemy on the side the knife comes from, so the knife
  // meets it before the body. It is a trigger and does not stop the knife by itself.
  Json shield = Json::parse(R"({"name": "Shield", "layer": "Protector", "position": [0, 1, -0.7], "components": [
      {"type": "BoxCollider", "size": [0.9, 1.2, 0.2], "isTrigger": true}, {"type": "Protector"}]})");
  if (c.shieldHealth > 0)
    shield["components"].push_back({{"type", "HealthComponent"}, {"m_maxHealth", c.shieldHealth}});
  grunt["children"].push_back(shield);
  Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, 6.0f});
  Ref<GameObject> object(&enemy->gameObject());
  Projectile* knife = Launch("TestKnife", {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, true, &player->gameObject());
  RunFor(0.8);
  EXPECT_TRUE(knife->IsDestroyed());
  // The shield reacts once in both cases; its health decides only who takes the hit.
  EXPECT_EQ(Count("hit_protector"), 1);
  EXPECT_EQ(died, c.enemyDies ? std::vector<std::string>{"Shielded"} : std::vector<std::string>{});
  // The shield is a child of the enemy, so it can be read only while the enemy still exists. The
  // Ref guards this, because the plain pointer would not show that the object is gone.
  if (!c.enemyDies && object) {
    EXPECT_EQ(enemy->State, EnemyState::Idle);
    auto* shieldObject = &enemy->transform().Find("Shield")->gameObject();
    // One knife takes one point: a shield of 2 is left with 1, and the enemy behind it stays Idle.
    EXPECT_EQ(shieldObject->GetComponent<game::combat::HealthComponent>()->Health, c.shieldHealth - 1);
  }
}

// Two points instead of one for the tough shield, so that it outlives the hit and its remaining
// health can be read.
INSTANTIATE_TEST_SUITE_P(Shields, ShieldHitTest,
                         ::testing::Values(ShieldCase{"PlainShieldLetsTheEnemyBeCut", 0, true},
                                           ShieldCase{"ToughShieldTakesTheHit", 2, false}),
                         [](const ::testing::TestParamInfo<ShieldCase>& info) { return std::string(info.param.name); });

// The blade on an enemy's projectile that is meant to be cut: it is spent and cut in two (also when
// spent projectiles go at once), and one authored without a Slicable is only spent.
struct CutCase {
  const char* name;
  bool withSlicable;
  float destroyDelay;  // GameConfig::m_projectileDestroyDelay
  // Counted one frame after the contact. An uncut projectile leaves 0, since it is only spent.
  size_t halves;
};

class ProjectileCutTest : public ProjectileContactTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ProjectileCutTest, TheBladeSpendsItAndCutsWhatCanBeCut) {
  const CutCase& c = GetParam();
  config.m_projectileDestroyDelay = c.destroyDelay;
  Json arrow = ProjectileJson("TestCutArrow", "Slicable", true, 0.0f);
  if (c.withSlicable) arrow["components"].push_back({{"type", "Slicable"}});
  Write("TestCutArrow", arrow);
  Play();
  Projectile* projectile = Launch("TestCutArrow", {5.0f, 1.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, false, nullptr);
  driver.Frame();
  // A contact made by hand at the projectile's own position, so the cut does not depend on moving
  // the blade through it. There are no colliders to name, hence the null entries.
  const std::vector<engine::physics::ContactPoint> contact{
      {projectile->transform().position(), {0.0f, 0.0f, 1.0f}, 0.0f, nullptr, nullptr}};
  blade->HandleContact(projectile->gameObject(), contact);
  // Spent at once, within the contact call, before another frame could let the same projectile
  // meet anything else.
  EXPECT_TRUE(projectile->IsDestroyed());
  EXPECT_EQ(Count("projectile_hit_success"), 1);
  // One frame lets the cut finish. With a destroy delay of 0 the projectile also goes at once, and
  // the halves have to be there all the same.
  driver.Frame();
  EXPECT_EQ(Halves().size(), c.halves);
}

// The first two cases differ only in the delay, the first and the last only in the Slicable, so a
// failure points to the one thing that changed.
INSTANTIATE_TEST_SUITE_P(Projectiles, ProjectileCutTest,
                         ::testing::Values(CutCase{"WithSlicable", true, 1.0f, 2u},
                                           CutCase{"SpentProjectilesGoAtOnce", true, 0.0f, 2u},
                                           CutCase{"WithoutSlicable", false, 1.0f, 0u}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace
