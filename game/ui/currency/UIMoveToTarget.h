#pragma once
// One flying currency icon: from where it was placed (plus a random offset) to its target object,
// along a progress curve, swerving sideways by a second curve (to a random side) and scaled by a
// third, on unscaled time. At the target, or when the target is gone, the UI manager removes it.
//
//   { "type": "UIMoveToTarget", "m_duration": 0.8, "m_curveHorizontalScale": 300,
//     "m_curveHorizontal": {...}, "m_curveInterpolate": {...}, "m_imgScaleMultiplier": 1,
//     "m_curveImageScale": {...}, "m_randomSign": true, "m_destroyIfReachedTarget": true,
//     "m_spawnDeviation": [60, 60] }
//
// Curves run over 0..1 of the flight; the progress curve should end at 1 and the swerve at 0, or
// the flyer never meets its target.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIElement.h"

namespace game::ui::currency {

class UIMoveToTarget : public ui::UIElement {
 public:
  // Squared distance under which the target counts as reached, in canvas world units.
  static constexpr float kReachedDistanceSquared = 0.0001f;

  float m_duration = 1.0f;
  float m_curveHorizontalScale = 300.0f;
  engine::anim::AnimationCurve m_curveHorizontal;
  engine::anim::AnimationCurve m_curveInterpolate = engine::anim::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float m_imgScaleMultiplier = 1.0f;
  engine::anim::AnimationCurve m_curveImageScale = engine::anim::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  bool m_randomSign = true;
  bool m_destroyIfReachedTarget = true;
  glm::vec2 m_spawnDeviation{0.0f};

  // Starts the flight towards `target` from the current position (plus the random deviation).
  void Create(engine::scene::GameObject* target);

  bool Started() const { return m_timer >= 0.0f; }
  bool HasReachedTarget() const;
  const glm::vec3& startPosition() const { return m_startPosition; }
  float sign() const { return m_sign; }
  engine::scene::GameObject* target() const { return m_target.Get(); }

  // Places a UI element's pivot at a world point (a screen pixel on an overlay canvas), writing its
  // layout so that the canvas keeps it there.
  static void PlaceAt(engine::ui::RectTransform& rect, const glm::vec3& worldPosition);

  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_duration", m_duration);
    v("m_curveHorizontalScale", m_curveHorizontalScale);
    v("m_curveHorizontal", m_curveHorizontal);
    v("m_curveInterpolate", m_curveInterpolate);
    v("m_imgScaleMultiplier", m_imgScaleMultiplier);
    v("m_curveImageScale", m_curveImageScale);
    v("m_randomSign", m_randomSign);
    v("m_destroyIfReachedTarget", m_destroyIfReachedTarget);
    v("m_spawnDeviation", m_spawnDeviation);
  }

 private:
  void MoveTo(const glm::vec3& worldPosition);
  glm::vec3 Position() const;

  engine::scene::Ref<engine::scene::GameObject> m_target;
  glm::vec3 m_startPosition{0.0f};
  float m_timer = -1.0f;  // seconds flown; below 0 before Create
  float m_sign = 1.0f;
};

}  // namespace game::ui::currency
