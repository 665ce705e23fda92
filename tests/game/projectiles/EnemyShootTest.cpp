// When and how an enemy shoots: the rhythm of pose, release and pause, the range and the start of
// the level's gameplay that hold it back, an enemy that appears during play, the templates it takes
// in turn, and the direction it throws in.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ParticleSystem.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/ProjectileSpawner.h"
#include "tests/game/enemies/FoeTestSupport.h"

namespace {

using engine::scene::GameObject;
using foe_test::Enemy;
using foe_test::FoeFixture;
using foe_test::Json;
using foe_test::Projectile;
using game::projectiles::EnemyShoot;
using game::projectiles::ProjectileSpawner;

class EnemyShootTest : public FoeFixture {
 protected:
  // A standing shooter; its gun at (0, 1.2, -0.5) with a muzzle flash and a gun animator.
  static Json ShooterJson(const Json& spawner, const Json& shoot) {
    Json shooter = foe_test::GruntJson("Shooter");
    // A speed of 0 keeps the shooter at the distance the test gave it, so its range does not
    // change during the run.
    foe_test::Part(shooter, "EnemyMovement")["m_moveSpeed"] = 0;
    // The case's settings are copied first and the fixed keys written over them. A test therefore
    // chooses only what it is about, while the type and the links to the Gun child stay the same.
    Json s = spawner;
    s["type"] = "ProjectileSpawner";
    s["m_projectileSpawnTrans"] = "Gun";
    s["m_particleMuzzleFlash"] = "Gun";
    s["m_gunAnimator"] = "Gun";
    shooter["components"].push_back(s);
    Json e = shoot;
    e["type"] = "EnemyShoot";
    shooter["components"].push_back(e);
    shooter["children"].push_back(Json::parse(R"({"name": "Gun", "position": [0, 1.2, -0.5], "components": [
        {"type": "ParticleSystem", "playOnAwake": false},
        {"type": "Animator", "controller": {"parameters": [{"name": "shoot", "type": "Trigger"}],
                                            "states": [{"name": "rest", "clip": {"length": 1}}]}}]})"));
    return shooter;
  }
  // Records each release: when (seconds of the run's clock) and what.
  void Listen(ProjectileSpawner& spawner) {
    // Only releases after this call are recorded, so it belongs before the part of the run that is
    // measured. The handler writes into the fixture, and the test reads the list afterwards.
    spawner.OnProjectileSpawn.Add([this](const glm::vec3&) { releases.push_back(driver.clock().Now()); });
  }
  // Released projectiles hang directly under the level, so its children are searched and those
  // without a Projectile, such as the enemy, are passed over. The result is in child order, which
  // the order test reads as the order of release. Projectiles already destroyed are missing, so
  // this is not a full history as releases is.
  std::vector<Projectile*> Released() {
    std::vector<Projectile*> found;
    for (engine::scene::Transform* child : level->transform().children()) {
      if (auto* p = child->gameObject().GetComponent<Projectile>()) found.push_back(p);
    }
    return found;
  }
  std::vector<double> releases;
};

