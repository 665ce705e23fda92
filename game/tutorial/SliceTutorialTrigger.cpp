/*
 * Runs one cutting lesson as a cycle of start, count and end. Entering the volume, or a signal
 * from the reloader, leads to StartSliceTutorial, which slows time, listens to the player's death
 * and the blade's hits and, on the first level loop, shows the hint. Hits raise one shared
 * counter, and CheckThresholds turns it into hiding the hint, releasing time and ending. A death
 * goes through RestartTutorial, which resets the attempt and leaves the blade to the next Update.
 * Awake has to resolve the reloader before the other callbacks use it.
 */
#include "game/tutorial/SliceTutorialTrigger.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/tutorial/TutorialServices.h"

namespace game::tutorial {

using engine::core::Log;
using engine::scene::GameObject;

// The counts are put right first because the slow-motion check compares them: an end count of -5
// becomes 1, and a stop count of 2 is then reported as above it, though not changed.
void SliceTutorialTrigger::CheckFields(engine::content::JsonReader& reader) {
  auto count = [&](const char* key, int& value) {
    // Zero passes: CheckThresholds runs from the hit handlers, so a threshold of 0 is met at the
    // first hit reported, even one that adds nothing to the counter.
    if (value >= 0) return;
    reader.Error(reader.path() + "/" + key, "must be 0 or more, got " + std::to_string(value));
    value = kDefaultCount;
  };
  count("countOfCollisionsToEndTutorial", countOfCollisionsToEndTutorial);
  count("countOfCollisionsToStopSlowMotion", countOfCollisionsToStopSlowMotion);
  count("countOfCollisionsToHideTutorialView", countOfCollisionsToHideTutorialView);
  if (positionMultiplierToRevivePlayer < 0.0f) {
    reader.Error(reader.path() + "/positionMultiplierToRevivePlayer", "must be 0 or more");
    positionMultiplierToRevivePlayer = kDefaultRevivePositionMultiplier;
  }
  // An ended tutorial counts no more, so a slow motion released only after the end stays held.
  if (shouldStartSlowMotion && countOfCollisionsToStopSlowMotion > countOfCollisionsToEndTutorial) {
    reader.Error(reader.path() + "/countOfCollisionsToStopSlowMotion",
                 "must not be above countOfCollisionsToEndTutorial (" +
                     std::to_string(countOfCollisionsToEndTutorial) + "), or the game stays slowed");
  }
}

void SliceTutorialTrigger::Awake() {
  if (sliceTutorialObjectReloader.empty()) {
    reloaderObject_ = &gameObject();
  } else {
    engine::scene::Transform* found = transform().Find(sliceTutorialObjectReloader);
    // The level is searched from its root only when nothing below the trigger matches, so a nearer
    // object wins over one with the same path elsewhere.
    if (!found) found = transform().root()->Find(sliceTutorialObjectReloader);
    if (found) {
      reloaderObject_ = &found->gameObject();
    } else {
      Log::Warning("SliceTutorialTrigger: Awake: sliceTutorialObjectReloader \"" + sliceTutorialObjectReloader +
                   "\" not found from " + gameObject().name());
    }
  }
  if (GameObject* object = reloaderObject_.Get()) {
    reloader_ = object->GetComponent<SliceTutorialObjectReloader>();
    if (!reloader_) {
      Log::Warning("SliceTutorialTrigger: Awake: " + object->name() +
                   " carries no slice tutorial reloader; a restart resets no objects");
    }
  }
  bool hasTrigger = false;
  for (auto* collider : gameObject().GetComponents<engine::physics::Collider>()) hasTrigger |= collider->isTrigger();
  if (!hasTrigger) {
    Log::Warning("SliceTutorialTrigger: Awake: " + gameObject().name() +
                 " has no trigger collider, so the player never enters it");
  }
}

void SliceTutorialTrigger::OnEnable() {
  SliceTutorialObjectReloader* reloader = reloader_.Get();
  // A non-zero id means the listener is in place; adding it again would run StartSliceTutorial
  // twice for one signal.
  if (!reloader || !reloader->IsTutorialStartsFromObject() || reloaderListener_ != 0) return;
  // The listeners capture a Ref and not this, so a signal that comes when the Ref gives null is
  // dropped.
  engine::scene::Ref<SliceTutorialTrigger> self(this);
  reloaderListener_ = reloader->OnStartSliceTutorial.Add([self](glm::vec3 direction) {
    if (SliceTutorialTrigger* trigger = self.Get()) trigger->StartSliceTutorial(direction);
  });
}

// Lets go of the reloader's signal only; the listeners on the player and the blade stay until the
// tutorial ends or the trigger is destroyed.
void SliceTutorialTrigger::OnDisable() {
  if (reloaderListener_ == 0) return;
  if (SliceTutorialObjectReloader* reloader = reloader_.Get()) reloader->OnStartSliceTutorial.Remove(reloaderListener_);
  reloaderListener_ = 0;
}

void SliceTutorialTrigger::Start() {
  // Outlines go on before the player arrives.
  if (SliceTutorialObjectReloader* reloader = reloader_.Get(); reloader && TutorialServices::IsFirstLevelLoop()) {
    // This does not set _isTutorialViewEnabled, so HideTutorialView leaves these outlines alone
    // until StartSliceTutorial has shown the hint.
    reloader->ShowTutorialView();
  }
}

void SliceTutorialTrigger::Update() {
  // The hit that restarted the tutorial switched the blade off after the restart ran; it comes back
  // now, whether or not the player rides through the trigger again.
  if (player::Player* player = bladeToReenable_.Get(); player && player->IsAlive()) {
    const combat::Sword* sword = player->sword.Get();
    if (engine::scene::Component* handler = sword ? sword->SwordCollisionHandler() : nullptr) handler->SetEnabled(true);
  }
  bladeToReenable_ = nullptr;
}

void SliceTutorialTrigger::OnDestroy() {
  Unsubscribe();
  // The level went while the tutorial held the game slowed: the next level must not crawl. (At the
  // end of the game the time-scale manager may have gone first, and nothing needs releasing.)
  if (flow::TimeScaleManager::Instance()) SwitchSlowMotion(false);
}

void SliceTutorialTrigger::OnTriggerEnter(engine::physics::Collider& other) {
  SwitchSlowMotion(true);
  if (player::Player* player = TutorialServices::Player()) {
    // With the player at (0, 1, 20) and a multiplier of 2 this stores (-2, -1, 18). A later entry
    // overwrites the mark.
    _positionToRevivePlayer = player->transform().position() - glm::vec3(1.0f) * positionMultiplierToRevivePlayer;
  }
  SliceTutorialObjectReloader* reloader = reloader_.Get();
  const bool startsFromObject = reloader && reloader->IsTutorialStartsFromObject();
  if (!startsFromObject && other.gameObject().GetComponent<player::Player>()) {
    StartSliceTutorial(sliceTutorialViewData.SliceDirection);
  }
}

void SliceTutorialTrigger::StartSliceTutorial(const glm::vec3& sliceDirection) {
  // Does nothing when entering the volume has already slowed time; a start from the reloader's
  // signal may come without an entry.
  SwitchSlowMotion(true);
  player::Player* player = TutorialServices::Player();
  // Every projectile of a shooting enemy starts the tutorial again; it listens once.
  if (!subscribed_) Subscribe(player);
  // Later loops leave before the player is flagged as in the tutorial, and _isTutorialViewEnabled
  // stays false, so there is nothing to hide afterwards.
  if (!TutorialServices::IsFirstLevelLoop()) return;

  if (player) player->SetIsInSliceTutorial(true);
  // The changes go to a copy, so the next start begins from the template's values again. The
  // template's own default-direction flag is replaced: a direction of (1, 0, 0) gives false, (0,
  // 0, 0) gives true.
  SliceTutorialViewData viewData = sliceTutorialViewData;
  viewData.SliceDirection = sliceDirection;
  viewData.ShouldUseDefaultSliceDirection = sliceDirection == glm::vec3(0.0f);
  if (SliceTutorial* hud = SliceTutorial::Current()) {
    hud->Show(viewData);
  } else {
    Log::Warning("SliceTutorialTrigger: StartSliceTutorial: no slice tutorial hint on the HUD; " + tutorialName +
                 " runs without it");
  }
  if (SliceTutorialObjectReloader* reloader = reloader_.Get()) reloader->ShowTutorialView();
  auto started = std::make_shared<core::SliceTutorialStartEvent>();
  started->sliceTutorialName = tutorialName;
  core::EventManager::QueueEvent(started);
  _isTutorialViewEnabled = true;
}

void SliceTutorialTrigger::SwitchSlowMotion(bool on) {
  // Asking for the current state returns here, so callers need not know it, and one start of the
  // slow motion is followed by at most one stop.
  if (on == _isSlowMotionEnabled || !shouldStartSlowMotion) return;
  _isSlowMotionEnabled = on;
  flow::TimeScaleManager* timeScale = flow::TimeScaleManager::Instance();
  if (!timeScale) {
    Log::Warning("SliceTutorialTrigger: SwitchSlowMotion: no time-scale manager; the tutorial runs at full speed");
    return;
  }
  if (on) {
    timeScale->StartSlowMotion(timeScale->Config().SliceTutorialSlowMotion(slowMotionCurveIndex), false, 0.0f);
  } else {
    timeScale->StopSlowMotion();
  }
}

void SliceTutorialTrigger::Subscribe(player::Player* player) {
  // Set before the early returns below, so repeated starts without a player or a blade handler do
  // not log the warning again.
  subscribed_ = true;
  engine::scene::Ref<SliceTutorialTrigger> self(this);
  if (!player) {
    Log::Warning("SliceTutorialTrigger: StartSliceTutorial: no player; " + tutorialName + " counts nothing");
    return;
  }
  subscribedPlayer_ = player;
  deathListener_ = player->OnPlayerDeathInSliceTutorial.Add([self] {
    if (SliceTutorialTrigger* trigger = self.Get()) trigger->RestartTutorial();
  });
  const combat::Sword* sword = player->sword.Get();
  auto* handler = sword ? dynamic_cast<combat::SwordCollisionHandler*>(sword->SwordCollisionHandler()) : nullptr;
  if (!handler) {
    Log::Warning("SliceTutorialTrigger: StartSliceTutorial: the player's blade has no collision handler; " +
                 tutorialName + " counts nothing");
    return;
  }
  subscribedHandler_ = handler;
  sliceListener_ = handler->OnSliceObject.Add([self](combat::Slicable& slicable) {
    if (SliceTutorialTrigger* trigger = self.Get()) trigger->OnSliceObject(slicable);
  });
  reflectListener_ = handler->OnCollideWithReflectableObject.Add([self](GameObject& projectile) {
    if (SliceTutorialTrigger* trigger = self.Get()) trigger->OnReflectObject(projectile);
  });
  // Shares OnReflectObject with the listener above, so a projectile reported by both signals in a
  // row counts once.
  reflectBackListener_ = handler->OnCollideWithReflectBackToAttackerObject.Add([self](GameObject& projectile) {
    if (SliceTutorialTrigger* trigger = self.Get()) trigger->OnReflectObject(projectile);
  });
}

// The Refs are cleared together with the ids, so a second call finds nothing to remove. A caller
// that still needs the player must read subscribedPlayer_ first.
void SliceTutorialTrigger::Unsubscribe() {
  if (player::Player* player = subscribedPlayer_.Get()) player->OnPlayerDeathInSliceTutorial.Remove(deathListener_);
  if (combat::SwordCollisionHandler* handler = subscribedHandler_.Get()) {
    handler->OnSliceObject.Remove(sliceListener_);
    handler->OnCollideWithReflectableObject.Remove(reflectListener_);
    handler->OnCollideWithReflectBackToAttackerObject.Remove(reflectBackListener_);
  }
  subscribedPlayer_ = nullptr;
  subscribedHandler_ = nullptr;
  deathListener_ = sliceListener_ = reflectListener_ = reflectBackListener_ = 0;
  subscribed_ = false;
}

void SliceTutorialTrigger::OnSliceObject(combat::Slicable& slicable) {
  // The comparison reaches back one object: cuts of A, A, B count 2, while A, B, A count 3.
  if (!slicable.IsSlicedPart() && _previousSlicable.Get() != &slicable) {
    ++_sliceCounter;
    _previousSlicable = &slicable;
  }
  CheckThresholds();
}

void SliceTutorialTrigger::OnReflectObject(GameObject& projectile) {
  if (_previousReflectable.Get() != &projectile) {
    ++_sliceCounter;
    _previousReflectable = &projectile;
  }
  CheckThresholds();
}

// With hide at 1 and both stop and end at 2, the first hit hides the hint and the second releases
// time and ends. A test that was met stays true at later hits; HideTutorialView and
// SwitchSlowMotion then return early.
void SliceTutorialTrigger::CheckThresholds() {
  if (_sliceCounter >= countOfCollisionsToHideTutorialView) HideTutorialView();
  if (_sliceCounter >= countOfCollisionsToStopSlowMotion) SwitchSlowMotion(false);
  if (_sliceCounter >= countOfCollisionsToEndTutorial) EndTutorialMode();
}

void SliceTutorialTrigger::HideTutorialView() {
  if (!_isTutorialViewEnabled) return;
  if (SliceTutorialObjectReloader* reloader = reloader_.Get()) reloader->HideTutorialView();
  if (SliceTutorial* hud = SliceTutorial::Current()) hud->Hide();
  _isTutorialViewEnabled = false;
}

void SliceTutorialTrigger::EndTutorialMode() {
  player::Player* player = subscribedPlayer_.Get();
  if (!player) player = TutorialServices::Player();
  Unsubscribe();
  if (player) player->SetIsInSliceTutorial(false);
  HideTutorialView();
}

void SliceTutorialTrigger::RestartTutorial() {
  // Taken now because EndTutorialMode clears subscribedPlayer_, and the player is still needed for
  // the blade at the end.
  player::Player* player = subscribedPlayer_.Get();
  DestroyAllProjectiles();
  if (player) {
    if (player::SplineMovement* movement = player->splineMovement.Get()) {
      movement->SetCurrentPositionOnSpline(_positionToRevivePlayer);
    } else {
      Log::Warning("SliceTutorialTrigger: RestartTutorial: the player has no path movement; it stays where it is");
    }
  }
  if (SliceTutorialObjectReloader* reloader = reloader_.Get()) reloader->ReloadObject();
  // EndTutorialMode leaves the counter alone; without this line the hits of the failed attempt
  // would count towards the next.
  _sliceCounter = 0;
  EndTutorialMode();
  bladeToReenable_ = player;
}

void SliceTutorialTrigger::DestroyAllProjectiles() {
  flow::LevelManager* level = flow::LevelManager::Instance();
  if (!level) return;
  // Objects are collected before the first Destroy and duplicates are dropped, so an object with
  // two projectile components is destroyed once.
  std::vector<GameObject*> projectiles;
  for (player::IProjectile* projectile : level->gameObject().GetComponentsInChildren<player::IProjectile>()) {
    auto* component = dynamic_cast<engine::scene::Component*>(projectile);
    if (!component) continue;
    GameObject* object = &component->gameObject();
    if (std::find(projectiles.begin(), projectiles.end(), object) == projectiles.end()) projectiles.push_back(object);
  }
  for (GameObject* projectile : projectiles) world().Destroy(projectile);
}

}  // namespace game::tutorial
