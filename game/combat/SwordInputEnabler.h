#pragma once
// Hands the sword back to the user after a blocked hit. A protector that knocks the sword back
// clears Sword::IsInputEnabled, sets Sword::MouseDelta to the knock-back movement, disables the
// blade's collision handler and calls EnableInput(GameConfig::m_timeReenableSwordInput); once that
// many real seconds have passed this sets IsInputEnabled again and re-enables the collision handler.
//
// On the same object as the Sword: { "type": "SwordInputEnabler" }
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/combat/Sword.h"
#include "game/core/Timer.h"

namespace game::combat {

class SwordInputEnabler : public engine::scene::Component {
 public:
  // Starts (or restarts) the countdown to the hand-back, in unscaled seconds. A negative or
  // non-finite delay hands back on the next update.
  void EnableInput(float delay);
  bool IsWaiting() const { return m_timerEnableInput.State() == core::TimerState::Running; }

  Sword* GetSword() const { return m_sword.Get(); }
  engine::scene::Component* GetSwordCollisionHandler() const { return m_swordCollisionHandler.Get(); }

  void Awake() override;
  void Update() override;

 private:
  core::Timer m_timerEnableInput;
  engine::scene::Ref<Sword> m_sword;
  engine::scene::Ref<engine::scene::Component> m_swordCollisionHandler;
};

}  // namespace game::combat
