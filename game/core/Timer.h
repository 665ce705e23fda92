#pragma once
// A countdown that its owner advances explicitly (scaled, unscaled, physics-step or custom time) and
// polls. An elapsed timer stays Elapsed until it is stopped or started again, so owners act once by
// stopping it after they have seen it elapse.
namespace game::core {

enum class TimerState { Disabled = 0, Running = 1, Elapsed = 2, Paused = 3 };

// In which phase of the frame a configurable component does its work.
enum class UpdateMode { PerFrame = 0, PerPhysicsStep = 1, AfterFrame = 2 };

class Timer {
 public:
  Timer() = default;

  // Starts (or restarts) from 0. `duration` below 0 counts as 0. A real-time timer measures the wall
  // clock since this call and is advanced with UpdateRealTime.
  void Start(float duration, bool realTime = false);
  void Stop() { m_state = TimerState::Disabled; }
  void Pause();
  void Unpause();

  void UpdateScaled();
  void UpdateBy(float deltaTime) { UpdateInternal(deltaTime); }
  void UpdateCustom(float deltaTime) { UpdateInternal(deltaTime); }
  void UpdateUnscaled();
  void UpdateUnscaledClamped(float maxDeltaTime);
  void UpdatePhysicsStep();
  void UpdatePhysicsStepUnscaled();
  void UpdateRealTime();

  void ForceSetElapsed() { m_state = TimerState::Elapsed; }
  // Lengthens the countdown; the time spent is unchanged.
  void AddTime(float duration) { m_duration += duration; }

  bool Elapsed() const { return m_state == TimerState::Elapsed; }
  TimerState State() const { return m_state; }
  float Duration() const { return m_duration; }
  float TimeSpent() const { return m_timer; }
  float TimeLeft() const;
  // 1 when disabled or of zero duration; otherwise the share of the duration spent, within [0, 1].
  float Progress() const;

 private:
  void UpdateInternal(float deltaTime);

  TimerState m_state = TimerState::Disabled;
  float m_timer = 0.0f;
  float m_duration = 0.0f;
  bool m_realTime = false;
  float m_realTimeStarted = 0.0f;
};

}  // namespace game::core
