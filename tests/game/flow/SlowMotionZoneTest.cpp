// The no-slow-motion zone: only the player counts, all of its colliders are tracked, and the zone
// forgets a player that is gone. Most cases hand the zone the trigger callbacks directly, in the order
// the physics world would; one runs real bodies through a real trigger.
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "game/flow/NoSlowMotionZone.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::scene::GameObject;
using game::flow::NoSlowMotionZone;
using physics_test::PhysicsScene;
using namespace engine::physics;

constexpr int kPlayerLayer = 1;
constexpr int kEnemyLayer = 2;

class SlowMotionZoneTest : public ::testing::Test {
 protected:
  SlowMotionZoneTest() {
    engine::scene::Layers::SetNames({"Default", "Player", "Enemy"});
    zone = scene.world().CreateGameObject("Zone")->AddComponent<NoSlowMotionZone>();
    player = Body("Player", kPlayerLayer, 0);
    enemy = Body("Enemy", kEnemyLayer, 10);
  }
  ~SlowMotionZoneTest() override { NoSlowMotionZone::SetPlayerLookup({}); }

  GameObject* Body(const char* name, int layer, float x) {
    return scene.Box(name, {x, 0, 0}, glm::vec3(0.5f), PhysicsScene::Kind::Kinematic, layer);
  }
  static Collider& ColliderOf(GameObject* object) { return *object->GetComponent<Collider>(); }

  PhysicsScene scene;
  NoSlowMotionZone* zone = nullptr;
  GameObject* player = nullptr;
  GameObject* enemy = nullptr;
};

TEST_F(SlowMotionZoneTest, OthersComingAndGoingNeitherReplaceNorForgetThePlayer) {
  GameObject* prop = Body("Prop", 0, 20);
  zone->OnTriggerEnter(ColliderOf(enemy));
  EXPECT_EQ(zone->Player(), nullptr) << "an enemy is not the player";
  zone->OnTriggerEnter(ColliderOf(player));
  zone->OnTriggerEnter(ColliderOf(prop));
  zone->OnTriggerExit(ColliderOf(enemy));
  zone->OnTriggerExit(ColliderOf(prop));
  EXPECT_EQ(zone->Player(), player);
  EXPECT_TRUE(NoSlowMotionZone::IsInsideAnyZone(player));

  zone->OnTriggerExit(ColliderOf(player));
  EXPECT_EQ(zone->Player(), nullptr);
  EXPECT_FALSE(NoSlowMotionZone::IsInsideAnyZone(player));
}

TEST_F(SlowMotionZoneTest, PlayerIsHeldUntilTheLastOfItsCollidersLeaves) {
  // A solid child collider of the player's body collides on the body's layer, whatever its own.
  GameObject* shield = scene.world().CreateGameObject("Shield", player);
  auto* shieldCollider = shield->AddComponent<SphereCollider>();
  zone->OnTriggerEnter(*shieldCollider);
  zone->OnTriggerEnter(ColliderOf(player));
  EXPECT_EQ(zone->Player(), player);
  zone->OnTriggerExit(*shieldCollider);
  EXPECT_EQ(zone->Player(), player) << "one collider out, the body still inside";
  zone->OnTriggerExit(ColliderOf(player));
  EXPECT_EQ(zone->Player(), nullptr);
}

TEST_F(SlowMotionZoneTest, TriggerOfAnotherLayerOnThePlayerDoesNotCount) {
  GameObject* sensor = scene.world().CreateGameObject("Sensor", player);
  auto* sensorCollider = sensor->AddComponent<SphereCollider>();
  sensorCollider->SetIsTrigger(true);  // a trigger keeps its own (Default) layer
  zone->OnTriggerEnter(*sensorCollider);
  EXPECT_EQ(zone->Player(), nullptr);
}

TEST_F(SlowMotionZoneTest, PlayerDestroyedInsideIsForgottenAndANewOneTakesItsPlace) {
  zone->OnTriggerEnter(ColliderOf(player));
  scene.world().Destroy(player);  // the level is replaced under the player: no exit comes
  scene.Steps(1);
  EXPECT_EQ(zone->Player(), nullptr);
  EXPECT_FALSE(NoSlowMotionZone::IsInsideAnyZone(player));

  GameObject* next = Body("Player2", kPlayerLayer, 0);
  zone->OnTriggerEnter(ColliderOf(next));
  EXPECT_EQ(zone->Player(), next);
}

TEST_F(SlowMotionZoneTest, DisabledZoneHoldsNobody) {
  zone->OnTriggerEnter(ColliderOf(player));
  ASSERT_TRUE(NoSlowMotionZone::IsInsideAnyZone(player));
  zone->SetEnabled(false);
  EXPECT_FALSE(NoSlowMotionZone::IsInsideAnyZone(player));
  EXPECT_EQ(zone->Player(), nullptr);
}

TEST_F(SlowMotionZoneTest, InstalledLookupDecidesWhoThePlayerIs) {
  // What the game does once the player carries its own marker: here, the object named "Hero".
  NoSlowMotionZone::SetPlayerLookup(
      [](Collider& c) -> GameObject* { return c.gameObject().name() == "Hero" ? &c.gameObject() : nullptr; });
  GameObject* hero = Body("Hero", 0, 0);
  zone->OnTriggerEnter(ColliderOf(player));
  EXPECT_EQ(zone->Player(), nullptr);
  zone->OnTriggerEnter(ColliderOf(hero));
  EXPECT_EQ(zone->Player(), hero);

  NoSlowMotionZone::SetPlayerLookup({});
  EXPECT_EQ(NoSlowMotionZone::PlayerByLayer(ColliderOf(player)), player) << "layer rule restored";
}

TEST_F(SlowMotionZoneTest, RealBodiesThroughARealTrigger) {
  GameObject* trigger = scene.Box("Trigger", {0, 0, 20}, {2, 2, 2}, PhysicsScene::Kind::Static);
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* realZone = trigger->AddComponent<NoSlowMotionZone>();
  auto runThrough = [&](GameObject* body) {
    bool seen = false;
    for (int i = 0; i <= 40; ++i) {  // z 16 -> 24 in steps of 0.2: in, through and out
      body->GetComponent<Rigidbody>()->MovePosition({0, 0, 16.0f + 0.2f * static_cast<float>(i)});
      scene.Steps(1);
      seen = seen || realZone->Player() == body;
    }
    return seen;
  };
  EXPECT_FALSE(runThrough(enemy));
  EXPECT_TRUE(runThrough(player));
  EXPECT_EQ(realZone->Player(), nullptr) << "gone out the far side";
}

}  // namespace
