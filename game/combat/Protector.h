#pragma once
// A shield. The blade that hits it is knocked back and taken out of the user's hands for a moment
// (m_disableInput, m_knockbackSword); any hit, by the blade or a projectile, spawns the hit effect,
// plays "hit_protector", vibrates and sets the animation trigger "blocked". An enemy that holds a
// protector cannot be hurt by the blade at all.
//
//   { "type": "Protector", "m_knockbackSword": true, "m_disableInput": true,
//     "m_objToSpawnOnSwordHit": "ShieldSparks" }
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::combat {

class Protector : public engine::scene::Component {
 public:
  bool m_knockbackSword = true;
  bool m_disableInput = true;
  std::string m_objToSpawnOnSwordHit;  // template spawned at the contact point; "": none
  engine::scene::Ref<engine::anim::Animator> l_animator;  // set by code, else the object's own

  // `other` is the blade's collider object (layer "Sword") or a projectile's object.
  void HandleCollision(engine::scene::GameObject& other, const glm::vec3& contactPos);

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("m_knockbackSword", m_knockbackSword);
    v("m_disableInput", m_disableInput);
    v("m_objToSpawnOnSwordHit", m_objToSpawnOnSwordHit);
  }
};

}  // namespace game::combat
