#pragma once
// The one owner of the engine's global time scale. Every frame it sets the time scale from the
// slow motion in progress, keeps the physics step in proportion (so the number of physics steps per
// real second stays the same in slow motion), and holds the game at time scale 0 while it is paused
// or the app has lost focus. Slow motions are measured in real seconds: one of 1 s lasts 1 s of the
// user's time however slow the game runs.
//
// A slow motion plays a curve of time scale over its progress. A timed one plays out over its
// duration; a held one (the slicing tutorial) stays at the curve's lowest key until StopSlowMotion
// lets it play out. Starting a slow motion in any state restarts it with the new curve; pausing the
// game or losing focus drops it.
//
// Wiring: one persistent object; hand it the slow-motion configuration before it wakes.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/core/Timer.h"
#include "game/flow/SlowMotionConfig.h"

namespace game::flow {

class TimeScaleManager : public engine::scene::Component {
 public:
  // The manager that woke first; null when there is none.
  static TimeScaleManager* Instance();

  // The curves and durations to use; must outlive the manager. Without one, a built-in plain slow
  // motion is used (and a warning logged).
  void SetSlowMotionConfig(const SlowMotionConfig* config) { _config = config; }
  const SlowMotionConfig& Config() const;

  // Starts (or restarts) a slow motion along `curve`. Timed when `shouldUseTimer`, for
  // `timerDuration` real seconds, or the configured duration when that is not positive; otherwise
  // held at the curve's lowest key until StopSlowMotion. An empty curve is ignored.
  void StartSlowMotion(const engine::anim::AnimationCurve& curve, bool shouldUseTimer, float timerDuration);
  void StartDefaultSlowMotion(bool shouldUseTimer, float timerDuration);
  // Releases a held slow motion: its curve plays out from the start over the duration. A timed slow
  // motion is not affected.
  void StopSlowMotion();
  // A slow motion is playing or held.
  bool IsSlowMotionEnabled() const;

  // Game time stands still until UnpauseGame (review prompt, reward window).
  void PauseGame();
  void UnpauseGame();
  bool IsGamePaused() const { return _isGamePaused; }
  // Sets the engine's time scale directly; the next frame's update overwrites it.
  void SetTimeScale(float scale);

  // What the slow motion is doing: Running (timed), Paused (held), Elapsed (over), Disabled (idle).
  core::TimerState SlowMotionState() const { return _slowMotionTimer.State(); }
  float SlowMotionProgress() const { return _slowMotionTimer.Progress(); }
  // The physics step length when the manager woke, in game seconds.
  float DefaultFixedDeltaTime() const { return _fixedDeltaTimeDefault; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override { _hasFocus = focused; }
  void OnApplicationPause(bool paused) override { _isAppPaused = paused; }

 private:
  // The time scale the current curve asks for this frame; also retires an elapsed slow motion.
  float ApplyCurve();
  float LowestKeyValue() const;

  const SlowMotionConfig* _config = nullptr;
  float _fixedDeltaTimeDefault = 0.02f;
  bool _isGamePaused = false;
  bool _hasFocus = true;
  bool _isAppPaused = false;
  bool _isDuplicate = false;
  std::optional<engine::anim::AnimationCurve> _currentCurve;  // a copy: callers' curves may go away
  core::Timer _slowMotionTimer;

  static TimeScaleManager* s_instance;
};

}  // namespace game::flow
