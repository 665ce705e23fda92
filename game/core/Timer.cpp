/*
 * Accumulates time and drives a small state machine: the update methods advance a Running timer
 * and no other, and passing the duration turns it Elapsed. Nothing here ticks by itself, so the
 * owner calls the one update method that suits its clock on each step.
 */
#include "game/core/Timer.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/core/UHAssert.h"

namespace game::core {

using engine::time::Time;

void Timer::Start(float duration, bool realTime) {
  UHAssert::Check(duration >= 0.0f, "Timer: Start with a negative duration");
  // Check does nothing in release builds, so this clamp is what enforces the rule there.
  m_duration = std::max(duration, 0.0f);
  m_realTime = realTime;
  m_state = TimerState::Running;
  m_timer = 0.0f;
  m_realTimeStarted = realTime ? static_cast<float>(Time::realtimeSinceStartup()) : 0.0f;
}

void Timer::Pause() {
  if (m_state == TimerState::Running || m_state == TimerState::Elapsed) m_state = TimerState::Paused;
}

void Timer::Unpause() {
  if (m_state == TimerState::Paused) m_state = TimerState::Running;
}

void Timer::UpdateScaled() { UpdateInternal(Time::deltaTime()); }
void Timer::UpdateUnscaled() { UpdateInternal(Time::unscaledDeltaTime()); }
void Timer::UpdateUnscaledClamped(float maxDeltaTime) { UpdateInternal(std::min(Time::unscaledDeltaTime(), maxDeltaTime)); }
void Timer::UpdatePhysicsStep() { UpdateInternal(Time::fixedDeltaTime()); }
void Timer::UpdatePhysicsStepUnscaled() { UpdateInternal(Time::fixedUnscaledDeltaTime()); }

void Timer::UpdateRealTime() {
  if (m_state != TimerState::Running) return;
  // Recomputed from the start stamp rather than summed, so skipped calls lose no time.
  m_timer = static_cast<float>(Time::realtimeSinceStartup()) - m_realTimeStarted;
  if (m_timer > m_duration) m_state = TimerState::Elapsed;
}

void Timer::UpdateInternal(float deltaTime) {
  if (m_state != TimerState::Running) return;
  m_timer += deltaTime;
  // Strictly greater: a 1 s timer at exactly 1.0 is still Running.
  if (m_timer > m_duration) m_state = TimerState::Elapsed;
}

float Timer::TimeLeft() const { return std::max(m_duration - m_timer, 0.0f); }

float Timer::Progress() const {
  // Also avoids dividing 0 by 0. Past this line, 0.5 s spent of 2 s gives 0.25.
  if (m_state == TimerState::Disabled || m_duration == 0.0f) return 1.0f;
  return std::clamp(m_timer / m_duration, 0.0f, 1.0f);
}

}  // namespace game::core