TEST_F(EnemyShootTest, PosesThenReleasesThenPausesWhileThePlayerStaysInRange) {
  // Set before Play. It is the time between the end of the pose and the projectile leaving the
  // gun.
  config.m_projectileSpawnDelay = 0.3f;
  Play();
  Enemy* enemy = MakeEnemy(ShooterJson(Json::parse(R"({"m_projectilePrefab": "TestArrow"})"),
                                       Json::parse(R"({"m_delay": 1.0, "m_waitAnimDelay": 0.4, "m_shootRange": 10})")),
                           {0.0f, 0.0f, 30.0f});
  auto* shoot = enemy->gameObject().GetComponent<EnemyShoot>();
  auto* spawner = enemy->gameObject().GetComponent<ProjectileSpawner>();
  Listen(*spawner);
  // Out of range it waits.
  RunFor(0.5);
  // At 30 units, three times the shooting range, not even the pose may begin.
  EXPECT_FALSE(shoot->IsShooting);
  EXPECT_TRUE(releases.empty());

  enemy->transform().SetPosition({0.0f, 0.0f, 8.0f});
  GameObject& gun = enemy->transform().Find("Gun")->gameObject();
  // Taken right after the enemy moves into range, so every time below counts from the moment it
  // could first shoot.
  const double start = driver.clock().Now();
  struct Sample {
    double at;
    bool shooting, animated;
  };
  std::vector<Sample> samples;
  bool flashed = false;
  // The cycle is pose 0.4 s and pause 1 s. Releases fall at 0.7 and 2.1 s, and a third would come
  // only at 3.5 s, so three seconds hold exactly two.
  while (driver.clock().Now() < start + 3.0) {
    const size_t before = releases.size();
    driver.Frame();
    samples.push_back({driver.clock().Now() - start, shoot->IsShooting, enemy->GetAnimator()->GetBool("shooting")});
    // The flash is looked at in the very frame of a release, since a short effect could be over by
    // the time the loop ends.
    if (releases.size() > before) flashed = gun.GetComponent<engine::render::ParticleSystem>()->isPlaying();
  }
  // Pose 0.4 s, release 0.3 s later; the pause of 1 s runs from the end of the pose.
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_NEAR(releases[0] - start, 0.4 + 0.3, 0.05);
  // The release delay is the same for both shots and cancels out, leaving pause plus pose, 1.4 s.
  // Were the pause counted from the release instead, the gap would be 1.7 s.
  EXPECT_NEAR(releases[1] - releases[0], 1.0 + 0.4, 0.05);
  // Gives the first sample at or after the asked time, or the last one if the run was shorter. The
  // loop above always leaves at least one sample.
  auto at = [&](double seconds) {
    for (const Sample& sample : samples) {
      if (sample.at >= seconds) return sample;
    }
    return samples.back();
  };
  // The poses run from 0 to 0.4 s and from 1.4 to 1.8 s. The three times asked for, 0.2, 1.0 and
  // 1.6 s, lie in the first pose, in the pause and in the second pose, well away from the changes.
  EXPECT_TRUE(at(0.2).shooting);
  EXPECT_TRUE(at(0.2).animated) << "the animation shows the pose";
  EXPECT_FALSE(at(1.0).shooting) << "no pose during the pause";
  EXPECT_FALSE(at(1.0).animated);
  EXPECT_TRUE(at(1.6).shooting);
  EXPECT_EQ(Count("enemy_shoot"), 2);
  EXPECT_TRUE(flashed);
  // The gun's controller has a single state and no transitions that could use the trigger up, so
  // it can still be seen as set long after the shot.
  EXPECT_TRUE(gun.GetComponent<engine::anim::Animator>()->IsTriggerSet("shoot"));

  // Each is thrown from the gun at the player's projectile target.
  std::vector<Projectile*> thrown = Released();
  ASSERT_FALSE(thrown.empty());
  const glm::vec3 muzzle = gun.transform().position();
  // Both vectors have unit length, so the dot product is the cosine of the angle between them;
  // 0.999 allows about 2.5 degrees.
  EXPECT_GT(glm::dot(thrown[0]->Direction(), glm::normalize(player->ProjectileTargetPosition() - muzzle)), 0.999f);
  EXPECT_EQ(thrown[0]->Owner(), &enemy->gameObject());
  EXPECT_FALSE(thrown[0]->IsPlayer());
}

// What holds a shooter back, and the enemy that appears while the level is played.
struct HoldCase {
  const char* name;
  bool gameplayStarted;
  bool appearsDuringPlay;  // made inactive before the start and switched on after it
  // Along +Z from the player, who stands at the origin. The shooter in these cases accepts 2 to 10
  // units.
  float distance;
  bool shoots;
};

class EnemyShootHoldTest : public EnemyShootTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(EnemyShootHoldTest, ShootsOnlyOnceTheLevelIsPlayedAndWithinItsRanges) {
  const HoldCase& c = GetParam();
  config.m_projectileSpawnDelay = 0.1f;
  // Unlike the other tests, this one starts the level without its gameplay, so that each case can
  // decide whether and when gameplay begins.
  StartLevel();
  PutPlayer(glm::vec3(0.0f));
  Json shooter = ShooterJson(Json::parse(R"({"m_projectilePrefab": "TestArrow"})"),
                             Json::parse(R"({"m_delay": 0.5, "m_shootRange": 10, "m_shootMinRange": 2})"));
  if (c.appearsDuringPlay) shooter["active"] = false;
  Enemy* enemy = MakeEnemy(shooter, {0.0f, 0.0f, c.distance});
  // A shooter made inactive is fetched by its name under the level instead of through what
  // MakeEnemy returned.
  GameObject* object = c.appearsDuringPlay ? UnderLevel("Shooter").front() : &enemy->gameObject();
  driver.Frames(3);
  if (c.gameplayStarted) level->StartGameplay();
  // Put back at the origin after the start, so that c.distance is still the real distance when
  // shooting is decided.
  PutPlayer(glm::vec3(0.0f));
  driver.Frames(3);
  // By now the start of gameplay has passed. An enemy that only waited to be told of it would
  // never shoot, so it has to find out on waking that play is already going on.
  if (c.appearsDuringPlay) object->SetActive(true);
  Listen(*object->GetComponent<ProjectileSpawner>());
  RunFor(2.0);
  if (c.shoots) {
    EXPECT_GE(releases.size(), 2u);
  } else {
    EXPECT_TRUE(releases.empty());
    // The pose is held back too, not just the release: an enemy that may not shoot must not take
    // aim either.
    EXPECT_FALSE(object->GetComponent<EnemyShoot>()->IsShooting);
  }
}

