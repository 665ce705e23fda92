/*
 * Wires a real player, sword, level and game manager into one world, so tests drive them frame by
 * frame and read the results from recording doubles. SetUp resets process-wide state and fills the
 * configurations; a test then adjusts these or the save data, calls StartLevel or StartPlaying,
 * and acts through the finger, Touch or Hit, with RunFor passing time. StartLevel must come before
 * anything that uses the player, level or manager pointers, since they are null until then.
 * TearDown settles pending work and resets the statics; the destructor then takes the scene apart
 * ahead of its physics world.
 */
#pragma once
// A running game for the player's tests: a game manager whose start-up has settled consent, a
// straight level 40 units long along +z, the shipped physics layers on a physics world, a tween
// runner, a scripted finger, and a player built in code the way the template builds it:
//
//   Player (layer Player; kinematic body, capsule, SplineMovement, Animator "alive", Player)
//     CameraRoot (0, 1.6, 0)
//       MainCamera (Camera 540 x 960, SmoothLookAt, EgoCamera)
//       ProjectileSpawn (0.25, -0.25, 0.6)
//       KunaiSkin (Animator "shoot")
//     Vignette (a recording IVignette)
//     Sword (Sword, snappy sensitivity 1)
//       SwordRoot, SwordSkins, TrailSkins, LaserSkin (Animator "active")
//       Hitbox (trigger, with a stand-in collision handler)
//     SwordAnimator (Animator "swing")
//
// Sounds go to a recording audio manager; the UI and combat answers are the test's to set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "engine/time/Time.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/combat/Sword.h"
#include "game/core/EventManager.h"
#include "game/data/configs/PlayerConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDeathCollider.h"
#include "game/player/PlayerSeams.h"
#include "game/services/GameABTest.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"
#include "support/RecordingAudio.h"

namespace player_test {

using engine::scene::GameObject;
using game::data::WeaponType;
using game::flow::LevelManager;
using game::flow::LevelState;
using game::player::Player;

constexpr glm::vec2 kScreen{540.0f, 960.0f};
// Half of kScreen on each axis (540 / 2 = 270, 960 / 2 = 480). It is written out rather than
// computed, so a change to the screen size has to be made in both places.
constexpr glm::vec2 kCentre{270.0f, 480.0f};

using testing_support::RecordingAudio;

class RecordingVignette final : public engine::scene::Component, public game::player::IVignette {
 public:
  // Empty until Init has run, so a test can tell "never initialised" from "initialised with
  // default values".
  std::optional<game::data::VignetteConfig> damage, flash, death;
  int damagePlays = 0;
  void Init(const game::data::VignetteConfig& d, const game::data::VignetteConfig& f,
            const game::data::VignetteConfig& x) override {
    damage = d;
    flash = f;
    death = x;
  }
  void Damage() override { ++damagePlays; }
};

class RecordingProjectile final : public engine::scene::Component, public game::player::IProjectile {
 public:
  int successes = 0;
  // Holds the parameters of the latest start only; a second StartProjectile overwrites the first.
  // Empty means the projectile was never started.
  std::optional<game::player::ProjectileParam> started;
  void DestroySuccess() override { ++successes; }
  void StartProjectile(const game::player::ProjectileParam& param) override { started = param; }
};

// Has no behaviour: it only gives the sword's swordCollisionHandler a component to point at.
class StandInCollisionHandler final : public engine::scene::Component {};

// A pointer the test moves by assigning the fields between frames. Each poll writes both fields
// again, so a press lasts until the test sets down back to false, and a drag is made by changing
// position while down stays true.
class Finger final : public engine::input::IInputSource {
 public:
  glm::vec2 position{kCentre};
  bool down = false;
  void Poll(engine::input::InputState& state, int64_t, double) override {
    state.SetPointerPosition(position);
    state.SetPointerButton(0, down);
  }
};

// Builds the smallest controller used here: the given parameters and a single one-second "Idle"
// state, with no transitions added. Code under test can set its parameters, and a test can read
// them back without a state change getting in the way.
inline engine::anim::AnimatorController ControllerWith(std::vector<engine::anim::AnimatorParameter> parameters) {
  engine::anim::AnimatorController controller;
  controller.parameters = std::move(parameters);
  engine::anim::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.length = 1.0f;
  controller.states.push_back(idle);
  return controller;
}
inline engine::anim::AnimatorParameter BoolParameter(const char* name, bool value = false) {
  return {name, engine::anim::ParameterType::Bool, value};
}
inline engine::anim::AnimatorParameter TriggerParameter(const char* name) {
  return {name, engine::anim::ParameterType::Trigger, false};
}

class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr float kLevelLength = 40.0f;
  static constexpr float kDefaultSpeed = 6.0f;

