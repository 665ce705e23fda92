#pragma once
// Scales its object in along a curve whenever it is enabled (from nothing to m_maxScale times its
// own scale), optionally looping; StartDisable scales it out along the same curve backwards and then
// deactivates it. A StartDisable during the scale-in waits for the scale-in to end.
//
//   { "type": "ScaleAnimator", "m_scaleAnimDuration": 0.3, "m_maxScale": 1,
//     "m_scaleAnimationCurve": { "keys": [...] }, "m_loop": false, "m_useUnscaledTime": true }
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/core/Timer.h"

namespace game::ui {

class ScaleAnimator : public engine::scene::Component {
 public:
  float m_scaleAnimDuration = 0.5f;
  float m_maxScale = 1.0f;
  engine::anim::AnimationCurve m_scaleAnimationCurve = engine::anim::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  bool m_loop = false;
  bool m_useUnscaledTime = false;

  template <class V>
  void Reflect(V& v) {
    v("m_scaleAnimDuration", m_scaleAnimDuration);
    v("m_maxScale", m_maxScale);
    v("m_scaleAnimationCurve", m_scaleAnimationCurve);
    v("m_loop", m_loop);
    v("m_useUnscaledTime", m_useUnscaledTime);
  }

  // Scales the object out and deactivates it; waits for a scale-in that is still playing.
  void StartDisable();
  bool IsDisabling() const { return _disabling; }
  bool IsDisablePending() const { return _pendingDisable; }
  const glm::vec3& OriginalScale() const { return _originalScale; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 _originalScale{1.0f};
  bool _disabling = false;
  bool _pendingDisable = false;
  core::Timer _timer;
};

}  // namespace game::ui