// The first two cases share the distance 6 and differ only in whether gameplay has started. The
// distances 1.5 and 10.5 lie half a unit outside the limits of 2 and 10.
INSTANTIATE_TEST_SUITE_P(Conditions, EnemyShootHoldTest,
                         ::testing::Values(HoldCase{"InRangeDuringPlay", true, false, 6.0f, true},
                                           HoldCase{"BeforeTheLevelStarts", false, false, 6.0f, false},
                                           HoldCase{"CloserThanItsLeastRange", true, false, 1.5f, false},
                                           HoldCase{"FartherThanItsRange", true, false, 10.5f, false},
                                           HoldCase{"AppearingDuringPlay", true, true, 6.0f, true}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The templates of a spawner's list, in turn (once each without looping) or at random.
struct OrderCase {
  const char* name;
  const char* type;
  bool loop;
  std::vector<std::string> expected;  // names of the first releases; empty: any from the list
};

class SpawnerOrderTest : public EnemyShootTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpawnerOrderTest, TakesItsTemplatesAsTold) {
  const OrderCase& c = GetParam();
  // Made with 0 as the last argument, the speed, so they stay where they were released and can
  // still be counted under the level at the end.
  for (const char* name : {"TestA", "TestB", "TestC"}) Write(name, ProjectileJson(name, "Slicable", true, 0.0f));
  config.m_projectileSpawnDelay = 0.05f;
  Play();
  Json spawner = {{"m_type", c.type}, {"m_loop", c.loop}, {"m_projectilePrefabs", {"TestA", "TestB", "TestC"}}};
  Enemy* enemy =
      MakeEnemy(ShooterJson(spawner, Json::parse(R"({"m_delay": 0.1, "m_shootRange": 10})")), {0.0f, 0.0f, 5.0f});
  Listen(*enemy->gameObject().GetComponent<ProjectileSpawner>());
  // With a delay of only 0.1 s this is time for well over the three releases of one round, so a
  // list that should stop has every chance to go on by mistake.
  RunFor(4.0);
  std::vector<std::string> names;
  for (Projectile* projectile : Released()) names.push_back(projectile->gameObject().name());
  if (c.expected.empty()) {
    // A random order cannot be foretold, so only the number of releases and membership in the list
    // are checked.
    EXPECT_GT(names.size(), 6u);
    for (const std::string& name : names) EXPECT_TRUE(name == "TestA" || name == "TestB" || name == "TestC") << name;
  } else if (!c.loop) {
    // The whole list is compared, so a fourth release would fail the test just as a wrong order
    // would.
    EXPECT_EQ(names, c.expected) << "each once, over the enemy's whole life";
  } else {
    // Checked before the resize, which would otherwise fill a list that is too short with empty
    // names. Cutting to five then ignores how many more were released in the time.
    ASSERT_GE(names.size(), c.expected.size());
    names.resize(c.expected.size());
    EXPECT_EQ(names, c.expected);
  }
}

// Five names are expected from the looping list of three, so the fourth and fifth show that it
// begins again at TestA and keeps its order.
INSTANTIATE_TEST_SUITE_P(
    Orders, SpawnerOrderTest,
    ::testing::Values(OrderCase{"InOrderOnce", "InOrder", false, {"TestA", "TestB", "TestC"}},
                      OrderCase{"InOrderLooping", "InOrder", true, {"TestA", "TestB", "TestC", "TestA", "TestB"}},
                      OrderCase{"AtRandom", "Random", true, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Shooting straight ahead: along the authored direction, or along the enemy's back (its face).
struct DirectionCase {
  const char* name;
  bool useShootDir;
  float yaw;  // the enemy's turn, degrees
  glm::vec3 expected;
};

class ShootDirectionTest : public EnemyShootTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ShootDirectionTest, ThrowsAlongItsFixedDirection) {
  const DirectionCase& c = GetParam();
  config.m_projectileSpawnDelay = 0.05f;
  Play();
  // A delay of 5 s against a run of 0.5 s, so exactly one projectile is thrown and its direction
  // is the one to judge.
  Json shoot = {{"m_delay", 5},
                {"m_shootRange", 10},
                {"m_shootStraightForward", true},
                {"m_useShootDir", c.useShootDir},
                {"m_shootDir", {1, 0, 1}}};
  Json shooter = ShooterJson(Json::parse(R"({"m_projectilePrefab": "TestArrow"})"), shoot);
  // Without its movement part nothing turns the enemy toward the player, and the yaw set below
  // lasts until the shot.
  foe_test::Drop(shooter, "EnemyMovement");  // it keeps its own facing
  Enemy* enemy = MakeEnemy(shooter, {0.0f, 0.0f, 5.0f});
  enemy->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, c.yaw, 0.0f))));
  RunFor(0.5);
  std::vector<Projectile*> thrown = Released();
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_NEAR(glm::length(thrown[0]->Direction() - c.expected), 0.0f, 1e-4f);
}

// Both enemies are turned by 90 degrees. The authored direction (1, 0, 1) is not turned with them,
// only made unit length. The face is local -Z: the yaw takes +Z to +X, so the back points along
// -X.
INSTANTIATE_TEST_SUITE_P(
    Directions, ShootDirectionTest,
    ::testing::Values(DirectionCase{"AuthoredDirection", true, 90.0f, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f))},
                      DirectionCase{"ItsFace", false, 90.0f, {-1.0f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

}  // namespace
