// The shipped enemies and projectiles are whole: each enemy template builds cleanly with every part an
// enemy needs (and the parts of its kind), and every projectile the game throws exists with its body.
#include <gtest/gtest.h>

#include <set>

#include "app/ComponentTypes.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Protector.h"
#include "game/combat/Slicable.h"
#include "game/data/configs/GameConfig.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemySwordAttack.h"
#include "game/enemies/EnemyTriggerCollider.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/Projectile.h"
#include "game/projectiles/ProjectileSpawner.h"
#include "support/FrameDriver.h"

namespace {

using engine::scene::GameObject;

// Loads the real content folder and checks the enemies and projectiles built from it as plain
// object trees, with no frame run. The fixture sets up what a build relies on: registered
// component types, layer names, a physics world on the driver's world and a current content store.
// Each test then builds templates by address, looks for parts on the result and asks the same
// store whether the addresses named by those parts exist. Layer names are shared beyond one test,
// so the fixture saves them before loading and puts them back at the end.
class ShippedFoesTest : public ::testing::Test {
 protected:
  // The layer names are saved before LoadLayers so that the destructor can restore the earlier
  // ones. If LoadLayers fails, the assertion leaves SetUp early and gtest skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    app::RegisterComponentTypes();
    savedLayers = engine::scene::Layers::Names();
    physics = std::make_unique<engine::physics::PhysicsWorld>(driver.world());
    ASSERT_TRUE(physics->LoadLayers(store));
    engine::content::ContentStore::SetCurrent(&store);
  }
  void TearDown() override { engine::content::ContentStore::SetCurrent(nullptr); }
  // Runs after TearDown, so the store is no longer current here. The roots are copied because
  // destroying objects may change the list being walked. The flush comes before physics.reset() so
  // that colliders and bodies go while their physics world still exists.
  ~ShippedFoesTest() override {
    for (GameObject* root : std::vector<GameObject*>(driver.world().rootObjects())) driver.world().Destroy(root);
    driver.world().FlushDestroyed();
    physics.reset();
    engine::scene::Layers::SetNames(savedLayers);
  }

  // An address that fails to load marks the test failed and gives null, so callers assert on the
  // result before using it. Problems met while building are not returned; the tests watch the log
  // for them.
  GameObject* Build(const std::string& address) {
    std::string error;
    engine::content::TemplatePtr source = store.LoadTemplate(address, error);
    EXPECT_TRUE(source) << error;
    return source ? engine::content::TemplateInstantiator::Instantiate(*source, driver.world()) : nullptr;
  }
  static int Layer(const char* name) { return engine::scene::Layers::NameToLayer(name); }

  // The path comes from a build-time macro, so the tests read the content in the source tree
  // whatever the working directory is.
  engine::content::ContentStore store{std::string(HEWN_SOURCE_DIR) + "/content"};
  testing_support::FrameDriver driver;
  // Built on driver.world(), so it is declared after the driver and must go before it.
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  std::vector<std::string> savedLayers;
};

// What one enemy template must have. The flags are compared for equality, so false demands that
// the part is absent, not merely that it is optional.
struct EnemyKind {
  const char* address;
  bool shoots, swings, shielded, boss;
};

class ShippedEnemyTest : public ShippedFoesTest, public ::testing::WithParamInterface<EnemyKind> {};

