#pragma once
// The lobby's hints: the finger with the "drag to start" label and arrow, or, while the throwing
// knife is equipped, the knife hint instead (the knife is thrown by a tap, so the drag hint would
// mislead).
//
//   { "type": "LobbyTutorialsHandler", "startGameFinger": "Finger",
//     "startGameLabelAndArrow": "StartHint", "throwingKnife": "KnifeHint" }
//
// Paths below this object; the finger carries AnimationTutorialOnTimer.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/screens/AnimationTutorialOnTimer.h"

namespace game::ui::screens {

class LobbyTutorialsHandler : public engine::scene::Component {
 public:
  engine::scene::Ref<AnimationTutorialOnTimer> startGameFinger;
  engine::scene::Ref<engine::scene::GameObject> startGameLabelAndArrow;
  engine::scene::Ref<engine::scene::GameObject> throwingKnife;

  // The knife hint shows exactly while the throwing knife is equipped; then the start hint follows.
  void UpdateThrowingKnifeTutorialActivity();
  void UpdateStartAndDrawCycleActivity();

  void Awake() override { Resolve(); }
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("startGameFinger", fingerPath_);
    v("startGameLabelAndArrow", labelPath_);
    v("throwingKnife", knifePath_);
  }

 private:
  static bool IsThrowingKnifeTutorialActive();
  void Resolve();  // when first needed, as the lobby may use the hints before they wake

  std::string fingerPath_, labelPath_, knifePath_;
  bool resolved_ = false;
  int onHideId_ = 0;
  engine::scene::Ref<AnimationTutorialOnTimer> subscribedFinger_;
};

}  // namespace game::ui::screens
