/*
 * Builds a playable slice-tutorial level on top of the player fixture and lets tests drive it by
 * direct calls. SetUp installs the shared hooks (content store, slow-motion config, tutorial and
 * enemy services, start-event listener); a test then calls StartTutorialLevel, which fills the
 * blade, hint, crates, reloader and trigger pointers that are null until then. The helpers feed
 * input in at two places: entering calls the trigger itself, while cuts and deflections invoke the
 * blade's events that the trigger counts from. The services read player and firstLoop through
 * lambdas, so a test can change either one midway. TearDown clears the hooks, which point into
 * this fixture, before the base fixture goes.
 */
#pragma once
// A running level for the slice tutorial's tests: the player's fixture (game manager, level, player)
// with the real blade handler, a time-scale manager with two tutorial curves told apart by their
// lowest key, the shipped hint built from content/ui/SliceTutorial.json, and a trigger at z = 10 with
// a reloader that outlines and resets two crates under the level. The player and the first-loop flag
// reach the tutorial through TutorialServices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Slicable.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/TimeScaleManager.h"
#include "game/enemies/EnemyServices.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/ProjectileSpawner.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/tutorial/SliceTutorialEnemyShootReloader.h"
#include "game/tutorial/SliceTutorialSliceObjectReloader.h"
#include "game/tutorial/SliceTutorialTrigger.h"
#include "game/tutorial/TutorialServices.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace tutorial_test {

using engine::anim::AnimationCurve;
using engine::scene::GameObject;
using game::tutorial::SliceTutorial;
using game::tutorial::SliceTutorialSliceObjectReloader;
using game::tutorial::SliceTutorialTrigger;
using game::tutorial::TutorialServices;

// Lowest keys of the two tutorial curves, so that the time scale tells which one plays.
constexpr float kCurve0Lowest = 0.1f;
constexpr float kCurve1Lowest = 0.3f;
// The tests work out the player's start and revive positions from this value, so moving the
// trigger moves their expectations with it.
constexpr float kTriggerZ = 10.0f;

struct StartEvents : game::core::IEventListener {
  std::vector<std::string> names;
  // The cast relies on this listener being registered for SliceTutorialStartEvent::ID alone.
  void OnEvent(const game::core::EventPtr& e) override {
    names.push_back(game::core::As<game::core::SliceTutorialStartEvent>(e).sliceTutorialName);
  }
};

