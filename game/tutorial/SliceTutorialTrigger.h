#pragma once
// A trigger volume in a tutorial level ("T_" in its name) where the slice tutorial starts: time slows
// down, the objects to cut are outlined and the HUD shows how to swing; cuts and deflections are
// counted against the thresholds below, and a death during the tutorial puts the player back a little
// to try again. That behaviour arrives with the combat work; until then the trigger carries its
// authored fields. Needs a trigger collider on the same object.
//
//   { "type": "SliceTutorialTrigger", "tutorialName": "tutorial_slice",
//     "countOfCollisionsToHideTutorialView": 1, "countOfCollisionsToStopSlowMotion": 2,
//     "countOfCollisionsToEndTutorial": 2, "positionMultiplierToRevivePlayer": 2,
//     "shouldStartSlowMotion": true, "slowMotionCurveIndex": 0,
//     "sliceTutorialViewData": { "ShouldUseSliceView": true, "AnimationLoopDuration": 0.8 } }
#include <string>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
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
  // Path below the trigger of the object whose reloader resets the tutorial's objects; "": this one.
  std::string sliceTutorialObjectReloader;
  float positionMultiplierToRevivePlayer =
      kDefaultRevivePositionMultiplier;  // how far back the player is put on a restart
  bool shouldStartSlowMotion = true;
  int slowMotionCurveIndex = 0;  // into the game configuration's tutorial curves; outside it: the first
  SliceTutorialViewData sliceTutorialViewData;

  // The object named by sliceTutorialObjectReloader (this one when it is empty); null if missing.
  engine::scene::GameObject* ReloaderObject() const { return reloaderObject_.Get(); }

  void Awake() override;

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
  // trigger) are reported and read as the defaults.
  void CheckFields(engine::content::JsonReader& reader);

  engine::scene::Ref<engine::scene::GameObject> reloaderObject_;
};

}  // namespace game::tutorial
