#pragma once
// The decline button of an offer: the button itself stays where it is, only its label fades in, after
// a delay, so the offer gets a moment of its own. IsShowed turns true when the fade has finished.
//
//   { "type": "NoThanksButton", "button": "", "label": "Label", "shouldUsePrefabTime": false, "delayTime": 3 }
//
// Paths below the component's object (empty "button": the button on the object itself).
#include <functional>
#include <string>

#include "engine/anim/tween/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game::ui::screens::end {

class NoThanksButton : public engine::scene::Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;

  engine::scene::Ref<engine::ui::Button> button;
  engine::scene::Ref<engine::ui::Text> label;
  bool shouldUsePrefabTime = false;
  float delayTime = 3.0f;

  template <class V>
  void Reflect(V& v) {
    v("button", buttonPath_);
    v("label", labelPath_);
    v("shouldUsePrefabTime", shouldUsePrefabTime);
    v("delayTime", delayTime);
  }

  bool IsShowed() const { return _isShowed; }

  // Label transparent now, faded in over kFadeSeconds after `delay` real seconds (delayTime instead
  // when shouldUsePrefabTime).
  void Show(float delay);
  void Hide();
  void SetInteractable(bool isInteractable);
  engine::ui::ClickEvent::ListenerId AddListener(std::function<void()> action);
  void RemoveListener(engine::ui::ClickEvent::ListenerId id);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Resolve();

  std::string buttonPath_, labelPath_;
  bool resolved_ = false;
  bool _isShowed = false;
  engine::anim::tween::TweenPtr _labelTween;
};

}  // namespace game::ui::screens::end
