#include "game/flow/TimeScaleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace game::flow {

using engine::core::Log;
using engine::time::Time;
using game::core::TimerState;

TimeScaleManager* TimeScaleManager::s_instance = nullptr;

namespace {

// Authored curves may dip below 0 or hold garbage; the game must neither run backwards nor stop for
// good because of a bad key.
float SafeScale(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 1.0f; }

const SlowMotionConfig& BuiltInConfig() {
  static const SlowMotionConfig config;
  return config;
}

}  // namespace

TimeScaleManager* TimeScaleManager::Instance() { return s_instance; }

const SlowMotionConfig& TimeScaleManager::Config() const { return _config ? *_config : BuiltInConfig(); }

void TimeScaleManager::Awake() {
  if (s_instance && s_instance != this) {
    Log::Warning("TimeScaleManager: Awake: a manager exists already; removing " + gameObject().name());
    _isDuplicate = true;
    world().Destroy(&gameObject());
    return;
  }
  s_instance = this;
  _fixedDeltaTimeDefault = Time::fixedDeltaTime();
  if (!_config) Log::Warning("TimeScaleManager: Awake: no slow-motion configuration; using the built-in one");
}

void TimeScaleManager::OnDestroy() {
  if (s_instance != this) return;
  s_instance = nullptr;
  // Leave the game at normal speed: a manager removed mid slow motion must not freeze it.
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(_fixedDeltaTimeDefault);
}

void TimeScaleManager::StartSlowMotion(const engine::anim::AnimationCurve& curve, bool shouldUseTimer,
                                       float timerDuration) {
  if (curve.empty()) {
    Log::Warning("TimeScaleManager: StartSlowMotion: the curve has no keys; ignored");
    return;
  }
  const float duration = (!shouldUseTimer || !(timerDuration > 0.0f)) ? Config().duration : timerDuration;
  _slowMotionTimer.Start(std::max(duration, 0.0f));
  _currentCurve = curve;
  if (!shouldUseTimer) _slowMotionTimer.Pause();
}

void TimeScaleManager::StartDefaultSlowMotion(bool shouldUseTimer, float timerDuration) {
  StartSlowMotion(Config().defaultSlowMotion, shouldUseTimer, timerDuration);
}

void TimeScaleManager::StopSlowMotion() {
  // Only a held slow motion is released; Unpause leaves every other state alone.
  _slowMotionTimer.Unpause();
}

bool TimeScaleManager::IsSlowMotionEnabled() const {
  const TimerState state = _slowMotionTimer.State();
  return state == TimerState::Running || state == TimerState::Paused;
}

void TimeScaleManager::PauseGame() {
  if (_isGamePaused) return;
  Time::SetTimeScale(0.0f);
  _isGamePaused = true;
}

void TimeScaleManager::UnpauseGame() {
  if (!_isGamePaused) return;
  Time::SetTimeScale(1.0f);
  _isGamePaused = false;
}

void TimeScaleManager::SetTimeScale(float scale) { Time::SetTimeScale(SafeScale(scale)); }

float TimeScaleManager::LowestKeyValue() const {
  float lowest = 1.0f;
  for (const auto& key : _currentCurve->keys()) lowest = std::min(lowest, SafeScale(key.value));
  return lowest;
}

float TimeScaleManager::ApplyCurve() {
  if (!_currentCurve) return 1.0f;
  switch (_slowMotionTimer.State()) {
    case TimerState::Disabled:
      return 1.0f;
    case TimerState::Running: {
      const float progress = _slowMotionTimer.Progress();
      const float value = SafeScale(_currentCurve->Evaluate(progress));
      return progress < Config().smallerTimeScaleThreshold ? std::min(1.0f, value) : value;
    }
    case TimerState::Elapsed:
      _slowMotionTimer.Stop();
      _currentCurve.reset();
      return 1.0f;
    case TimerState::Paused:
      return LowestKeyValue();
  }
  return 1.0f;
}

void TimeScaleManager::Update() {
  if (_isDuplicate) return;
  if (_isGamePaused || !_hasFocus || _isAppPaused) {
    Time::SetTimeScale(0.0f);
    _slowMotionTimer.Stop();  // dropped, not resumed when the game goes on
  } else {
    // The curve reads the progress reached by the end of the previous frame, so the frame after the
    // timer elapses is the first at normal speed.
    Time::SetTimeScale(ApplyCurve());
    _slowMotionTimer.UpdateUnscaled();
  }
  const float scale = Time::timeScale();
  Time::SetFixedDeltaTime(scale > 0.0f ? scale * _fixedDeltaTimeDefault : _fixedDeltaTimeDefault);
}

}  // namespace game::flow
