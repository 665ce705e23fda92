/*
 * Builds tweens for the caller and applies start values at once: a scale sequence that jumps to
 * its first step, and one alpha tween for each non-null graphic. The fades hold Refs rather than
 * raw pointers, so a graphic that goes away mid-fade is skipped. The object-level calls gather the
 * subtree's graphics and pass them to the list versions.
 */
#include "game/ui/UITweenFunctions.h"

#include "engine/anim/tween/PropertyTweens.h"
#include "engine/anim/tween/TransformTweens.h"
#include "engine/core/Log.h"
#include "game/core/UHAssert.h"

namespace game::ui {

namespace tween = engine::anim::tween;

tween::SequencePtr UITweenFunctions::AnimateScale(engine::scene::Transform& trans,
                                                  const std::vector<ScaleTweenData>& scales) {
  tween::SequencePtr sequence = tween::Sequence::Create();
  core::UHAssert::Check(!scales.empty(), "UITweenFunctions: AnimateScale: no scale steps");
  if (scales.empty()) {
    engine::core::Log::Warning("UITweenFunctions: AnimateScale: no scale steps; nothing animates");
    // The caller gets an empty sequence, not null, and can use the result without a check.
    return sequence;
  }
  // Steps {1.2, 0.1} and {1.0, 0.2} set 1.2 now, hold it for 0.1 s and then shrink to 1.0 over 0.2
  // s.
  trans.SetLocalScale(glm::vec3(scales[0].targetScale));
  if (scales[0].duration > 0.0f) sequence->AppendInterval(scales[0].duration);
  for (size_t i = 1; i < scales.size(); ++i) {
    sequence->Append(tween::DoScale(trans, scales[i].targetScale, scales[i].duration));
  }
  sequence->SetTarget(&trans.gameObject());
  return sequence;
}

std::vector<tween::TweenPtr> UITweenFunctions::AnimateFade(const std::vector<engine::ui::Graphic*>& graphicElements,
                                                           float endAlpha, float duration) {
  std::vector<tween::TweenPtr> tweens;
  for (engine::ui::Graphic* graphic : graphicElements) {
    // Skipped nulls make the result shorter than the input, so the indexes of the two lists need
    // not match.
    if (!graphic) continue;
    engine::scene::Ref<engine::ui::Graphic> ref(graphic);
    auto fade = tween::DoFloat([ref] { return ref ? ref->color.a : 0.0f; },
                               [ref](const float& alpha) {
                                 if (engine::ui::Graphic* g = ref.Get()) g->color.a = alpha;
                               },
                               endAlpha, duration);
    fade->SetTarget(graphic);
    tweens.push_back(fade);
  }
  return tweens;
}

void UITweenFunctions::SetAlpha(const std::vector<engine::ui::Graphic*>& graphicElements, float alpha) {
  for (engine::ui::Graphic* graphic : graphicElements) {
    if (graphic) graphic->color.a = alpha;
  }
}

void UITweenFunctions::SetAlphaObj(engine::scene::GameObject& obj, float alpha) {
  SetAlpha(obj.GetComponentsInChildren<engine::ui::Graphic>(true), alpha);
}

std::vector<tween::TweenPtr> UITweenFunctions::AnimateFadeObj(engine::scene::GameObject& obj, float startAlpha,
                                                              float endAlpha, float duration) {
  obj.SetActive(true);
  std::vector<engine::ui::Graphic*> graphics = obj.GetComponentsInChildren<engine::ui::Graphic>(true);
  // The start alpha has to be in place before the fade plays, since the tween reads its starting
  // value from the graphic.
  SetAlpha(graphics, startAlpha);
  return AnimateFade(graphics, endAlpha, duration);
}

}  // namespace game::ui
