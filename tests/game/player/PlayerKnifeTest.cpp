// The throwing knife: where it is aimed (the nearest hit under the pointer on the knife's layers, or
// the camera's ray), where it appears, how it is started, and when nothing is thrown.
#include <gtest/gtest.h>

#include <fstream>
#include <glm/geometric.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

// Gives the player fixture a throwaway content store with one knife template built on
// RecordingProjectile, so a test checks the values the knife was started with and does not depend
// on its flight.
class PlayerKnifeTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::content::ComponentRegistry::Register<RecordingProjectile>("RecordingProjectile");
    // The process id in the path keeps test processes that run side by side from writing to or
    // deleting each other's folder.
    root = std::filesystem::temp_directory_path() / ("hewn-knife-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before the store is created. The component type named in it must match the name registered
    // above.
    std::ofstream(root / "templates/PlayerKnife.json")
        << R"({"name": "PlayerKnife", "layer": "Projectile_Player", "components": [{"type": "RecordingProjectile"}]})";
    store = std::make_unique<engine::content::ContentStore>(root);
    engine::content::ContentStore::SetCurrent(store.get());
    config.m_playerProjectile = "PlayerKnife";
  }
  void TearDown() override {
    // The fixture owns the store but publishes it through a static raw pointer, so the pointer has
    // to be cleared before the store is destroyed with the fixture.
    engine::content::ContentStore::SetCurrent(nullptr);
    PlayerFixture::TearDown();
    std::filesystem::remove_all(root);
  }

  // A thin static wall across the view at depth z, in front of the camera (which is 1.6 up).
  void Wall(const std::string& layerName, float z) {
    GameObject* wall = driver.world().CreateGameObject("Wall_" + layerName);
    wall->SetLayer(engine::scene::Layers::NameToLayer(layerName));
    wall->transform().SetPosition({0.0f, 1.6f, z});
    // The box is 0.2 deep and centred on z, so its near face lies at z - 0.1: a wall at 10 is met
    // at 9.9.
    wall->AddComponent<engine::physics::BoxCollider>()->SetSize({20.0f, 20.0f, 0.2f});
  }
  // Looks through the level's children by name, so a knife parented anywhere else would not be
  // counted.
  std::vector<GameObject*> Knives() const {
    std::vector<GameObject*> knives;
    for (auto* child : level->transform().children()) {
      if (child->gameObject().name() == "PlayerKnife") knives.push_back(&child->gameObject());
    }
    return knives;
  }
  // Aims at `pointer` and throws; the knife that was made.
  RecordingProjectile* Throw(glm::vec2 pointer) {
    finger.position = pointer;
    driver.Frame();
    player->TryThrowKnife();
    std::vector<GameObject*> knives = Knives();
    // None or several knives both give null, which callers catch with ASSERT_NE. A second throw in
    // one test would therefore return null while the first knife still exists.
    if (knives.size() != 1) return nullptr;
    return knives.front()->GetComponent<RecordingProjectile>();
  }

  std::filesystem::path root;
  std::unique_ptr<engine::content::ContentStore> store;
};

void ExpectDirection(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(PlayerKnifeTest, WithNothingUnderThePointerTheKnifeFliesAlongTheCameraRay) {
  StartPlaying();
  Equip(WeaponType::ThrowingKnife);
  const glm::vec2 pointer{400.0f, 700.0f};
  RecordingProjectile* knife = Throw(pointer);
  ASSERT_NE(knife, nullptr);
  ASSERT_TRUE(knife->started.has_value());
  // With no hit there is no point to aim at, so the camera ray's own direction is expected
  // unchanged, although the knife starts at the spawn point and not at the camera.
  ExpectDirection(knife->started->direction, camera->ScreenPointToRay(pointer).direction);
  EXPECT_TRUE(knife->started->isPlayer);
  EXPECT_EQ(knife->started->owner.Get(), &player->gameObject());
  const glm::vec3 at = knife->transform().position();
  const glm::vec3 from = spawn->transform().position();
  EXPECT_NEAR(glm::length(at - from), 0.0f, 1e-4f);
  EXPECT_TRUE(kunaiAnimator->IsTriggerSet("shoot"));
}

TEST_F(PlayerKnifeTest, TheKnifeAimsFromItsSpawnPointAtTheNearestHitOnItsLayers) {
  StartPlaying();
  Equip(WeaponType::ThrowingKnife);
  Wall("Pickup", 4.0f);  // not a knife layer: the ray goes through
  Wall("Enemy", 15.0f);
  Wall("Enemy", 10.0f);  // made later, but nearer
  // Brings the physics world up to date with the walls' transforms, so the aiming ray meets them
  // where they were placed.
  physics->SyncTransforms();
  RecordingProjectile* knife = Throw(kCentre);
  ASSERT_NE(knife, nullptr);
  ASSERT_TRUE(knife->started.has_value());
  const engine::render::Ray ray = camera->ScreenPointToRay(kCentre);
  // The point where the camera ray crosses z = 9.9, the near face of the wall at 10. From an
  // origin at z = 0 with direction z = 1 the factor would be 9.9. The expected direction then runs
  // to this point from the spawn, not from the camera.
  const glm::vec3 hitPoint = ray.origin + ray.direction * ((9.9f - ray.origin.z) / ray.direction.z);
  ExpectDirection(knife->started->direction, glm::normalize(hitPoint - spawn->transform().position()));
}

struct NoThrowCase {
  const char* name;
  WeaponType weapon;
  bool playing;
};

// Inherits the store with a working template, so an empty result comes from the refusal and not
// from a knife that could not be built.
class PlayerKnifeRefusedTest : public PlayerKnifeTest, public ::testing::WithParamInterface<NoThrowCase> {};

TEST_P(PlayerKnifeRefusedTest, NothingIsThrownWithoutTheKnifeOrOutsidePlay) {
  StartLevel();
  // Without this call the level stays in its waiting state, which is what the KnifeBeforeTheStart
  // case needs.
  if (GetParam().playing) level->StartGameplay();
  Equip(GetParam().weapon);
  driver.Frame();
  player->TryThrowKnife();
  EXPECT_TRUE(Knives().empty());
  EXPECT_FALSE(kunaiAnimator->IsTriggerSet("shoot"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, PlayerKnifeRefusedTest,
                         ::testing::Values(NoThrowCase{"SwordInPlay", WeaponType::Sword, true},
                                           NoThrowCase{"LaserInPlay", WeaponType::Laser, true},
                                           NoThrowCase{"KnifeBeforeTheStart", WeaponType::ThrowingKnife, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerKnifeTest, AMissingKnifeTemplateIsLoggedAndNothingIsThrown) {
  config.m_playerProjectile = "NoSuchKnife";
  StartPlaying();
  Equip(WeaponType::ThrowingKnife);
  driver.Frame();
  // Capturing starts just before the throw, so the error found below was logged by the throw and
  // not while the level was set up.
  engine::core::LogCapture log;
  player->TryThrowKnife();
  EXPECT_TRUE(Knives().empty());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "NoSuchKnife"));
}

}  // namespace
}  // namespace player_test
