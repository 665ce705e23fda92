// The levels the game ships, built with real physics: each builds without a problem, stands on ground
// along its whole path, and keeps its enemies off the path where they were placed (at least 1 m from
// the path line), so that a player who rides past an enemy that does not move is never touched: the
// fight comes from enemies walking in, swinging and shooting, never from one standing on the path.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/LevelManager.h"
#include "game/player/SplineMovement.h"
#include "support/FrameDriver.h"

namespace {

using engine::content::ContentStore;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;
using engine::scene::GameObject;

constexpr float kClearance = 1.0f;   // metres from the path line: near is allowed, on the path is not
constexpr float kSampleStep = 0.5f;           // metres along the path

// Everything the player's body touched on its ride.
struct TouchRecorder : engine::scene::Component {
  std::vector<std::string> touched;
  void OnTriggerEnter(Collider& other) override { touched.push_back(Describe(other)); }
  void OnCollisionEnter(const engine::physics::Collision& collision) override {
    touched.push_back(collision.collider ? Describe(*collision.collider) : "?");
  }
  static std::string Describe(Collider& c) {
    return c.gameObject().name() + " (" + engine::scene::Layers::LayerToName(c.gameObject().layer()) + ")";
  }
};

class ShippedLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterComponentTypes();
    game::flow::LevelManager::ResetForTests();
    savedLayers_ = engine::scene::Layers::Names();
    ContentStore::SetCurrent(&store);
    ASSERT_TRUE(physics.LoadLayers(store));
    PhysicsWorld::SetCurrent(&physics);
    driver.loop().AddSystem(&physics);
    engine::content::ContentErrors errors;
    ASSERT_TRUE(store.LoadRecord("config/LevelsOrderConfig.json", order, errors))
        << engine::content::JoinErrors(errors);
    order.Init();
    ASSERT_FALSE(order.LevelFunnels().empty());
    enemyLayers = engine::scene::Layers::GetMask({"Enemy", "EnemySword"});
    levelLayer = engine::scene::Layers::GetMask({"Level"});
    ASSERT_NE(enemyLayers, 0u);
    ASSERT_NE(levelLayer, 0u);
  }
  void TearDown() override {
    driver.loop().RemoveSystem(&physics);
    PhysicsWorld::SetCurrent(nullptr);
    ContentStore::SetCurrent(nullptr);
    engine::scene::Layers::SetNames(savedLayers_);
    game::flow::LevelManager::ResetForTests();
  }

  // The number in "Level_12_Boss_".

  GameObject* Build(const std::string& name) {
    std::string error;
    engine::content::TemplatePtr level = store.LoadTemplate(name, error);
    EXPECT_TRUE(level) << error;
    if (!level) return nullptr;
    engine::content::ContentErrors errors;
    GameObject* made = engine::content::TemplateInstantiator::Instantiate(*level, driver.world(), nullptr, errors);
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    driver.Frame();  // the level starts and the physics world takes in its colliders
    return made;
  }
  void Remove(GameObject* level) {
    driver.world().Destroy(level);
    driver.Frame();
  }

  ContentStore store{HEWN_SOURCE_DIR "/content"};
  testing_support::FrameDriver driver;
  PhysicsWorld physics{driver.world()};
  game::data::LevelsOrderConfig order;
  uint32_t enemyLayers = 0;
  uint32_t levelLayer = 0;
  std::vector<std::string> savedLayers_;
};

TEST_F(ShippedLevelsTest, EachListedLevelBuildsCleanlyOnGroundWithItsEnemiesOffThePath) {
  for (const game::data::LevelData& data : order.LevelFunnels().front().datas) {
    SCOPED_TRACE(data.Name);
    engine::core::LogCapture log;
    GameObject* level = Build(data.Name);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(log.Count(engine::core::LogLevel::Warning) + log.Count(engine::core::LogLevel::Error), 0);
    auto* manager = level->GetComponent<game::flow::LevelManager>();
    ASSERT_NE(manager, nullptr);
    const engine::spline::BezierSpline& path = manager->Spline();
    ASSERT_GE(path.Curves().size(), 3u);  // a path with curves, not one straight run
    ASSERT_GT(path.Length(), 60.0f);

    int uncovered = 0;
    int crowded = 0;
    for (float s = 0.0f; s <= path.Length(); s += kSampleStep) {
      glm::vec3 p = path.GetSampleAtDistance(s).location;
      engine::physics::RaycastHit hit;
      bool ground = physics.Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 6.0f, levelLayer,
                                    engine::physics::QueryTriggerInteraction::Ignore);
      if (!ground || std::abs(hit.point.y - p.y) > 0.05f) {
        if (uncovered++ == 0) ADD_FAILURE() << "no ground under the path at " << s << " m";
      }
      std::array<Collider*, 8> near{};
      int found = physics.OverlapCapsule(p, p + glm::vec3(0, 4, 0), kClearance, near, enemyLayers,
                                         engine::physics::QueryTriggerInteraction::Collide);
      for (int i = 0; i < found; ++i) {
        if (crowded++ < 5) {
          ADD_FAILURE() << TouchRecorder::Describe(*near[i]) << " stands within " << kClearance << " m of the path at "
                        << s << " m";
        }
      }
    }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(crowded, 0);
    Remove(level);
  }
}

TEST_F(ShippedLevelsTest, APlayerRidesEachLevelToItsEndUntouchedByEnemiesThatStandStill) {
  game::player::SplineMovementConfig ride;
  ride.defaultSpeed = 12.0f;  // twice the game's speed, still far below a collider's width per step
  int ridden = 0;
  for (const game::data::LevelData& data : order.LevelFunnels().front().datas) {
    SCOPED_TRACE(data.Name);
    GameObject* level = Build(data.Name);
    ASSERT_NE(level, nullptr);
    auto* manager = level->GetComponent<game::flow::LevelManager>();

    // A body the size of a person on the "Player" layer, riding the path.
    GameObject* rider = driver.world().CreateGameObject("Rider");
    rider->SetLayer(engine::scene::Layers::NameToLayer("Player"));
    auto* body = rider->AddComponent<engine::physics::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* shape = rider->AddComponent<engine::physics::CapsuleCollider>();
    shape->SetRadius(0.45f);
    shape->SetHeight(1.9f);
    shape->SetCenter({0, 0.95f, 0});
    auto* touches = rider->AddComponent<TouchRecorder>();
    auto* movement = rider->AddComponent<game::player::SplineMovement>();
    movement->Init(manager->Spline(), ride, &level->transform());
    movement->SetSpeed(ride.defaultSpeed);

    const double seconds = manager->Spline().Length() / ride.defaultSpeed + 1.0;
    driver.RunFor(seconds);
    EXPECT_TRUE(movement->HasReachedEnd());
    for (const std::string& what : touches->touched) {
      EXPECT_EQ(what.find("(Enemy"), std::string::npos) << "the rider touched " << what;
    }
    ++ridden;
    Remove(level);
  }
  EXPECT_EQ(ridden, static_cast<int>(order.LevelFunnels().front().datas.size()));
}

}  // namespace