  // Statics are reset here as well as in TearDown, so a test does not depend on how an earlier one
  // in the same process ended.
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    LevelManager::ResetForTests();
    Player::ResetStaticsForTests();
    game::combat::Sword::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::time::Time::SetTimeScale(1.0f);
    // Taken before the layers file is loaded below, because layer names are shared by the whole
    // process; the destructor puts this copy back.
    savedLayers = engine::scene::Layers::Names();
    // The process id keeps test processes running side by side out of each other's save directory.
    // Tests within one process reuse the same path, which is why TearDown deletes it.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-player-" + std::to_string(::getpid()));
    engine::platform::Application::SetPersistentDataPath(dataDir);

    // The physics world is built on the driver's world and made current before any object with a
    // body or collider is created. Loading the layers file here also comes ahead of the
    // NameToLayer lookups in MakePlayer and Other.
    physics = std::make_unique<engine::physics::PhysicsWorld>(driver.world());
    ASSERT_TRUE(physics->LoadLayersFile(std::string(HEWN_SOURCE_DIR) + "/content/physics/layers.json"));
    engine::physics::PhysicsWorld::SetCurrent(physics.get());
    driver.loop().AddSystem(&input);
    driver.loop().AddSystem(physics.get());
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
    driver.loop().AddSystem(&tweens);
    tweens.Init();
    input.AddSource(&finger);

    services = sdk::MakeImmediateServices();
    services.cloud->Initialize("production");
    config.m_playerMaxHealth = 3;
    config.m_minMouseDeltaToStartGameplay = 5.0f;
    config.m_weaponDataArray = {{"Sword", true, 0, 0.0f, false, ""},
                                {"Throwing Knife", false, 0, 0.0f, true, ""},
                                {"Laser", true, 0, 3.0f, true, ""}};
    config.m_layersThrowingKnifeRaycast = {"Default", "Enemy", "Protector", "Projectile_Enemy"};
    common.loseDelayInLevels = 1.0f;
    // Together with kLevelLength this gives the scale of a run: at a steady 6 units per second,
    // the 40-unit path would take about 6.7 seconds.
    playerConfig.splineMovementConfig.defaultSpeed = kDefaultSpeed;
    swordConfig.sensitivity = 1.0f;
    game::combat::Sword::SetSharedConfig(&swordConfig);

