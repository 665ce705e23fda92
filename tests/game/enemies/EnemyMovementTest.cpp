// How an enemy walks and turns: its walking range (its own or the configured one), the conditions
// that hold it still, its own gravity, and the turn that points its back at the player.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyMovement.h"
#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using foe_test::FoeFixture;
using foe_test::Json;
using game::enemies::EnemyMovement;

struct WalkCase {
  const char* name;
  float rangeToMove;  // the enemy's own range; 0: the configured one
  float configRange;  // GameConfig::m_enemyRangeStartMove
  float distance;     // from the player, along +z
  float moveSpeed;
  bool movementEnabled;
  bool walks;
};

class EnemyWalkTest : public FoeFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EnemyWalkTest, WalksTowardThePlayerOnlyWithinItsRange) {
  const WalkCase& c = GetParam();
  config.m_enemyRangeStartMove = c.configRange;
  Play();
  Json grunt = foe_test::GruntJson();
  foe_test::Part(grunt, "EnemyMovement")["m_rangeToMove"] = c.rangeToMove;
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = c.moveSpeed;
  foe_test::Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, c.distance});
  auto* movement = enemy->gameObject().GetComponent<EnemyMovement>();
  movement->IsMovementEnabled = c.movementEnabled;
  driver.Frame();  // physics steps come before a new component's first frame
  ASSERT_FLOAT_EQ(enemy->transform().position().z, c.distance);

  const int64_t before = physics->stepCount();
  RunFor(0.1);
  const float seconds = static_cast<float>(physics->stepCount() - before) * engine::time::Time::fixedDeltaTime();
  const glm::vec3 at = enemy->transform().position();
  EXPECT_EQ(movement->IsMoving, c.walks);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  if (c.walks) {
    EXPECT_NEAR(c.distance - at.z, c.moveSpeed * seconds, 1e-3f) << "walks at its speed toward the player";
  } else {
    EXPECT_FLOAT_EQ(at.z, c.distance);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, EnemyWalkTest,
                         ::testing::Values(WalkCase{"InsideItsOwnRange", 5.0f, 2.0f, 4.5f, 1.0f, true, true},
                                           WalkCase{"OutsideItsOwnRange", 5.0f, 9.0f, 5.5f, 1.0f, true, false},
                                           WalkCase{"InsideTheConfiguredRange", 0.0f, 7.0f, 6.5f, 2.0f, true, true},
                                           WalkCase{"OutsideTheConfiguredRange", 0.0f, 3.0f, 3.5f, 1.0f, true, false},
                                           WalkCase{"OnThePlayersSpot", 0.0f, 7.0f, 0.3f, 1.0f, true, false},
                                           WalkCase{"JustOffThePlayersSpot", 0.0f, 7.0f, 0.6f, 1.0f, true, true},
                                           WalkCase{"WithoutSpeed", 0.0f, 7.0f, 3.0f, 0.0f, true, false},
                                           WalkCase{"WhileItsSwingHoldsItStill", 0.0f, 7.0f, 3.0f, 1.0f, false, false}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// Enemies wait for the level: while it waits for the first drag, and in the tutorial level (the saved
// level index is 0), they only turn.
struct StillCase {
  const char* name;
  bool startGameplay;
  int completedLevels;
};

class EnemyHeldStillTest : public FoeFixture, public ::testing::WithParamInterface<StillCase> {};

TEST_P(EnemyHeldStillTest, TurnsTowardThePlayerButNeverWalks) {
  const StillCase& c = GetParam();
  // The real question to the save data: no stand-in answer for the tutorial level.
  game::enemies::EnemyServices::Overrides services;
  services.player = [this] { return player; };
  game::enemies::EnemyServices::SetForTests(services);
  save.Data().m_levelCount = c.completedLevels;
  if (c.startGameplay) {
    StartPlaying();
  } else {
    StartLevel();
  }
  PutPlayer({3.0f, 0.0f, 0.0f});
  foe_test::Enemy* enemy = MakeEnemy(foe_test::GruntJson(), {0.0f, 0.0f, 0.0f});
  RunFor(1.0);
  EXPECT_EQ(enemy->transform().position(), glm::vec3(0.0f));
  EXPECT_FALSE(enemy->gameObject().GetComponent<EnemyMovement>()->IsMoving);
  EXPECT_GT(glm::dot(-enemy->transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.999f)
      << "its back faces the player";
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyHeldStillTest,
                         ::testing::Values(StillCase{"BeforeTheLevelStarts", false, 3},
                                           StillCase{"InTheTutorialLevel", true, 0}),
                         [](const ::testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });

TEST_F(FoeFixture, AnEnemyTurnsItsBackToThePlayerAtItsRotationSpeedAndKeepsItsFacingWithNoWayToTurn) {
  Play({4.0f, 0.0f, 0.0f});
  Json grunt = foe_test::GruntJson();
  foe_test::Part(grunt, "EnemyMovement")["m_rotationSpeed"] = 5;
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 0;
  foe_test::Enemy* enemy = MakeEnemy(grunt, {0.0f, 0.0f, 0.0f});
  // Each physics step turns it m_rotationSpeed * step of the remaining way: from facing +z (back at
  // -z) to the back at +x is a quarter turn.
  const float share = 5.0f * engine::time::Time::fixedDeltaTime();
  driver.Frame();  // physics steps come before a new component's first frame
  ASSERT_EQ(enemy->transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f));
  const int64_t before = physics->stepCount();
  driver.Frames(3);
  const int steps = static_cast<int>(physics->stepCount() - before);
  ASSERT_GT(steps, 0);
  const float turned = glm::degrees(std::acos(std::clamp(enemy->transform().forward().z, -1.0f, 1.0f)));
  EXPECT_NEAR(turned, 90.0f * (1.0f - std::pow(1.0f - share, static_cast<float>(steps))), 0.2f);

  RunFor(2.0);
  EXPECT_GT(glm::dot(-enemy->transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.9999f);
  EXPECT_NEAR(enemy->transform().up().y, 1.0f, 1e-4f) << "it turns about the vertical only";

  // The player right above it gives no direction on the ground: it keeps its facing, finite.
  PutPlayer(enemy->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
  const glm::quat facing = enemy->transform().rotation();
  RunFor(0.2);
  const glm::quat after = enemy->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(facing, after)), 1.0f, 1e-5f);
}

TEST_F(FoeFixture, ADynamicEnemyFallsByItsOwnGravityWhileItWalks) {
  Play();
  Json grunt = foe_test::GruntJson();
  foe_test::Part(grunt, "Rigidbody") = {
      {"type", "Rigidbody"}, {"isKinematic", false}, {"useGravity", true}, {"mass", 2}};
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 2;
  foe_test::Enemy* enemy = MakeEnemy(grunt, {0.0f, 20.0f, 3.0f});
  auto* body = enemy->gameObject().GetComponent<engine::physics::Rigidbody>();
  EXPECT_FALSE(body->useGravity()) << "the built-in gravity is switched off";
  // Out of walking range at first (20 m above): it only falls.
  const double seconds = 0.5;
  RunFor(seconds);
  // A force of 9.81 on 2 kg.
  EXPECT_NEAR(body->velocity().y, -9.81f / 2.0f * seconds, 0.15f);
  EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);

  // Near the player it walks on the ground plane and keeps falling.
  body->SetPosition({0.0f, 0.5f, 3.0f});
  body->SetVelocity({0.0f, -1.0f, 0.0f});
  RunFor(0.1);
  EXPECT_TRUE(enemy->gameObject().GetComponent<EnemyMovement>()->IsMoving);
  EXPECT_LT(body->velocity().z, -1.5f);
  EXPECT_LT(body->velocity().y, -1.0f);
}

}  // namespace
