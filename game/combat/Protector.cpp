/*
 * Answers a hit on a shield. A hit by an object on the Sword layer may first take the blade out of
 * the player's control; after that, any hit gets the same effect, sound, vibration and animation.
 * The sword's parts are looked up from the collider that struck, and one that is missing is
 * skipped.
 */
#include "game/combat/Protector.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/combat/SwordInputEnabler.h"

namespace game::combat {

using engine::scene::GameObject;

void Protector::Awake() {
  if (!l_animator) l_animator = gameObject().GetComponent<engine::anim::Animator>();
}

void Protector::HandleCollision(GameObject& other, const glm::vec3& contactPos) {
  const data::GameConfig& config = CombatServices::Config();
  const int swordLayer = engine::scene::Layers::NameToLayer("Sword");
  // NameToLayer can give a negative number for an unknown layer, which must not count as a match.
  if (swordLayer >= 0 && other.layer() == swordLayer) {
    Sword* sword = other.GetComponentInParent<Sword>(true);
    SwordInputEnabler* enabler = sword ? sword->gameObject().GetComponent<SwordInputEnabler>() : nullptr;
    SwordCollisionHandler* handler = other.GetComponent<SwordCollisionHandler>();
    if (m_disableInput) {
      if (handler) handler->SetEnabled(false);
      if (sword) {
        sword->IsInputEnabled = false;
        // Sword::Update replaces MouseDelta only while input is enabled, so with the flag cleared
        // this upward movement is applied again each frame. The knock-back therefore needs
        // m_disableInput as well.
        if (m_knockbackSword) sword->MouseDelta = glm::vec2(0.0f, 1.0f) * config.m_swordInputSpeedOnBlockedHit;
      }
      if (enabler) enabler->EnableInput(config.m_timeReenableSwordInput);
    }
  }
  if (!m_objToSpawnOnSwordHit.empty()) {
    CombatServices::Spawn(world(), m_objToSpawnOnSwordHit, contactPos, CombatServices::LevelRoot(),
                          "Protector: HandleCollision");
  }
  CombatServices::PlaySound("hit_protector");
  CombatServices::Vibrate(config.m_vibrationHitBlocked);
  if (engine::anim::Animator* animator = l_animator.Get()) animator->SetTrigger("blocked");
}

}  // namespace game::combat