    audioSystem =
        std::make_unique<engine::audio::AudioSystem>(std::make_unique<engine::audio::NullAudioDevice>(), bank);
    GameObject* audioObject = driver.world().CreateGameObject("Audio");
    // Kept inactive while the audio system is handed over, so the component is not active without
    // one.
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<RecordingAudio>();
    audio->SetAudioSystem(audioSystem.get());
    audioObject->SetActive(true);
  }

  void TearDown() override {
    // Background work may still post callbacks to the main thread. Waiting first and draining
    // second runs them while the fixture's objects exist, instead of leaving them for the next
    // test; in the opposite order, work that finished late could still leave a callback queued.
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    engine::task::MainThreadDispatcher::Shared().Drain();
    driver.loop().RemoveSystem(&input);
    driver.loop().RemoveSystem(physics.get());
    driver.loop().RemoveSystem(&tweens);
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    LevelManager::ResetForTests();
    Player::ResetStaticsForTests();
    game::combat::Sword::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::time::Time::SetTimeScale(1.0f);
    std::filesystem::remove_all(dataDir);
  }

  // Runs after TearDown, when the input, physics and tween systems have already left the loop. The
  // root list is copied before the walk so that destroying objects cannot disturb the iteration.
  ~PlayerFixture() override {
    // Objects go before the physics world that simulates them.
    for (GameObject* root : std::vector<GameObject*>(driver.world().rootObjects())) driver.world().Destroy(root);
    // Destroy only marks objects for removal; the flush completes it. It has to happen before
    // physics.reset() below, or colliders and bodies would outlive their world.
    driver.world().FlushDestroyed();
    // Clears the current world only if it is still this fixture's, so that a world a test has put
    // in its place is left alone.
    if (engine::physics::PhysicsWorld::Current() == physics.get()) engine::physics::PhysicsWorld::SetCurrent(nullptr);
    physics.reset();
    engine::scene::Layers::SetNames(savedLayers);
  }

  // The game manager, run until consent is settled, and the level, run to WaitingToStart, with the
  // player on its path.
  void StartLevel() {
    GameObject* root = driver.world().CreateGameObject("GameManager");
    // The manager stays inactive until its references are set and the RemoteVariables child
    // exists, so activation finds a complete set-up.
    root->SetActive(false);
    manager = root->AddComponent<game::flow::GameManager>();
    ui = std::make_unique<testing_support::ReturningUserGate>(driver.world(), *services.consent, services.network.get());
    manager->SetReferences({&config, &services, ui.get(), &save, nullptr, nullptr});
    driver.world()
        .CreateGameObject("RemoteVariables", root)
        ->AddComponent<game::services::GameABTest>()
        ->SetRemoteConfig(services.remoteConfig.get());
    root->SetActive(true);
    // Consent settles over several frames, not within SetActive, so time has to pass before the
    // check that follows. The level is built only after that.
    RunFor(0.3);
    ASSERT_TRUE(manager->GdprInitialized());

    GameObject* levelObject = driver.world().CreateGameObject("Level_1_");
    levelObject->SetActive(false);
    level = levelObject->AddComponent<LevelManager>();
    // Two nodes make the straight path: the first keeps its default position and the second lies
    // kLevelLength along +z.
    level->m_path.nodes = {engine::spline::SplineNode{}, engine::spline::SplineNode{}};
    level->m_path.nodes[1].position = {0.0f, 0.0f, kLevelLength};
    level->SetCommonLevelConfig(&common);
    levelObject->SetActive(true);
    MakePlayer();
    // The player is activated inside MakePlayer and initialised here, then handed to the level.
    // All of this precedes the first frame, so no frame runs with a player that has no path.
    player->Init(level->Spline(), playerConfig, &level->transform());
    level->SetPlayer(player);
    // The last chance to alter a fully built player before it is updated; by the next line a frame
    // has passed and the level should be waiting to start.
    if (beforeFirstFrame) beforeFirstFrame();
    driver.Frame();
    ASSERT_EQ(level->State(), LevelState::WaitingToStart);
  }

  // StartLevel, then straight into play (the way a drag would start it).
  void StartPlaying() {
    StartLevel();
    level->StartGameplay();
    ASSERT_EQ(level->State(), LevelState::UserInput);
  }

  // Builds the whole hierarchy under an inactive root and activates it once at the end. Components
  // can therefore be added and cross-linked in any convenient order, and none becomes active while
  // a reference it needs is still missing. A new component or reference belongs above the final
  // SetActive.
  void MakePlayer() {
    auto& world = driver.world();
    GameObject* root = world.CreateGameObject("Player");
    root->SetActive(false);
    root->SetLayer(engine::scene::Layers::NameToLayer("Player"));
    body = root->AddComponent<engine::physics::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = root->AddComponent<engine::physics::CapsuleCollider>();
    // Centre 0.9 with height 1.8 makes the capsule span y = 0 to 1.8, so the player's origin is at
    // its feet.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    root->AddComponent<game::player::SplineMovement>();
    characterAnimator = root->AddComponent<engine::anim::Animator>(ControllerWith({BoolParameter("alive", true)}));

    cameraRoot = world.CreateGameObject("CameraRoot", root);
    cameraRoot->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    GameObject* cameraObject = world.CreateGameObject("MainCamera", cameraRoot);
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::render::Camera>();
    // Set by hand to match kScreen, so that kCentre really is the middle of this camera's picture.
    camera->pixelWidth = static_cast<int>(kScreen.x);
    camera->pixelHeight = static_cast<int>(kScreen.y);
    cameraObject->AddComponent<game::player::SmoothLookAt>();
    cameraObject->AddComponent<game::player::EgoCamera>();
    spawn = world.CreateGameObject("ProjectileSpawn", cameraRoot);
    // Relative to the camera root at 1.6, so with no rotation a projectile starts 1.35 above the
    // player's origin, 0.25 to the side and 0.6 ahead.
    spawn->transform().SetLocalPosition({0.25f, -0.25f, 0.6f});
    kunai = world.CreateGameObject("KunaiSkin", cameraRoot);
    // Switched off on its own account, as the laser is below, so it remains hidden when the root
    // is activated and only shows once something turns it on.
    kunai->SetActive(false);
    kunaiAnimator = kunai->AddComponent<engine::anim::Animator>(ControllerWith({TriggerParameter("shoot")}));
    vignette = world.CreateGameObject("Vignette", root)->AddComponent<RecordingVignette>();

    swordObject = world.CreateGameObject("Sword", root);
    swordObject->SetLayer(engine::scene::Layers::NameToLayer("Sword"));
    swordObject->transform().SetLocalPosition({0.35f, 1.15f, 1.1f});
    swordRoot = world.CreateGameObject("SwordRoot", swordObject);
    swordSkins = world.CreateGameObject("SwordSkins", swordObject);
    trailSkins = world.CreateGameObject("TrailSkins", swordObject);
    laser = world.CreateGameObject("LaserSkin", swordObject);
    laser->SetActive(false);
    laserAnimator = laser->AddComponent<engine::anim::Animator>(ControllerWith({BoolParameter("active")}));
    hitbox = world.CreateGameObject("Hitbox", swordObject);
    hitbox->SetLayer(engine::scene::Layers::NameToLayer("Sword"));
    auto* hitboxCollider = hitbox->AddComponent<engine::physics::BoxCollider>();
    hitboxCollider->SetIsTrigger(true);
    handler = hitbox->AddComponent<StandInCollisionHandler>();
    sword = swordObject->AddComponent<game::combat::Sword>();
    // The sword's collider and handler are assigned while the root is still inactive, so they are
    // in place when the sword first becomes active.
    sword->colliders.emplace_back(hitboxCollider);
    sword->swordCollisionHandler = handler;
    swingAnimator = world.CreateGameObject("SwordAnimator", root)
                        ->AddComponent<engine::anim::Animator>(ControllerWith({TriggerParameter("swing")}));

    // Added last, when the objects its fields refer to already exist.
    player = root->AddComponent<Player>();
    player->cameraRoot = cameraRoot;
    player->kunaiSkin = kunai;
    player->laserSkin = laser;
    player->swordRoot = swordRoot;
    player->swordSkinsRoot = swordSkins;
    player->trailSkinsRoot = trailSkins;
    player->projectileSpawnRoot = spawn;
    player->swordAnimator = swingAnimator;
    player->kunaiAnimator = kunaiAnimator;
    root->SetActive(true);
  }

  // A collider on `layerName`, away from everything, to be handed to the player as a contact.
  GameObject* Other(const std::string& layerName, const std::string& name = "Other") {
    GameObject* other = driver.world().CreateGameObject(name);
    other->SetLayer(engine::scene::Layers::NameToLayer(layerName));
    // The path runs along x = 0, y = 0 from z = 0 to 40, so an object here is not touched by the
    // simulation; its only contacts are those a test delivers through Touch.
    other->transform().SetPosition({50.0f, 50.0f, 50.0f});
    other->AddComponent<engine::physics::BoxCollider>();
    return other;
  }
  // Calls the player's handler directly, with no simulation step involved. Only the collider and
  // the game object are filled in; the other fields of the collision keep their defaults. The
  // object needs a collider, which Other provides.
  void Touch(GameObject& other) {
    engine::physics::Collision collision;
    collision.collider = other.GetComponent<engine::physics::Collider>();
    collision.gameObject = &other;
    player->OnCollisionEnter(collision);
  }
  // All touches come from one enemy object, so Hit(3) is three contacts with the same enemy, not
  // three enemies. Call Hit() three times for separate ones.
  void Hit(int times = 1) {
    GameObject* enemy = Other("Enemy", "Enemy");
    for (int i = 0; i < times; ++i) Touch(*enemy);
  }

  void RunFor(double seconds) {
    double end = driver.clock().Now() + seconds;
    // The small margin absorbs rounding in the accumulated clock: a clock that stops a hair short
    // of the end would otherwise run one frame too many.
    while (driver.clock().Now() < end - 1e-9) {
      // Waiting before each frame makes background results arrive at a predictable frame, whatever
      // the speed of the machine.
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }
  // Writes the save data and nothing more; no running object is notified by this call.
  void Equip(WeaponType type) { save.Data().m_equippedWeaponType = type; }

  // Runs after the player is made and initialised, before its first frame.
  std::function<void()> beforeFirstFrame;
  game::data::GameConfig config;
  game::data::CommonLevelConfig common;
  game::data::SaveDataManager save;
  game::data::PlayerConfig playerConfig;
  game::combat::SwordConfig swordConfig;
  sdk::Services services;
  std::unique_ptr<testing_support::ReturningUserGate> ui;
  std::filesystem::path dataDir;
  std::vector<std::string> savedLayers;
  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  Finger finger;
  engine::anim::tween::TweenRunner tweens;
  // Declared before audioSystem, which is built from it, so that it is destroyed afterwards.
  engine::audio::SoundBank bank;
  std::unique_ptr<engine::audio::AudioSystem> audioSystem;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;

  // The pointers from here on do not own anything: the objects belong to the driver's world. The
  // audio pointer is set in SetUp, manager and level in StartLevel, and the others in MakePlayer.
  // None may be used once the destructor has flushed the world.
  RecordingAudio* audio = nullptr;
  game::flow::GameManager* manager = nullptr;
  LevelManager* level = nullptr;
  Player* player = nullptr;
  engine::physics::Rigidbody* body = nullptr;
  engine::anim::Animator* characterAnimator = nullptr;
  engine::anim::Animator* kunaiAnimator = nullptr;
  engine::anim::Animator* laserAnimator = nullptr;
  engine::anim::Animator* swingAnimator = nullptr;
  GameObject* cameraRoot = nullptr;
  engine::render::Camera* camera = nullptr;
  GameObject* spawn = nullptr;
  GameObject* kunai = nullptr;
  GameObject* laser = nullptr;
  GameObject* swordObject = nullptr;
  GameObject* swordRoot = nullptr;
  GameObject* swordSkins = nullptr;
  GameObject* trailSkins = nullptr;
  GameObject* hitbox = nullptr;
  RecordingVignette* vignette = nullptr;
  StandInCollisionHandler* handler = nullptr;
  game::combat::Sword* sword = nullptr;
};

}  // namespace player_test
