// How projectiles fly: straight (moved, or launched as a free body), along a guided arc to the
// player (also when the player passes it, and when there is no way over the ground to share out),
// back the way they came when deflected, and home to their thrower when sent back.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using engine::scene::GameObject;
using engine::scene::Ref;
using foe_test::Enemy;
using foe_test::FoeFixture;
using foe_test::Json;
using foe_test::Projectile;

class ProjectileFlightTest : public FoeFixture {
 protected:
  // A guided arc that rises 2 m above its launch half way and comes back down at the end.
  void WriteBomb() {
    Json bomb = ProjectileJson("TestBomb", "Slicable", true, 5.0f);
    bomb["components"][0]["m_guidedMissile"] = true;
    bomb["components"][0]["m_guidedMissileCurve"] =
        Json::parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 2}, {"time": 1, "value": 0}]})");
    Write("TestBomb", bomb);
  }
  // The player's throw target, 1 m up.
  void GiveThrowTarget() {
    GameObject* target = driver.world().CreateGameObject("ThrowTarget", &player->gameObject());
    target->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    player->projectileThrowTargetRoot = target;
  }
  GameObject* Thrower(const glm::vec3& at) {
    GameObject* thrower = driver.world().CreateGameObject("Thrower", &level->gameObject());
    thrower->transform().SetPosition(at);
    return thrower;
  }
  int64_t Steps() const { return physics->stepCount(); }
};

struct StraightCase {
  const char* name;
  bool kinematic;
};

