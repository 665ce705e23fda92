#include "game/core/components/BasicRotator.h"

#include "engine/time/Time.h"

namespace game::core {

using engine::time::Time;

void BasicRotator::Update() {
  // Exactly one of the two phases turns the object, so a frame with physics steps does not turn it
  // twice.
  if (m_usePhysicsStep) return;
  Turn(m_useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void BasicRotator::FixedUpdate() {
  if (m_usePhysicsStep) Turn(Time::fixedDeltaTime());
}

// With m_speed 2, 90 degrees per second over 0.5 s becomes a 90 degree turn.
void BasicRotator::Turn(float seconds) { transform().Rotate(m_anglesPerSecond * (m_speed * seconds), m_space); }

}  // namespace game::core
