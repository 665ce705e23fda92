/*
 * Fades a button's label in after a delay and passes clicks and the interactable flag on to the
 * button. Show and Hide both kill the running tween first, so two fades never write the label's
 * alpha at once. Show, Hide, SetInteractable and AddListener resolve the references themselves and
 * so may be called before Awake.
 */
#include "game/ui/screens/end/NoThanksButton.h"

#include "engine/anim/tween/PropertyTweens.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens::end {

namespace tween = engine::anim::tween;

void NoThanksButton::Awake() { Resolve(); }

void NoThanksButton::Resolve() {
  if (resolved_) return;
  // Set before the lookups, so a path that finds nothing is not searched again at each later call.
  resolved_ = true;
  if (!button) {
    button = buttonPath_.empty() ? gameObject().GetComponent<engine::ui::Button>()
                                 : FindComponentBelow<engine::ui::Button>(*this, buttonPath_, "NoThanksButton", "button");
  }
  ResolveBelow(*this, label, labelPath_, "NoThanksButton", "label");
}

void NoThanksButton::Show(float delay) {
  Resolve();
  if (shouldUsePrefabTime) delay = delayTime;
  if (_labelTween) _labelTween->Kill();
  _isShowed = false;
  engine::ui::Text* text = label.Get();
  if (!text) {
    // Without a label there is no fade to wait for, so the button counts as shown at once.
    _isShowed = true;
    return;
  }
  text->color.a = 0.0f;
  engine::scene::Ref<engine::ui::Text> ref(text);
  _labelTween = tween::DoFloat([ref] { return ref ? ref->color.a : 0.0f; },
                               [ref](const float& alpha) {
                                 if (engine::ui::Text* t = ref.Get()) t->color.a = alpha;
                               },
                               1.0f, kFadeSeconds);
  engine::scene::Ref<NoThanksButton> self(this);
  _labelTween->SetTarget(text);
  // With a delay of 3 the label stays clear for 3 seconds and is opaque after 3.3, when _isShowed
  // turns true.
  _labelTween->SetDelay(delay).SetUpdate(true).OnComplete([self] {
    if (NoThanksButton* button = self.Get()) button->_isShowed = true;
  });
}

void NoThanksButton::Hide() {
  Resolve();
  if (_labelTween) _labelTween->Kill();
  _labelTween.reset();
  if (engine::ui::Text* text = label.Get()) text->color.a = 0.0f;
  _isShowed = false;
}

void NoThanksButton::SetInteractable(bool isInteractable) {
  Resolve();
  if (engine::ui::Button* b = button.Get()) b->interactable = isInteractable;
}

engine::ui::ClickEvent::ListenerId NoThanksButton::AddListener(std::function<void()> action) {
  Resolve();
  engine::ui::Button* b = button.Get();
  return b ? b->onClick.AddListener(std::move(action)) : engine::ui::ClickEvent::kNoListener;
}

void NoThanksButton::RemoveListener(engine::ui::ClickEvent::ListenerId id) {
  if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(id);
}

void NoThanksButton::OnDestroy() {
  if (_labelTween) _labelTween->Kill();
  _labelTween.reset();
}

}  // namespace game::ui::screens::end