class StraightFlightTest : public ProjectileFlightTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(StraightFlightTest, FliesAlongItsLaunchDirectionAtItsSpeedFacingIt) {
  const bool kinematic = GetParam().kinematic;
  Write("TestStraight", ProjectileJson("TestStraight", "Slicable", kinematic, 6.0f));
  Play();
  const glm::vec3 from(10.0f, 2.0f, 10.0f);
  const glm::vec3 direction = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
  Projectile* projectile = Launch("TestStraight", from, direction * 3.0f, false, nullptr);
  EXPECT_NEAR(glm::length(projectile->Direction() - direction), 0.0f, 1e-6f) << "the launch direction, at unit length";
  driver.Frame();  // a new component's first physics step comes after its first frame
  const glm::vec3 start = projectile->transform().position();
  const int64_t before = Steps();
  RunFor(0.5);
  const float flown = static_cast<float>(Steps() - before) * engine::time::Time::fixedDeltaTime() * 6.0f;
  const glm::vec3 at = projectile->transform().position();
  EXPECT_NEAR(glm::length(at - start), flown, 0.02f);
  EXPECT_GT(glm::dot(glm::normalize(at - start), direction), 0.9999f);
  EXPECT_GT(glm::dot(projectile->transform().forward(), direction), 0.9999f);
  if (!kinematic) {
    EXPECT_NEAR(glm::length(projectile->gameObject().GetComponent<engine::physics::Rigidbody>()->velocity()), 6.0f,
                1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, StraightFlightTest,
                         ::testing::Values(StraightCase{"Kinematic", true}, StraightCase{"Dynamic", false}),
                         [](const ::testing::TestParamInfo<StraightCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ProjectileFlightTest, AGuidedArcRisesByItsCurveAndComesDownOnThePlayer) {
  WriteBomb();
  Play();
  GiveThrowTarget();
  GameObject* thrower = Thrower({0.0f, 0.0f, 10.0f});
  Projectile* bomb = Launch("TestBomb", {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, false, thrower);
  Ref<GameObject> object(&bomb->gameObject());
  float highest = -1e9f, highestAt = 0.0f;
  for (int frame = 0; frame < 300 && !bomb->IsDestroyed(); ++frame) {
    driver.Frame();
    const glm::vec3 at = bomb->transform().position();
    if (at.y > highest) {
      highest = at.y;
      highestAt = at.z;
    }
  }
  EXPECT_EQ(bomb->Target(), &player->gameObject());
  EXPECT_NEAR(highest, 3.0f, 0.05f) << "launched at 1 m, 2 m above it half way";
  EXPECT_NEAR(highestAt, 5.0f, 0.3f);
  EXPECT_TRUE(bomb->IsDestroyed()) << "it reached the player";
  EXPECT_EQ(player->Health(), 2);
  EXPECT_LT(glm::length(bomb->transform().position() - player->ThrowTargetPosition()), 0.8f);
}

TEST_F(ProjectileFlightTest, AGuidedArcThatThePlayerPassesDropsUnderGravity) {
  WriteBomb();
  Play();
  GiveThrowTarget();
  Projectile* bomb = Launch("TestBomb", {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, false, Thrower({0.0f, 0.0f, 10.0f}));
  RunFor(1.0);
  // The player rides on past it.
  PutPlayer({0.0f, 0.0f, 12.0f});
  RunFor(0.1);
  const glm::vec3 dropped = bomb->transform().position();
  auto* body = bomb->gameObject().GetComponent<engine::physics::Rigidbody>();
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(body->isKinematic());
  RunFor(0.5);
  const glm::vec3 at = bomb->transform().position();
  EXPECT_LT(at.y, dropped.y - 0.8f);
  EXPECT_NEAR(at.x, dropped.x, 1e-3f);
  EXPECT_NEAR(at.z, dropped.z, 1e-3f);
}

TEST_F(ProjectileFlightTest, AGuidedArcThrownFromRightBelowItsAimGoesStraightUpToIt) {
  WriteBomb();
  Play();
  GiveThrowTarget();
  // A thrower in a pit under the player: no way over the ground to measure the arc by.
  Projectile* bomb = Launch("TestBomb", {0.0f, -3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, Thrower({0.0f, -4.0f, 0.0f}));
  for (int frame = 0; frame < 180 && !bomb->IsDestroyed(); ++frame) {
    driver.Frame();
    const glm::vec3 at = bomb->transform().position();
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "frame " << frame;
  }
  EXPECT_TRUE(bomb->IsDestroyed());
  EXPECT_EQ(player->Health(), 2) << "it hit the player from below";
}

// Deflected by the blade, a projectile flies back the way it came, fast as it was and at least as
// fast as the blade's force, whether it was moved or flew as a free body, and however fast it was.
struct ReflectCase {
  const char* name;
  bool kinematic;
  float speed;
};

class ReflectFlightTest : public ProjectileFlightTest, public ::testing::WithParamInterface<ReflectCase> {};

TEST_P(ReflectFlightTest, ReversesItsFlight) {
  const ReflectCase& c = GetParam();
  const std::string name = std::string("TestDeflected") + c.name;
  Write(name, ProjectileJson(name, "Reflectable", c.kinematic, c.speed));
  Play();
  Projectile* projectile = Launch(name, {0.0f, 1.0f, 25.0f}, {0.0f, 0.0f, -1.0f}, false, Thrower({0.0f, 0.0f, 25.0f}));
  RunFor(0.2);
  const float reflectedAt = projectile->transform().position().z;
  ASSERT_LT(reflectedAt, 25.0f);
  ASSERT_GT(reflectedAt, 2.0f);
  projectile->Reflect(10.0f);
  EXPECT_TRUE(projectile->IsReflected());
  EXPECT_EQ(Count("projectile_reflect"), 1);
  EXPECT_EQ(UnderLevel("TestSpark").size(), 1u);
  RunFor(0.3);
  const float z = projectile->transform().position().z;
  EXPECT_GT(z, reflectedAt + 0.25f * std::min(c.speed, 10.0f)) << "it moves away from the player";
  EXPECT_GT(projectile->transform().forward().z, 0.999f);
  if (!c.kinematic) {
    EXPECT_GE(projectile->gameObject().GetComponent<engine::physics::Rigidbody>()->velocity().z,
              std::max(c.speed, 10.0f) - 1e-3f);
  }
  EXPECT_EQ(player->Health(), 3);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ReflectFlightTest,
                         ::testing::Values(ReflectCase{"MovedSlow", true, 6.0f}, ReflectCase{"MovedFast", true, 30.0f},
                                           ReflectCase{"FreeSlow", false, 6.0f}, ReflectCase{"FreeFast", false, 30.0f}),
                         [](const ::testing::TestParamInfo<ReflectCase>& info) {
                           return std::string(info.param.name);
                         });

// Sent back, a projectile homes on its thrower, fast, and kills it through the thrower's hit zone; a
// thrower that is gone by the touch, or goes on the way back, leaves the projectile spent.
struct ReturnCase {
  const char* name;
  bool throwerGoneBeforeTouch;
  bool throwerGoesOnTheWayBack;
  bool throwerDies;
};

class ReturnFlightTest : public ProjectileFlightTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnFlightTest, HomesOnItsThrower) {
  const ReturnCase& c = GetParam();
  Play();
  std::vector<std::string> died;
  Enemy::OnEnemyDied().Add([&died](Enemy& enemy) { died.push_back(enemy.gameObject().name()); });
  Json grunt = foe_test::GruntJson("Thrower");
  foe_test::Part(grunt, "EnemyMovement")["m_moveSpeed"] = 0;
  Enemy* thrower = MakeEnemy(grunt, {1.0f, 0.0f, 20.0f});
  Projectile* projectile =
      Launch("TestReturner", {1.0f, 1.0f, 19.0f}, {-1.0f, 0.0f, -19.0f}, false, &thrower->gameObject());
  RunFor(0.5);
  if (c.throwerGoneBeforeTouch) driver.world().Destroy(&thrower->gameObject());
  projectile->ReflectBackToOwner(10.0f);
  if (c.throwerGoesOnTheWayBack) {
    driver.world().Destroy(&thrower->gameObject());
    EXPECT_FALSE(projectile->IsDestroyed());
    RunFor(0.05);
    EXPECT_TRUE(projectile->IsDestroyed()) << "spent on its next step";
  }
  if (c.throwerGoneBeforeTouch) {
    EXPECT_TRUE(projectile->IsDestroyed()) << "spent at the touch";
    EXPECT_FALSE(projectile->IsReflected());
    EXPECT_EQ(Count("projectile_reflect"), 0);
    EXPECT_EQ(Count("projectile_hit_success"), 1);
  }
  if (c.throwerDies) {
    EXPECT_FLOAT_EQ(projectile->m_speed, 4.0f * 11.0f);
    EXPECT_EQ(projectile->Target(), &thrower->gameObject());
    EXPECT_EQ(projectile->Owner(), nullptr);
    EXPECT_TRUE(projectile->gameObject().GetComponent<engine::physics::Rigidbody>()->isKinematic());
  }
  RunFor(1.0);
  EXPECT_EQ(died, c.throwerDies ? std::vector<std::string>{"Thrower"} : std::vector<std::string>{});
  EXPECT_TRUE(projectile->IsDestroyed());
  EXPECT_EQ(player->Health(), 3);
}

INSTANTIATE_TEST_SUITE_P(Throwers, ReturnFlightTest,
                         ::testing::Values(ReturnCase{"ThrowerInPlay", false, false, true},
                                           ReturnCase{"ThrowerGoneBeforeTheTouch", true, false, false},
                                           ReturnCase{"ThrowerGoesOnTheWayBack", false, true, false}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

}  // namespace
