/*
 * Builds tweens over values reached through accessors. The first group hands the caller's getter
 * and setter straight to Tweener; the interface overloads go through Bind, which wraps the
 * accessors and finds out at run time whether the implementer is a scene object. If it is, the
 * accessors stop touching it once it is gone, and it becomes the tween's target.
 */
#include "engine/anim/tween/PropertyTweens.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine::anim::tween {
namespace {

// Binds an interface's accessors; when the implementer is a scene object, every call first checks
// that it still exists.
template <class V, class I, class Get, class Set>
std::shared_ptr<Tweener<V>> Bind(I& target, const V& to, float duration, Get get, Set set) {
  auto* object = dynamic_cast<scene::Object*>(&target);
  scene::Ref<scene::Object> life(object);
  I* raw = &target;
  // Kept apart from `life`, because an empty Ref would look the same for an implementer that was
  // never a scene object and for one already destroyed. An untied implementer is used without a
  // check, so it has to outlive the tween.
  const bool tied = object != nullptr;
  auto tweener = Tweener<V>::Create(
      [=]() -> V { return !tied || life.Get() ? get(*raw) : V{}; },
      [=](const V& value) {
        if (!tied || life.Get()) set(*raw, value);
      },
      to, duration);
  if (tied) tweener->SetTarget(object);
  return tweener;
}

}  // namespace

FloatTweenerPtr DoFloat(std::function<float()> getter, std::function<void(const float&)> setter, float to,
                        float duration) {
  return FloatTweener::Create(std::move(getter), std::move(setter), to, duration);
}
Vector2TweenerPtr DoVector2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                            const glm::vec2& to, float duration) {
  return Vector2Tweener::Create(std::move(getter), std::move(setter), to, duration);
}
Vector3TweenerPtr DoVector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                            const glm::vec3& to, float duration) {
  return Vector3Tweener::Create(std::move(getter), std::move(setter), to, duration);
}
ColorTweenerPtr DoColor(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& to, float duration) {
  return ColorTweener::Create(std::move(getter), std::move(setter), to, duration);
}

// Eases such as OutBack run past 1, so the alpha is clamped on its way out and the implementer is
// handed 0..1.
FloatTweenerPtr DoFade(IAlphaTarget& target, float toAlpha, float duration) {
  return Bind<float>(
      target, toAlpha, duration, [](IAlphaTarget& t) { return t.GetAlpha(); },
      [](IAlphaTarget& t, float a) { t.SetAlpha(std::clamp(a, 0.0f, 1.0f)); });
}

FloatTweenerPtr DoFillAmount(IFillTarget& target, float toAmount, float duration) {
  return Bind<float>(
      target, toAmount, duration, [](IFillTarget& t) { return t.GetFillAmount(); },
      [](IFillTarget& t, float a) { t.SetFillAmount(std::clamp(a, 0.0f, 1.0f)); });
}

// Size is passed on unclamped, so an overshooting ease can carry the rectangle past `toSize`
// before it settles.
Vector2TweenerPtr DoSize(ISizeTarget& target, const glm::vec2& toSize, float duration) {
  return Bind<glm::vec2>(
      target, toSize, duration, [](ISizeTarget& t) { return t.GetSize(); },
      [](ISizeTarget& t, const glm::vec2& s) { t.SetSize(s); });
}

ColorTweenerPtr DoColor(IColorTarget& target, const glm::vec4& toColor, float duration) {
  return Bind<glm::vec4>(
      target, toColor, duration, [](IColorTarget& t) { return t.GetColor(); },
      [](IColorTarget& t, const glm::vec4& c) { t.SetColor(c); });
}

}  // namespace engine::anim::tween
