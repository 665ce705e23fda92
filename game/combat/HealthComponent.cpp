/*
 * Keeps the hit points and passes a change on to the label, the hit effect and the animator. Awake
 * overwrites Health with m_maxHealth, so a value set earlier is lost, but a label or animator
 * assigned beforehand is kept. TakeDamage and ResetHealthToMax reach the label through LiveLabel.
 * The punch tween of the latest hit is held so that OnDestroy can stop it.
 */
#include "game/combat/HealthComponent.h"

#include "engine/anim/tween/TransformTweens.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"

namespace game::combat {

using engine::core::Log;
using engine::scene::GameObject;

void HealthComponent::Awake() {
  Health = m_maxHealth;
  if (!m_lifeDisplay) m_lifeDisplay = gameObject().GetComponentInChildren<ILifeDisplay>();
  // The label interface is not itself a component, so this cross-cast finds out whether the object
  // behind it is one. A label of another kind leaves labelComponent_ empty, and LiveLabel then
  // uses it without the existence test.
  if (auto* component = dynamic_cast<engine::scene::Component*>(m_lifeDisplay)) labelComponent_ = component;
  if (!m_animator) m_animator = gameObject().GetComponent<engine::anim::Animator>();
  if (!m_takeDamageParticleSpawnPoint.empty()) {
    if (engine::scene::Transform* point = transform().Find(m_takeDamageParticleSpawnPoint)) {
      spawnPoint_ = &point->gameObject();
    } else {
      Log::Warning("HealthComponent: Awake: m_takeDamageParticleSpawnPoint \"" + m_takeDamageParticleSpawnPoint +
                   "\" is not below " + gameObject().name());
    }
  }
  ShowHealth();
}

static ILifeDisplay* LiveLabel(ILifeDisplay* label, const engine::scene::Ref<engine::scene::Component>& component) {
  // A label that is a component is used only while it exists.
  if (!label) return nullptr;
  if (dynamic_cast<engine::scene::Component*>(label) && !component) return nullptr;
  return label;
}

void HealthComponent::ShowHealth() {
  if (ILifeDisplay* label = m_lifeDisplay ? LiveLabel(m_lifeDisplay, labelComponent_) : nullptr) {
    label->SetText(std::to_string(Health));
  }
}

void HealthComponent::TakeDamage(int damage) {
  Health -= damage;
  if (ILifeDisplay* label = m_lifeDisplay ? LiveLabel(m_lifeDisplay, labelComponent_) : nullptr) {
    label->SetText(std::to_string(Health));
    GameObject& labelObject = label->LabelObject();
    auto punch = engine::anim::tween::DoPunchScale(labelObject.transform(), glm::vec3(LifeDisplayPunchScaleFactor),
                                                   LifeDisplayPunchDuration, 10, 1.0f);
    punch->SetUpdate(true);
    // Tied to the label's object rather than this one, since that is what the tween scales.
    punch->SetLink(engine::scene::Ref<GameObject>(&labelObject));
    _tween = punch;
  }
  if (!m_takeDamageParticlePrefab.empty()) {
    // A spawn point that was not found, or no longer exists, leaves the Ref empty, and the effect
    // appears at the object's own position.
    const glm::vec3 at = spawnPoint_ ? spawnPoint_->transform().position() : transform().position();
    CombatServices::Spawn(world(), m_takeDamageParticlePrefab, at, CombatServices::LevelRoot(),
                          "HealthComponent: TakeDamage");
  }
  if (engine::anim::Animator* animator = m_animator.Get()) animator->SetTrigger("damage");
  if (Health <= 0) Health = 0;
}

void HealthComponent::ResetHealthToMax() {
  Health = m_maxHealth;
  ShowHealth();
}

void HealthComponent::OnDestroy() {
  if (_tween) _tween->Kill(false);
  _tween.reset();
}

}  // namespace game::combat
