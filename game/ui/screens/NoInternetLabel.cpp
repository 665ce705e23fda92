/*
 * Fades a text in while it moves to one height, then out while it moves to another. Show builds
 * the sequence and its completion calls Hide; between the two _isVisible makes further Show calls
 * do nothing.
 */
#include "game/ui/screens/NoInternetLabel.h"

#include "engine/anim/tween/PropertyTweens.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using namespace engine::anim::tween;

void NoInternetLabel::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  // A Label set by code comes first; with an empty path the text on this same object is used.
  if (!Label) {
    Label = labelPath_.empty() ? gameObject().GetComponent<engine::ui::Text>()
                               : FindComponentBelow<engine::ui::Text>(*this, labelPath_, "NoInternetLabel", "Label");
  }
  if (!Label) engine::core::Log::Warning("NoInternetLabel: Awake: " + gameObject().name() + " has no label");
}

void NoInternetLabel::OnDestroy() {
  // The tweens' callbacks hold this component's pointer, so they must not run after it is gone.
  if (_tween) _tween->Kill();
  _tween = nullptr;
}

float NoInternetLabel::Alpha() const {
  engine::ui::Text* text = Label.Get();
  return text ? text->color.a : 0.0f;
}

void NoInternetLabel::SetAlpha(float alpha) {
  if (engine::ui::Text* text = Label.Get()) text->color.a = alpha;
}

float NoInternetLabel::Y() const {
  engine::ui::Text* text = Label.Get();
  engine::ui::RectTransform* rect = text ? text->rectTransform() : nullptr;
  return rect ? rect->anchoredPosition.y : 0.0f;
}

void NoInternetLabel::SetY(float y) {
  engine::ui::Text* text = Label.Get();
  if (engine::ui::RectTransform* rect = text ? text->rectTransform() : nullptr) rect->anchoredPosition.y = y;
}

void NoInternetLabel::Show() {
  Resolve();
  if (_isVisible) return;
  // A sequence left from an earlier Show would write the same height and alpha as the new one.
  if (_tween) _tween->Kill();
  _isVisible = true;
  SetY(Config.SpawnPositionInY);
  SetAlpha(0.0f);
  auto y = [this] { return Y(); };
  auto setY = [this](const float& value) { SetY(value); };
  auto alpha = [this] { return Alpha(); };
  auto setAlpha = [this](const float& value) { SetAlpha(value); };
  _tween = Sequence::Create();
  // Each Join runs beside the Append before it: with durations of 0.3 and 0.7 s, alpha reaches 1
  // at 0.3 s and 0 at 1 s.
  _tween->Append(DoFloat(y, setY, Config.MaxPositionInY, Config.DurationFromSpawnToMaxYPosition))
      .Join(DoFloat(alpha, setAlpha, 1.0f, Config.DurationFromSpawnToMaxYPosition))
      .Append(DoFloat(y, setY, Config.MinPositionInY, Config.DurationFromMaxToMinYPosition))
      .Join(DoFloat(alpha, setAlpha, 0.0f, Config.DurationFromMaxToMinYPosition));
  // The tweens reach this component through the sequence: they go with it.
  _tween->SetTarget(this);
  _tween->OnComplete([this] { Hide(); });
}

void NoInternetLabel::Hide() {
  Resolve();
  SetAlpha(0.0f);
  // From here on Show may start the message again.
  _isVisible = false;
}

}  // namespace game::ui::screens