TEST_P(ShippedEnemyTest, BuildsCleanlyWithEveryPartOfItsKind) {
  const EnemyKind& kind = GetParam();
  engine::core::LogCapture log;
  GameObject* enemy = Build(kind.address);
  ASSERT_NE(enemy, nullptr);
  // The capture starts just before Build, so one warning or error logged during the build fails
  // the enemy.
  EXPECT_EQ(log.Count(engine::core::LogLevel::Warning) + log.Count(engine::core::LogLevel::Error), 0);

  EXPECT_EQ(enemy->layer(), Layer("Enemy"));
  auto* self = enemy->GetComponent<game::enemies::Enemy>();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->IsBoss(), kind.boss);
  EXPECT_TRUE(store.HasAddress(self->m_onRemovePrefabToSpawn));
  EXPECT_NE(enemy->GetComponent<engine::physics::Rigidbody>(), nullptr);
  EXPECT_NE(enemy->GetComponent<engine::physics::Collider>(), nullptr);
  auto* health = enemy->GetComponent<game::combat::HealthComponent>();
  ASSERT_NE(health, nullptr);
  // Works both ways: a boss with 1 health fails, and so does an ordinary enemy with 2.
  EXPECT_EQ(health->m_maxHealth > 1, kind.boss);
  auto* slicable = enemy->GetComponent<game::combat::Slicable>();
  ASSERT_NE(slicable, nullptr);
  EXPECT_TRUE(store.HasAddress(slicable->m_particle)) << "its death effect";
  EXPECT_NE(enemy->GetComponent<game::enemies::EnemyMovement>(), nullptr);

  auto* zone = enemy->GetComponentInChildren<game::enemies::EnemyTriggerCollider>();
  ASSERT_NE(zone, nullptr);
  // The hit zone has to sit on an object below the root, apart from the enemy's own collider.
  EXPECT_NE(&zone->gameObject(), enemy);
  EXPECT_EQ(zone->GetEnemy(), self);
  auto* zoneCollider = zone->gameObject().GetComponent<engine::physics::Collider>();
  ASSERT_NE(zoneCollider, nullptr);
  EXPECT_TRUE(zoneCollider->isTrigger());

  engine::anim::Animator* animator = self->GetAnimator();
  ASSERT_NE(animator, nullptr);
  // Required of every kind, so even a grunt that neither shoots nor swings needs the shooting and
  // sword states and their parameters.
  for (const char* state : {"idle", "moving", "shooting", "sword_attack"}) {
    EXPECT_GE(animator->controller().FindState(state), 0) << state;
  }
  for (const char* parameter : {"moving", "shooting", "sword_attack", "damage"}) {
    EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
  }

  EXPECT_EQ(enemy->GetComponent<game::projectiles::EnemyShoot>() != nullptr, kind.shoots);
  EXPECT_EQ(enemy->GetComponent<game::projectiles::ProjectileSpawner>() != nullptr, kind.shoots);
  if (auto* spawner = enemy->GetComponent<game::projectiles::ProjectileSpawner>()) {
    // The list takes precedence; the single prefab is checked only when the list is empty.
    std::vector<std::string> thrown = spawner->m_projectilePrefabs;
    if (thrown.empty()) thrown.push_back(spawner->m_projectilePrefab);
    for (const std::string& address : thrown) EXPECT_TRUE(store.HasAddress(address)) << address;
  }
  EXPECT_EQ(enemy->GetComponent<game::enemies::EnemySwordAttack>() != nullptr, kind.swings);
  if (kind.swings) {
    bool swordFound = false;
    enemy->VisitDepthFirst(false, [&](GameObject& part) {
      // Layer and collider must be on the same part. The flag stays true once set, because the
      // visitor returns true throughout and the walk goes on past a match.
      swordFound =
          swordFound || (part.layer() == Layer("EnemySword") && part.GetComponent<engine::physics::Collider>());
      return true;
    });
    EXPECT_TRUE(swordFound) << "a sword with a collider on \"EnemySword\"";
  }
  EXPECT_EQ(enemy->GetComponentInChildren<game::combat::Protector>() != nullptr, kind.shielded);
}

// The boss is the one kind that both shoots and swings, so it needs the parts of both.
INSTANTIATE_TEST_SUITE_P(Kinds, ShippedEnemyTest,
                         ::testing::Values(EnemyKind{"EnemyGrunt", false, false, false, false},
                                           EnemyKind{"EnemyShooter", true, false, false, false},
                                           EnemyKind{"EnemySwordsman", false, true, false, false},
                                           EnemyKind{"EnemyShielded", false, false, true, false},
                                           EnemyKind{"EnemyBoss", true, true, false, true}),
                         [](const ::testing::TestParamInfo<EnemyKind>& info) {
                           // The address becomes part of the test name, where gtest accepts only
                           // letters, digits and underscores.
                           return std::string(info.param.address);
                         });

TEST_F(ShippedFoesTest, EveryProjectileTheGameThrowsExistsWithItsBodyAndTheKindsTheBladeKnows) {
  game::data::GameConfig config;
  engine::content::ContentErrors errors;
  ASSERT_TRUE(store.LoadRecord("config/GameConfig.json", config, errors)) << engine::content::JoinErrors(errors);
  // A set, so a projectile shared by several throwers is built and checked once.
  std::set<std::string> addresses{config.m_playerProjectile};
  // The two kinds marked as shooting in the table above.
  for (const char* enemy : {"EnemyShooter", "EnemyBoss"}) {
    GameObject* built = Build(enemy);
    ASSERT_NE(built, nullptr);
    const auto* spawner = built->GetComponent<game::projectiles::ProjectileSpawner>();
    addresses.insert(spawner->m_projectilePrefabs.begin(), spawner->m_projectilePrefabs.end());
  }
  std::set<game::projectiles::ProjectileType> types;
  bool guided = false;
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    // A new capture for each projectile, so its count holds only that projectile's own messages.
    engine::core::LogCapture log;
    GameObject* projectile = Build(address);
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(log.Count(engine::core::LogLevel::Warning) + log.Count(engine::core::LogLevel::Error), 0);
    auto* self = projectile->GetComponent<game::projectiles::Projectile>();
    ASSERT_NE(self, nullptr) << "on the root";
    EXPECT_NE(projectile->GetComponent<engine::physics::Rigidbody>(), nullptr);
    EXPECT_NE(projectile->GetComponent<engine::physics::Collider>(), nullptr);
    EXPECT_GT(self->m_speed, 0.0f);
    // The player's own projectile is exempt: it may be of the Slicable type without carrying the
    // Slicable component.
    if (self->m_type == game::projectiles::ProjectileType::Slicable && address != config.m_playerProjectile) {
      EXPECT_NE(projectile->GetComponent<game::combat::Slicable>(), nullptr) << "the blade cuts it";
    }
    // Leaving out the player's projectile means the three distinct types expected below must all
    // come from what enemies throw.
    if (address != config.m_playerProjectile) types.insert(self->m_type);
    guided = guided || self->m_guidedMissile;
  }
  EXPECT_EQ(types.size(), 3u) << "enemies throw every kind the blade deals with";
  EXPECT_TRUE(guided);
}

}  // namespace
