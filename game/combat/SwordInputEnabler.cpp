/*
 * Runs an unscaled countdown and, when it elapses, turns the sword's input and its collision
 * handler back on. Awake finds both targets, EnableInput starts the timer and Update polls it.
 */
#include "game/combat/SwordInputEnabler.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game::combat {

using engine::core::Log;

void SwordInputEnabler::Awake() {
  m_sword = gameObject().GetComponent<Sword>();
  if (!m_sword) Log::Error("SwordInputEnabler: Awake: no Sword on " + gameObject().name() + "; nothing to hand back");
  m_swordCollisionHandler = Sword::FindCollisionHandler(gameObject());
}

void SwordInputEnabler::EnableInput(float delay) {
  if (!std::isfinite(delay) || delay < 0.0f) {
    // A timer that never elapses would keep the sword out of the user's hands for good.
    Log::Warning("SwordInputEnabler: EnableInput: delay " + std::to_string(delay) + " is not a time; handing back now");
    delay = 0.0f;
  }
  m_timerEnableInput.Start(delay);
}

void SwordInputEnabler::Update() {
  m_timerEnableInput.UpdateUnscaled();
  if (!m_timerEnableInput.Elapsed()) return;
  // Stopped first so that one EnableInput gives one hand-back, and later frames leave both flags
  // alone.
  m_timerEnableInput.Stop();
  // Each target is checked separately, so a missing handler does not hold back the input.
  if (Sword* sword = m_sword.Get()) sword->IsInputEnabled = true;
  if (engine::scene::Component* handler = m_swordCollisionHandler.Get()) handler->SetEnabled(true);
}

}  // namespace game::combat
