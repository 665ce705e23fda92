// The blade between physics steps, with the real physics world: a blade that jumps or turns across a
// thin pole in one step still cuts it; a blade that stays inside a tough block, however fast it
// moves there, and a sweep that ends inside one, wear it down once per entry; a blade switched off
// and on elsewhere does not cut what lies between.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/combat/HealthComponent.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;
using engine::scene::Ref;
using game::combat::HealthComponent;

class BladeSweepTest : public combat_test::CombatFixture {
 protected:
  // A box drawn by a child part, with its collider, a Slicable and, with health >= 0, that many hit
  // points.
  GameObject* MakePart(const std::string& name, const glm::vec3& position, const glm::vec3& size, int health = -1) {
    GameObject* object = driver.world().CreateGameObject(name, &level->gameObject());
    object->SetActive(false);
    object->SetLayer(Layer("Default"));
    object->transform().SetPosition(position);
    object->AddComponent<engine::physics::BoxCollider>()->SetSize(size);
    GameObject* look = driver.world().CreateGameObject("Look", object);
    look->AddComponent<engine::render::MeshFilter>()->mesh = engine::mesh::ProceduralMeshes::Box(size);
    look->AddComponent<engine::render::MeshRenderer>()->materials = {std::make_shared<engine::render::Material>()};
    object->AddComponent<game::combat::Slicable>();
    if (health >= 0) object->AddComponent<HealthComponent>()->m_maxHealth = health;
    object->SetActive(true);
    return object;
  }

  // The shipped blade's hitbox: a trigger 10 cm thin and 1.1 m long along its z, on a kinematic body.
  game::combat::SwordCollisionHandler* MakeSweptBlade(const glm::vec3& position, float yawDegrees = 0.0f) {
    bladeObject = driver.world().CreateGameObject("Hitbox");
    bladeObject->SetActive(false);
    bladeObject->SetLayer(Layer("Sword"));
    Place(position, yawDegrees);
    auto* body = bladeObject->AddComponent<engine::physics::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = bladeObject->AddComponent<engine::physics::BoxCollider>();
    box->SetSize({0.1f, 0.1f, 1.1f});
    box->SetIsTrigger(true);
    auto* handler = bladeObject->AddComponent<game::combat::SwordCollisionHandler>();
    bladeObject->SetActive(true);
    sliced = 0;
    game::combat::Slicable::OnAnyObjectSliced().Add([this](game::combat::Slicable&) { ++sliced; });
    return handler;
  }

  void Place(const glm::vec3& position, float yawDegrees) {
    bladeObject->transform().SetPositionAndRotation(
        position, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
  }

  // Frames until the physics world has stepped `steps` more times.
  void Steps(int steps) {
    const int64_t end = physics->stepCount() + steps;
    while (physics->stepCount() < end) driver.Frame();
  }

  GameObject* bladeObject = nullptr;
  int sliced = 0;
};

struct Crossing {
  const char* name;
  glm::vec3 from;
  float fromYaw;
  glm::vec3 to;
  float toYaw;
};

class BladeCrossingTest : public BladeSweepTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(BladeCrossingTest, CutsAThinPoleItCrossesWithinOneStep) {
  const Crossing& c = GetParam();
  // A pole 2 cm square standing where neither end pose of the blade reaches.
  Ref<GameObject> pole(MakePart("Pole", {0.0f, 1.0f, 0.4f}, {0.02f, 2.0f, 0.02f}));
  MakeSweptBlade(c.from, c.fromYaw);
  Steps(2);
  ASSERT_EQ(sliced, 0) << "the blade starts clear of the pole";

  Place(c.to, c.toYaw);
  Steps(1);
  EXPECT_EQ(sliced, 1);
  EXPECT_FALSE(pole) << "the pole went at the end of the frame of its cut";
  EXPECT_EQ(Halves().size(), 2u);
  EXPECT_GT(bladeObject->GetComponent<game::combat::SwordCollisionHandler>()->LastSweepPoses(), 0);
  Steps(3);
  EXPECT_EQ(sliced, 1) << "the halves are not the blade's to cut";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BladeCrossingTest,
    ::testing::Values(Crossing{"SlidesAcross", {-1.5f, 1.0f, 0.4f}, 0.0f, {1.5f, 1.0f, 0.4f}, 0.0f},
                      // Turning about its middle from one side to the other, its far half sweeps the pole.
                      Crossing{"TurnsAcross", {0.0f, 1.0f, 0.0f}, -70.0f, {0.0f, 1.0f, 0.0f}, 70.0f},
                      Crossing{"SlidesAndTurns", {-1.0f, 1.0f, 0.1f}, -40.0f, {1.0f, 1.0f, -0.1f}, 40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BladeSweepTest, ABladeMovingFastInsideAToughBlockWearsItDownOnce) {
  Ref<HealthComponent> health(
      MakePart("Block", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 3)->GetComponent<HealthComponent>());
  MakeSweptBlade({-2.0f, 1.0f, 0.0f});
  Steps(2);
  Place({0.0f, 1.0f, 0.0f}, 0.0f);
  Steps(1);
  ASSERT_TRUE(health);
  ASSERT_EQ(health->Health, 2) << "the entry costs one";
  // Back and forth inside it, 60 cm a step: every sweep passes through the block it is in.
  for (int i = 0; i < 12; ++i) {
    Place({i % 2 == 0 ? 0.3f : -0.3f, 1.0f, 0.0f}, 0.0f);
    Steps(1);
  }
  ASSERT_TRUE(health) << "the block was cut";
  EXPECT_EQ(health->Health, 2);
  // Out and in again is a new touch.
  Place({-2.0f, 1.0f, 0.0f}, 0.0f);
  Steps(1);
  Place({0.0f, 1.0f, 0.0f}, 0.0f);
  Steps(1);
  ASSERT_TRUE(health);
  EXPECT_EQ(health->Health, 1);
}

TEST_F(BladeSweepTest, ASweepThatEndsInsideAToughBlockIsOneTouch) {
  Ref<HealthComponent> health(
      MakePart("Block", {0.6f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3)->GetComponent<HealthComponent>());
  MakeSweptBlade({-2.0f, 1.0f, 0.0f});
  Steps(2);
  // On the way the sweep meets the block, and the step finds the blade inside it.
  Place({0.6f, 1.0f, 0.0f}, 0.0f);
  Steps(1);
  ASSERT_TRUE(health);
  EXPECT_EQ(health->Health, 2);
  Steps(3);
  ASSERT_TRUE(health);
  EXPECT_EQ(health->Health, 2);
}

TEST_F(BladeSweepTest, ABladeSwitchedOffAndOnElsewhereDoesNotCutWhatLiesBetween) {
  MakePart("Pole", {0.0f, 1.0f, 0.0f}, {0.02f, 2.0f, 0.02f});
  MakeSweptBlade({-1.5f, 1.0f, 0.0f});
  Steps(2);
  bladeObject->SetActive(false);
  Steps(2);
  Place({1.5f, 1.0f, 0.0f}, 0.0f);
  bladeObject->SetActive(true);
  Steps(3);
  EXPECT_EQ(sliced, 0);
}

}  // namespace
