/*
 * Counts down in unscaled time; the first Update that finds the timer elapsed stops it, then frees
 * a valid pool handle or, without one, destroys the object.
 */
#include "game/core/DestroyTimer.h"

#include "engine/scene/World.h"

namespace game::core {

void DestroyTimer::Start() {
  if (m_autoStart) StartTimer();
}

void DestroyTimer::StartTimer() {
  if (m_timer.State() == TimerState::Disabled || m_timer.State() == TimerState::Elapsed) m_timer.Start(m_duration);
}

void DestroyTimer::SetTimer(float time) { m_timer.Start(time); }

void DestroyTimer::Update() {
  m_timer.UpdateUnscaled();
  if (!m_timer.Elapsed()) return;
  m_timer.Stop();
  if (m_handle.IsValid()) {
    m_handle.Free();
  } else {
    world().Destroy(&gameObject());
  }
}

}  // namespace game::core
