#pragma once
// A running level for enemies and projectiles: the player's game (game manager with consent settled,
// a straight level along +z, the player built in code, physics, tweens, recorded sounds) plus what
// enemies need around it: a content folder with small test templates, a time-scale manager, the
// blade's real collision handler for the cuts that projectiles cause, and the enemy services pointed
// at this player.
//
// Enemies are made from JSON (GruntJson gives a plain one to change), so that they are built the way
// levels build them. The player stands at the origin facing +z until a test moves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "game/combat/Slicable.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyServices.h"
#include "game/flow/SlowMotionConfig.h"
#include "game/flow/TimeScaleManager.h"
#include "game/projectiles/Projectile.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace foe_test {

using engine::scene::GameObject;
using game::enemies::Enemy;
using game::enemies::EnemyState;
using game::projectiles::Projectile;
using Json = nlohmann::json;

// Bools and the trigger the game sets on an enemy's animator, with the four states.
inline Json EnemyController() {
  return Json::parse(R"({
    "parameters": [{"name": "moving", "type": "Bool"}, {"name": "shooting", "type": "Bool"},
                   {"name": "sword_attack", "type": "Bool"}, {"name": "damage", "type": "Trigger"}],
    "defaultState": "idle",
    "states": [{"name": "idle", "clip": {"length": 0.5, "loop": true}},
               {"name": "moving", "clip": {"length": 0.5, "loop": true}},
               {"name": "shooting", "clip": {"length": 0.5, "loop": true}},
               {"name": "sword_attack", "clip": {"length": 0.5, "loop": true}}],
    "transitions": [{"from": "idle", "to": "moving", "conditions": [{"parameter": "moving", "mode": "If"}]},
                    {"from": "moving", "to": "idle", "conditions": [{"parameter": "moving", "mode": "IfNot"}]}]})");
}

// A kinematic enemy with one health, cut-able, walking, a camera target, its hit zone and a body part.
inline Json GruntJson(const std::string& name = "Grunt") {
  Json grunt = Json::parse(R"({
    "layer": "Enemy",
    "components": [
      {"type": "Enemy", "m_projectileTargetTrans": "Body", "m_onRemovePrefabToSpawn": "TestPoof"},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
      {"type": "HealthComponent", "m_maxHealth": 1},
      {"type": "Slicable"},
      {"type": "EnemyMovement", "m_moveSpeed": 1, "m_rotationSpeed": 10},
      {"type": "CameraTarget", "m_maxRange": 14}],
    "children": [
      {"name": "Body", "position": [0, 1, 0], "components": [
        {"type": "MeshFilter", "primitive": "Box", "size": [0.6, 1.6, 0.5]},
        {"type": "MeshRenderer", "materials": [{"shader": "Lit"}]}]},
      {"name": "HitZone", "layer": "Enemy", "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.45, "height": 1.9},
        {"type": "EnemyTriggerCollider"}]}]})");
  grunt["name"] = name;
  grunt["components"].push_back({{"type", "Animator"}, {"controller", EnemyController()}});
  return grunt;
}

// Removes a component of `type` from a template's root.
inline void Drop(Json& json, const std::string& type) {
  Json& components = json["components"];
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i]["type"] == type) {
      components.erase(i);
      return;
    }
  }
}
// The root's component of `type` (added when missing).
inline Json& Part(Json& json, const std::string& type) {
  for (Json& component : json["components"]) {
    if (component["type"] == type) return component;
  }
  json["components"].push_back({{"type", type}});
  return json["components"].back();
}

