#pragma once
// A trigger volume in a tutorial level ("T_" in its name) where the slice tutorial starts: time slows
// down (a held slow motion along the configured tutorial curve), the objects to cut are outlined and
// the HUD shows how to swing. Needs a trigger collider on the same object.
//
//   { "type": "SliceTutorialTrigger", "tutorialName": "tutorial_slice",
//     "countOfCollisionsToHideTutorialView": 1, "countOfCollisionsToStopSlowMotion": 2,
//     "countOfCollisionsToEndTutorial": 2, "positionMultiplierToRevivePlayer": 2,
//     "sliceTutorialObjectReloader": "Reloader",
//     "shouldStartSlowMotion": true, "slowMotionCurveIndex": 0,
//     "sliceTutorialViewData": { "ShouldUseSliceView": true, "AnimationLoopDuration": 0.8 } }
//
// Any collider entering switches the slow motion on and marks where a dead player is put back (a
// step back of positionMultiplierToRevivePlayer on every axis from the player's position); the
// player entering starts the tutorial, unless the reloader's object starts it itself (a shooting
// enemy, with each projectile it releases). Once started, every cut of a fresh object (not a half,
// not the object counted last) and every deflected or returned projectile (not the one counted
// last) counts; at the three thresholds the hint goes, the slow motion is released and the
// tutorial ends, in whatever order the thresholds give. The hint, the outlines and the start event
// only happen on the first pass through the level list; slowing and counting happen on every pass.
//
// A hit while the tutorial runs costs no health: the player is put back on the path, the reloader
// resets its objects, the counter starts again and the tutorial ends until the player enters again.
// The blade, which the hit switched off, is switched back on in the next frame. A trigger that goes
// while it holds the game slowed releases the slow motion.
#include <glm/vec3.hpp>
#include <string>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/combat/Slicable.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/player/Player.h"
#include "game/tutorial/SliceTutorialObjectReloader.h"
#include "game/tutorial/SliceTutorialViewData.h"

namespace game::tutorial {

class SliceTutorialTrigger : public engine::scene::Component {
 public:
  static constexpr int kDefaultCount = 1;
  static constexpr float kDefaultRevivePositionMultiplier = 1.0f;

  std::string tutorialName;  // sent with the tutorial's start event
  int countOfCollisionsToEndTutorial = kDefaultCount;
  int countOfCollisionsToStopSlowMotion = kDefaultCount;
  int countOfCollisionsToHideTutorialView = kDefaultCount;
  // Path of the object whose reloader resets the tutorial's objects, below the trigger first, then
  // from the level's root; "": this object.
  std::string sliceTutorialObjectReloader;
  float positionMultiplierToRevivePlayer =
      kDefaultRevivePositionMultiplier;  // how far back the player is put on a restart
  bool shouldStartSlowMotion = true;
  int slowMotionCurveIndex = 0;  // into the slow-motion configuration's tutorial curves; outside it: the first
  SliceTutorialViewData sliceTutorialViewData;

  // The object named by sliceTutorialObjectReloader (this one when it is empty); null if missing.
  engine::scene::GameObject* ReloaderObject() const { return reloaderObject_.Get(); }
  // Its reloader; null when the object carries none (the tutorial then resets nothing).
  SliceTutorialObjectReloader* Reloader() const { return reloader_.Get(); }

  // Starts counting and, on the first pass, shows the hint for a swing along `sliceDirection` (the
  // default direction when it is zero).
  void StartSliceTutorial(const glm::vec3& sliceDirection);

  int SliceCounter() const { return _sliceCounter; }
  bool IsTutorialViewEnabled() const { return _isTutorialViewEnabled; }
  bool IsSlowMotionEnabled() const { return _isSlowMotionEnabled; }
  // Listening to the player and the blade: between the start and the end of the tutorial.
  bool IsRunning() const { return subscribed_; }
  const glm::vec3& PositionToRevivePlayer() const { return _positionToRevivePlayer; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("tutorialName", tutorialName);
    v("countOfCollisionsToEndTutorial", countOfCollisionsToEndTutorial);
    v("countOfCollisionsToStopSlowMotion", countOfCollisionsToStopSlowMotion);
    v("countOfCollisionsToHideTutorialView", countOfCollisionsToHideTutorialView);
    v("sliceTutorialObjectReloader", sliceTutorialObjectReloader);
    v("positionMultiplierToRevivePlayer", positionMultiplierToRevivePlayer);
    v("shouldStartSlowMotion", shouldStartSlowMotion);
    v("slowMotionCurveIndex", slowMotionCurveIndex);
    v("sliceTutorialViewData", sliceTutorialViewData);
    CheckFields(v);
  }

 private:
  // Negative thresholds and a negative step back (which would put the player ahead, past the
  // trigger) are reported and read as the defaults; a slow motion released only after the tutorial
  // ended is reported.
  void CheckFields(engine::content::JsonReader& reader);

  void SwitchSlowMotion(bool on);
  void Subscribe(player::Player* player);
  void Unsubscribe();
  void OnSliceObject(combat::Slicable& slicable);
  void OnReflectObject(engine::scene::GameObject& projectile);
  void CheckThresholds();
  void HideTutorialView();
  void EndTutorialMode();
  void RestartTutorial();
  void DestroyAllProjectiles();

  engine::scene::Ref<engine::scene::GameObject> reloaderObject_;
  engine::scene::Ref<SliceTutorialObjectReloader> reloader_;
  int reloaderListener_ = 0;

  glm::vec3 _positionToRevivePlayer{0.0f};
  int _sliceCounter = 0;
  bool _isTutorialViewEnabled = false;
  engine::scene::Ref<combat::Slicable> _previousSlicable;
  engine::scene::Ref<engine::scene::GameObject> _previousReflectable;
  bool _isSlowMotionEnabled = false;

  // What the running tutorial listens to, kept so that it can let go of exactly that.
  bool subscribed_ = false;
  engine::scene::Ref<player::Player> subscribedPlayer_;
  engine::scene::Ref<combat::SwordCollisionHandler> subscribedHandler_;
  int deathListener_ = 0;
  int sliceListener_ = 0;
  int reflectListener_ = 0;
  int reflectBackListener_ = 0;
  engine::scene::Ref<player::Player> bladeToReenable_;
};

}  // namespace game::tutorial