class TutorialFixture : public player_test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    app::RegisterComponentTypes();
    engine::content::ContentStore::SetCurrent(&store);
    // With one second per slow motion, a test that runs 1.5 seconds after a release has seen the
    // whole curve out.
    slowMotion.duration = 1.0f;
    slowMotion.smallerTimeScaleThreshold = 0.0f;
    // The default curve starts at 0.2, between the tutorial curves' 0.1 and 0.3, so a default slow
    // motion played by mistake shows up in the time scale.
    slowMotion.defaultSlowMotion = AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    slowMotion.sliceTutorialSlowMotions = {AnimationCurve::Linear(0.0f, kCurve0Lowest, 1.0f, 1.0f),
                                           AnimationCurve::Linear(0.0f, kCurve1Lowest, 1.0f, 1.0f)};
    GameObject* timeScaleObject = driver.world().CreateGameObject("TimeScaleManager");
    // The object stays inactive until the config is set, so the manager never becomes active
    // without one.
    timeScaleObject->SetActive(false);
    timeScale = timeScaleObject->AddComponent<game::flow::TimeScaleManager>();
    timeScale->SetSlowMotionConfig(&slowMotion);
    timeScaleObject->SetActive(true);
    // Both services capture this fixture and look the values up at call time. A test may set
    // player to null or firstLoop to false without installing them again.
    TutorialServices::SetForTests({[this] { return player; }, [this] { return firstLoop; }});
    game::enemies::EnemyServices::SetForTests({[this] { return player; }, [] { return false; }});
    game::core::EventManager::AddListener(&started, game::core::SliceTutorialStartEvent::ID);
  }
  void TearDown() override {
    // The service lambdas and the content store pointer refer to members of this fixture, so they
    // are dropped here while those members still exist.
    TutorialServices::ResetForTests();
    game::enemies::EnemyServices::ResetForTests();
    engine::content::ContentStore::SetCurrent(nullptr);
    PlayerFixture::TearDown();
  }

  // The level with the player riding, the real blade handler, the hint, two crates and the trigger.
  void StartTutorialLevel(int hide = 1, int stop = 2, int end = 3) {
    // The hook is stored before StartPlaying so that the sword has its collision handler when the
    // level begins. Everything that cuts or deflects in the tests goes through this blade.
    beforeFirstFrame = [this] {
      blade = hitbox->AddComponent<game::combat::SwordCollisionHandler>();
      sword->swordCollisionHandler = blade;
    };
    StartPlaying();
    hud = SliceTutorial::Create(driver.world(), store);
    // ASSERT macros can only be used in a function returning void, and a failure leaves this
    // helper early, before the crates and the trigger are made.
    ASSERT_NE(hud, nullptr);
    // Both crates lie beyond the trigger, 4 and 6 units further along z.
    crates = {MakeCrate("Crate_0", {0.5f, 0.0f, 14.0f}), MakeCrate("Crate_1", {-0.5f, 0.0f, 16.0f})};

    GameObject* object = driver.world().CreateGameObject("SliceTutorialTrigger_0", &level->gameObject());
    // The trigger object is inactive while its components are added and filled, so that the
    // trigger and reloader see complete lists and thresholds when they are activated.
    object->SetActive(false);
    object->transform().SetPosition({0.0f, 0.0f, kTriggerZ});
    auto* box = object->AddComponent<engine::physics::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6.0f, 3.0f, 2.0f});
    reloader = object->AddComponent<SliceTutorialSliceObjectReloader>();
    // Each crate adds one outline, for the renderer on its Body child, and one health component,
    // so the reloader holds two of each. Crates that a test makes later are not in these lists and
    // are neither outlined nor reset through them.
    for (GameObject* crate : crates) {
      for (auto* renderer : crate->GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        reloader->outlines.emplace_back(renderer);
      }
      reloader->healthComponents.emplace_back(crate->GetComponent<game::combat::HealthComponent>());
    }
    // This trigger works with the reloader on its own object and leaves
    // sliceTutorialObjectReloader unset, while the one in MakeShooter names another object there.
    trigger = object->AddComponent<SliceTutorialTrigger>();
    trigger->tutorialName = "tutorial_slice";
    trigger->countOfCollisionsToHideTutorialView = hide;
    trigger->countOfCollisionsToStopSlowMotion = stop;
    trigger->countOfCollisionsToEndTutorial = end;
    // This sets how far back a death puts the player: with 2, an entry at z = 9 leads back to
    // about 7, and one at z = 6 to about 4.
    trigger->positionMultiplierToRevivePlayer = 2.0f;
    // Without a start delay the hint is up as soon as the tutorial starts, so tests can check it
    // right after the call that starts it.
    trigger->sliceTutorialViewData.StartDelayDuration = 0.0f;
    // On a first pass the crates are already outlined by the time this helper returns. A test that
    // wants a later pass must therefore set firstLoop to false before calling it.
    object->SetActive(true);
    driver.Frame();
  }

  // Builds a crate the blade can cut, with its mesh on a child object. It needs a running level to
  // hang under, so call it after StartPlaying. Tests also use it for extra targets and for the
  // half of a cut crate.
  GameObject* MakeCrate(const std::string& name, const glm::vec3& position) {
    GameObject* crate = driver.world().CreateGameObject(name, &level->gameObject());
    crate->SetActive(false);
    crate->transform().SetPosition(position);
    crate->AddComponent<engine::physics::BoxCollider>();
    GameObject* body = driver.world().CreateGameObject("Body", crate);
    body->AddComponent<engine::render::MeshFilter>()->mesh = engine::mesh::ProceduralMeshes::Box(glm::vec3(0.9f));
    body->AddComponent<engine::render::MeshRenderer>()->materials = {std::make_shared<engine::render::Material>()};
    crate->AddComponent<game::combat::Slicable>();
    // Two health points let a test take one away, leave the crate alive and then see a reset bring
    // it back to 2. The value is set before activation so that the crate starts out with it.
    crate->AddComponent<game::combat::HealthComponent>()->m_maxHealth = 2;
    crate->SetActive(true);
    return crate;
  }

  // A shooting enemy 20 m ahead (in range, shooting every 100 s) with its own tutorial trigger, which
  // it starts with each projectile it releases.
  struct Shooter {
    GameObject* object = nullptr;
    game::projectiles::ProjectileSpawner* spawner = nullptr;
    game::projectiles::EnemyShoot* shoot = nullptr;
    game::combat::HealthComponent* health = nullptr;
    SliceTutorialTrigger* trigger = nullptr;
  };
  // Call this after StartTutorialLevel, since both objects hang under the level. The shooter is
  // made and activated first because its trigger refers to it by the name "Shooter_0".
  Shooter MakeShooter() {
    Shooter made;
    made.object = driver.world().CreateGameObject("Shooter_0", &level->gameObject());
    made.object->SetActive(false);
    made.object->transform().SetPosition({0.0f, 0.0f, 20.0f});
    made.health = made.object->AddComponent<game::combat::HealthComponent>();
    made.health->m_maxHealth = 2;
    made.spawner = made.object->AddComponent<game::projectiles::ProjectileSpawner>();
    made.shoot = made.object->AddComponent<game::projectiles::EnemyShoot>();
    // The long delay keeps the shooter from firing a second time within a test, so further shots
    // come only from the test's own calls.
    made.shoot->m_delay = 100.0f;
    made.shoot->m_shootRange = 50.0f;
    made.object->AddComponent<game::tutorial::SliceTutorialEnemyShootReloader>();
    made.object->SetActive(true);

    GameObject* object = driver.world().CreateGameObject("ShooterTrigger", &level->gameObject());
    object->SetActive(false);
    object->AddComponent<engine::physics::BoxCollider>()->SetIsTrigger(true);
    made.trigger = object->AddComponent<SliceTutorialTrigger>();
    made.trigger->sliceTutorialObjectReloader = "Shooter_0";
    // With all three thresholds at 2, the second deflected projectile hides the hint, releases the
    // slow motion and ends the tutorial together.
    made.trigger->countOfCollisionsToHideTutorialView = 2;
    made.trigger->countOfCollisionsToStopSlowMotion = 2;
    made.trigger->countOfCollisionsToEndTutorial = 2;
    // The slice view is the part of the hint whose roll the shot direction test reads.
    made.trigger->sliceTutorialViewData.ShouldUseSliceView = true;
    made.trigger->sliceTutorialViewData.StartDelayDuration = 0.0f;
    object->SetActive(true);
    return made;
  }

  // The player's body entering the trigger, as the physics world reports it.
  void PlayerEnters() { trigger->OnTriggerEnter(*player->gameObject().GetComponent<engine::physics::Collider>()); }
  // A collider that is not the player's entering.
  void SomethingElseEnters() {
    // Each call makes a fresh object with a bare collider, so nothing on it can be taken for the
    // player.
    GameObject* other = driver.world().CreateGameObject("Half", &level->gameObject());
    trigger->OnTriggerEnter(*other->AddComponent<engine::physics::BoxCollider>());
  }
  // Cut, Deflect and SendBack raise the blade's events directly, with no swing or contact, so each
  // call is exactly one report. The object passed to Cut must carry a Slicable, because the result
  // is dereferenced.
  void Cut(GameObject& object) { blade->OnSliceObject.Invoke(*object.GetComponent<game::combat::Slicable>()); }
  void Deflect(GameObject& projectile) { blade->OnCollideWithReflectableObject.Invoke(projectile); }
  void SendBack(GameObject& projectile) { blade->OnCollideWithReflectBackToAttackerObject.Invoke(projectile); }
  // The projectile hangs under the level, and the death test expects the level's projectiles to be
  // destroyed on a restart.
  GameObject* Projectile(const std::string& name) {
    GameObject* projectile = driver.world().CreateGameObject(name, &level->gameObject());
    projectile->AddComponent<player_test::RecordingProjectile>();
    return projectile;
  }

  bool HintShowing() const { return hud->IsShowing(); }
  // One renderer without an outline is enough for false; an object with no renderers at all would
  // give true.
  bool Outlined(GameObject& crate) {
    for (auto* renderer : crate.GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
      if (!renderer->outlineEnabled) return false;
    }
    return true;
  }
  // The time scale the held tutorial slow motion gives once the manager has run a frame.
  float ScaleAfterFrame() {
    driver.Frame();
    return engine::time::Time::timeScale();
  }
  // Call this before reading started.names, both to see a start event and to be sure that none was
  // waiting in the queue.
  void DeliverEvents() { game::core::EventManager::Process(1.0f); }

  // The path points into the source tree, so the tests read the shipped content whatever directory
  // they run from.
  engine::content::ContentStore store{HEWN_SOURCE_DIR "/content"};
  // The time-scale manager is given the address of this config, so it has to live as long as the
  // level does.
  game::flow::SlowMotionConfig slowMotion;
  game::flow::TimeScaleManager* timeScale = nullptr;
  game::combat::SwordCollisionHandler* blade = nullptr;
  SliceTutorial* hud = nullptr;
  SliceTutorialSliceObjectReloader* reloader = nullptr;
  SliceTutorialTrigger* trigger = nullptr;
  std::vector<GameObject*> crates;
  bool firstLoop = true;
  StartEvents started;
};

}  // namespace tutorial_test