class FoeFixture : public player_test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    app::RegisterComponentTypes();
    game::enemies::EnemyServices::ResetForTests();
    contentRoot = std::filesystem::temp_directory_path() / ("hewn-foes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(contentRoot);
    std::filesystem::create_directories(contentRoot / "templates");
    WriteTemplates();
    store = std::make_unique<engine::content::ContentStore>(contentRoot);
    engine::content::ContentStore::SetCurrent(store.get());
    config.m_droppedObjectsToSpawnOnEnemyDeath = {"TestCoin"};
    // Spent projectiles stay around for the whole of a test unless it says otherwise.
    config.m_projectileDestroyDelay = 5.0f;
    driver.loop().AddSystem(&animators);

    GameObject* timeObject = driver.world().CreateGameObject("TimeScale");
    timeObject->SetActive(false);
    timeScale = timeObject->AddComponent<game::flow::TimeScaleManager>();
    timeScale->SetSlowMotionConfig(&slowMotion);
    timeObject->SetActive(true);

    // The blade's handler that projectile kills cut with; away from everything, without a collider.
    GameObject* bladeObject = driver.world().CreateGameObject("Blade");
    bladeObject->transform().SetPosition({0.0f, -50.0f, 0.0f});
    blade = bladeObject->AddComponent<game::combat::SwordCollisionHandler>();

    game::enemies::EnemyServices::Overrides services;
    services.player = [this] { return player; };
    services.isTutorialLevel = [this] { return tutorial; };
    game::enemies::EnemyServices::SetForTests(services);
    beforeFirstFrame = [this] { sword->swordCollisionHandler = blade; };
  }

  void TearDown() override {
    game::enemies::EnemyServices::ResetForTests();
    Enemy::OnEnemyDied().Clear();
    game::combat::Slicable::OnAnyObjectSliced().Clear();
    engine::content::ContentStore::SetCurrent(nullptr);
    std::filesystem::remove_all(contentRoot);
    driver.loop().RemoveSystem(&animators);
    PlayerFixture::TearDown();
  }

  // Adds a template to the test content (indexed again, so it can be found at once).
  void Write(const std::string& name, const Json& json) {
    std::ofstream(contentRoot / "templates" / (name + ".json")) << json.dump(2);
    if (store) {
      store = std::make_unique<engine::content::ContentStore>(contentRoot);
      engine::content::ContentStore::SetCurrent(store.get());
    }
  }

  // A straight projectile: kinematic, or dynamic without gravity.
  static Json ProjectileJson(const std::string& name, const std::string& type, bool kinematic, float speed) {
    Json projectile = Json::parse(R"({
      "layer": "Projectile_Enemy",
      "components": [
        {"type": "Projectile", "m_onSuccessHitObjToSpawn": "TestSpark", "m_spawnOnReflect": "TestSpark"},
        {"type": "Rigidbody", "useGravity": false},
        {"type": "SphereCollider", "center": [0, 0, 0], "radius": 0.15}],
      "children": [{"name": "Look", "components": [
        {"type": "MeshFilter", "primitive": "Sphere", "radius": 0.15},
        {"type": "MeshRenderer", "materials": [{"shader": "Lit"}]},
        {"type": "BasicRotator"}]}]})");
    projectile["name"] = name;
    projectile["components"][0]["m_type"] = type;
    projectile["components"][0]["m_speed"] = speed;
    projectile["components"][1]["isKinematic"] = kinematic;
    return projectile;
  }

  void WriteTemplates() {
    Write("TestPoof", Json::parse(R"({"name": "TestPoof"})"));
    Write("TestSpark", Json::parse(R"({"name": "TestSpark"})"));
    Write("TestCoin", Json::parse(R"({"name": "TestCoin", "layer": "Pickup", "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1},
        {"type": "DroppedObject", "m_timeToCollect": 100}]})"));
    Write("TestArrow", ProjectileJson("TestArrow", "Slicable", true, 6.0f));
    Write("TestBall", ProjectileJson("TestBall", "Reflectable", false, 6.0f));
    Write("TestReturner", ProjectileJson("TestReturner", "ReflectBackToAttacker", true, 4.0f));
    // Slow enough to meet thin triggers in one of its physics steps.
    Json knife = ProjectileJson("TestKnife", "Slicable", false, 12.0f);
    knife["layer"] = "Projectile_Player";
    Write("TestKnife", knife);
  }

  // Builds `json` under the level at `position`.
  GameObject* Make(const Json& json, const glm::vec3& position) {
    engine::content::Template source{json.value("name", "Made"), "templates/Made.json", json};
    engine::content::ContentErrors errors;
    GameObject* made = engine::content::TemplateInstantiator::Instantiate(source, driver.world(), &level->gameObject(),
                                                                          errors, store.get());
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    if (made) made->transform().SetPosition(position);
    return made;
  }
  Enemy* MakeEnemy(const Json& json, const glm::vec3& position) {
    GameObject* made = Make(json, position);
    return made ? made->GetComponent<Enemy>() : nullptr;
  }

  // A projectile from the test templates at `position`, launched along `direction`.
  Projectile* Launch(const std::string& name, const glm::vec3& position, const glm::vec3& direction, bool isPlayer,
                     GameObject* owner) {
    std::string error;
    engine::content::TemplatePtr source = store->LoadTemplate(name, error);
    EXPECT_TRUE(source) << error;
    if (!source) return nullptr;
    GameObject* made =
        engine::content::TemplateInstantiator::Instantiate(*source, driver.world(), &level->gameObject());
    made->transform().SetPosition(position);
    auto* projectile = made->GetComponent<Projectile>();
    game::player::ProjectileParam param;
    param.direction = direction;
    param.isPlayer = isPlayer;
    param.owner = owner;
    projectile->Create(param, false);
    return projectile;
  }

  // The level's game is on: consent settled, the level started, the player standing at `at`.
  void Play(const glm::vec3& at = glm::vec3(0.0f)) {
    StartPlaying();
    PutPlayer(at);
  }
  void PutPlayer(const glm::vec3& at) {
    // The ride is off: the player stays where the test puts it.
    player->SetGameplayEnabled(false);
    player->transform().SetPosition(at);
  }

  int Count(const std::string& sound) const { return audio->Count(sound); }
  std::vector<GameObject*> UnderLevel(const std::string& name) {
    std::vector<GameObject*> found;
    for (engine::scene::Transform* child : level->transform().children()) {
      if (!child->gameObject().destroyMarked() && child->gameObject().name() == name)
        found.push_back(&child->gameObject());
    }
    return found;
  }
  std::vector<GameObject*> Halves() {
    std::vector<GameObject*> found;
    const int sliced = engine::scene::Layers::NameToLayer("SlicedPart");
    for (engine::scene::Transform* child : level->transform().children()) {
      if (!child->gameObject().destroyMarked() && child->gameObject().layer() == sliced)
        found.push_back(&child->gameObject());
    }
    return found;
  }

  engine::anim::AnimatorSystem animators;
  std::filesystem::path contentRoot;
  std::unique_ptr<engine::content::ContentStore> store;
  game::flow::SlowMotionConfig slowMotion;
  game::flow::TimeScaleManager* timeScale = nullptr;
  game::combat::SwordCollisionHandler* blade = nullptr;
  bool tutorial = false;
};

}  // namespace foe_test
