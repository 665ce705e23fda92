/*
 * Builds a small running world for the combat tests and takes it apart again. SetUp clears what
 * earlier tests left in the statics, starts physics and tweens on the driver's loop, points the
 * game's services at recorders in the fixture, and then creates the level that made objects and
 * halves hang under. Tests build boxes and a blade, cut, and read the results back through Halves
 * and the recorded sounds and vibrations. The shared hooks and listeners are cleared in TearDown,
 * while the objects, the physics world and the layer names wait for the destructor. A derived
 * fixture with its own SetUp must call this one first.
 */
#pragma once
// A scene with physics, tweens and a level object for the blade's contact rule, cuts, shields and
// pick-ups; the game's services are replaced by recorders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween/TweenRunner.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "game/combat/CombatServices.h"
#include "game/combat/Slicable.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/data/configs/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "tests/support/FrameDriver.h"

namespace combat_test {

using engine::scene::GameObject;

class CombatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    engine::time::Time::SetTimeScale(1.0f);
    // Layer names are global and the file loaded below may change them, so the destructor puts
    // these back.
    savedLayers = engine::scene::Layers::Names();
    physics = std::make_unique<engine::physics::PhysicsWorld>(driver.world());
    ASSERT_TRUE(physics->LoadLayersFile(std::string(HEWN_SOURCE_DIR) + "/content/physics/layers.json"));
    // Has to be set before objects are created, so that their colliders and bodies can find this
    // world; the destructor clears it again.
    engine::physics::PhysicsWorld::SetCurrent(physics.get());
    driver.loop().AddSystem(physics.get());
    driver.loop().AddSystem(&tweens);
    tweens.Init();

    config.m_weaponDataArray = {{"Sword", true, 0, 0.0f, false, ""},
                                {"Throwing Knife", false, 0, 0.0f, true, ""},
                                {"Laser", true, 0, 3.0f, true, ""}};
    config.m_sliceCrossSectionMaterial = "CutFace";
    game::combat::CombatServices::Overrides hooks;
    hooks.config = &config;
    // Reads the field at the time of the call, so a test can change `weapon` after SetUp. The
    // hooks hold pointers into this fixture, which is why TearDown must reset them.
    hooks.equippedWeapon = [this] { return weapon; };
    hooks.vibrate = [this](sdk::haptics::HapticType type) { vibrations.push_back(type); };
    hooks.playSound = [this](const std::string& name) { sounds.push_back(name); };
    game::combat::CombatServices::SetForTests(hooks);

    GameObject* levelObject = driver.world().CreateGameObject("Level");
    levelObject->SetActive(false);
    level = levelObject->AddComponent<game::flow::LevelManager>();
    levelObject->SetActive(true);
    // Cuts at time 0 would read as authored objects.
    driver.Frame();
  }

  void TearDown() override {
    driver.loop().RemoveSystem(&tweens);
    game::combat::CombatServices::ResetForTests();
    // Listeners added by tests capture the fixture or locals of the test body and would dangle in
    // the next test.
    game::combat::Slicable::OnAnyObjectSliced().Clear();
    game::flow::LevelManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
  }

  // Order matters here: the objects go first and are flushed while the physics world still exists,
  // since their bodies and colliders belong to it, and then the world itself goes. The loop runs
  // over a copy of the root list because destroying a root can change the list.
  ~CombatFixture() override {
    for (GameObject* root : std::vector<GameObject*>(driver.world().rootObjects())) driver.world().Destroy(root);
    driver.world().FlushDestroyed();
    if (engine::physics::PhysicsWorld::Current() == physics.get()) engine::physics::PhysicsWorld::SetCurrent(nullptr);
    physics.reset();
    engine::scene::Layers::SetNames(savedLayers);
  }

  static int Layer(const char* name) { return engine::scene::Layers::NameToLayer(name); }

  // A box `size` wide drawn by a child part (as the props are built) with a solid box collider.
  GameObject* MakeBox(const std::string& name, const glm::vec3& position, float size = 1.0f,
                      const char* layer = "Default", bool slicable = true) {
    // Parented to the level and kept inactive until layer, position and collider are set, so the
    // object becomes active complete.
    GameObject* object = driver.world().CreateGameObject(name, &level->gameObject());
    object->SetActive(false);
    object->SetLayer(Layer(layer));
    object->transform().SetPosition(position);
    object->AddComponent<engine::physics::BoxCollider>()->SetSize(glm::vec3(size));
    GameObject* body = driver.world().CreateGameObject("Body", object);
    body->AddComponent<engine::render::MeshFilter>()->mesh = engine::mesh::ProceduralMeshes::Box(glm::vec3(size));
    auto material = std::make_shared<engine::render::Material>();
    body->AddComponent<engine::render::MeshRenderer>()->materials = {material};
    // Without a Slicable the box is still solid and visible, but has no component that marks it as
    // something to cut.
    if (slicable) object->AddComponent<game::combat::Slicable>();
    object->SetActive(true);
    return object;
  }

  // The blade: a handler on an object on the "Sword" layer, its up axis world up.
  game::combat::SwordCollisionHandler* MakeBlade(const glm::vec3& position = glm::vec3(0.0f, 5.0f, 0.0f)) {
    // This blade has no collider or body, so the physics world reports no contacts for it; tests
    // call its handler directly.
    GameObject* object = driver.world().CreateGameObject("Hitbox");
    object->SetActive(false);
    object->SetLayer(Layer("Sword"));
    object->transform().SetPosition(position);
    auto* handler = object->AddComponent<game::combat::SwordCollisionHandler>();
    object->SetActive(true);
    return handler;
  }

  // One contact at `point` with a normal along +z.
  static std::vector<engine::physics::ContactPoint> ContactAt(const glm::vec3& point) {
    return {{point, glm::vec3(0.0f, 0.0f, 1.0f), 0.0f, nullptr, nullptr}};
  }

  // The live halves under the level.
  std::vector<GameObject*> Halves() {
    std::vector<GameObject*> found;
    for (engine::scene::Transform* child : level->transform().children()) {
      GameObject& object = child->gameObject();
      // A cut object stays in the tree, marked, until it is flushed. Skipping marked ones gives
      // the right list straight after a cut, without running a frame; only direct children of the
      // level are searched.
      if (!object.destroyMarked() && object.layer() == Layer("SlicedPart")) found.push_back(&object);
    }
    return found;
  }

  // Members are destroyed in reverse order, so the driver and its world, which physics was built
  // on, outlive the fields below.
  testing_support::FrameDriver driver;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  engine::anim::tween::TweenRunner tweens;
  std::vector<std::string> savedLayers;
  game::data::GameConfig config;
  game::data::WeaponType weapon = game::data::WeaponType::Sword;
  std::vector<sdk::haptics::HapticType> vibrations;
  std::vector<std::string> sounds;
  game::flow::LevelManager* level = nullptr;
};

}  // namespace combat_test
