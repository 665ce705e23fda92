/*
 * Runs one timer for both directions: OnEnable starts the scale-in, StartDisable starts the
 * scale-out, and Update turns the timer's progress into a scale. Every scale is computed from the
 * one saved in Awake, so repeated runs do not add up.
 */
#include "game/ui/ScaleAnimator.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace game::ui {

void ScaleAnimator::Awake() { _originalScale = transform().localScale(); }

void ScaleAnimator::OnEnable() {
  _timer.Start(m_scaleAnimDuration);
  _disabling = false;
  _pendingDisable = false;
  // Shown at its start scale in the frame it appears.
  Update();
}

void ScaleAnimator::Update() {
  if (m_useUnscaledTime) {
    _timer.UpdateUnscaled();
  } else {
    _timer.UpdateScaled();
  }
  if (_timer.State() != core::TimerState::Disabled) {
    float a = std::clamp(m_scaleAnimationCurve.Evaluate(_timer.Progress()), 0.0f, 1.0f);
    if (_disabling) a = 1.0f - a;
    // An original scale of 2 halfway along a linear curve with m_maxScale 1.2 gives 2 * 0.5 * 1.2
    // = 1.2.
    transform().SetLocalScale(_originalScale * a * m_maxScale);
    if (_timer.Elapsed()) {
      if (m_loop) {
        _timer.Start(m_scaleAnimDuration);
      } else {
        _timer.Stop();
        if (_disabling) gameObject().SetActive(false);
      }
    }
  } else if (_pendingDisable) {
    _pendingDisable = false;
    StartDisable();
  }
}

void ScaleAnimator::StartDisable() {
  if (_timer.State() != core::TimerState::Disabled) {
    _pendingDisable = true;
    return;
  }
  _timer.Start(m_scaleAnimDuration);
  _disabling = true;
}

}  // namespace game::ui
