#pragma once
// Small tween helpers the windows use: a scale pop built from steps, and fades of graphics.
#include <vector>

#include "engine/anim/tween/Sequence.h"
#include "engine/anim/tween/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace game::ui {

// One step of a scale animation: the uniform scale to reach and the seconds to take.
struct ScaleTweenData {
  float targetScale = 1.0f;
  float duration = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("targetScale", targetScale);
    v("duration", duration);
  }
};

class UITweenFunctions {
 public:
  // Sets the scale to the first step's at once, waits that step's duration, then tweens through the
  // remaining steps in turn. An empty list gives an empty sequence (logged).
  static engine::anim::tween::SequencePtr AnimateScale(engine::scene::Transform& trans,
                                                       const std::vector<ScaleTweenData>& scales);
  // Fades every graphic to `endAlpha` over `duration` seconds; the tweens die with their graphics.
  static std::vector<engine::anim::tween::TweenPtr> AnimateFade(
      const std::vector<engine::ui::Graphic*>& graphicElements, float endAlpha, float duration);
  // Sets the alpha of every graphic, keeping its colour.
  static void SetAlpha(const std::vector<engine::ui::Graphic*>& graphicElements, float alpha);
  // SetAlpha on every graphic of the object's subtree, inactive ones included.
  static void SetAlphaObj(engine::scene::GameObject& obj, float alpha);
  // Activates the object, sets its subtree's graphics to `startAlpha` and fades them to `endAlpha`.
  static std::vector<engine::anim::tween::TweenPtr> AnimateFadeObj(engine::scene::GameObject& obj, float startAlpha,
                                                                   float endAlpha, float duration);
};

}  // namespace game::ui
