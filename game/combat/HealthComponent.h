#pragma once
// Hit points of a level object (a statue, a tough enemy), shown by a number above it. Callers deal 1
// damage while Health is 2 or more and cut or kill the object when it is down to 1, so health never
// reaches 0 in play. Each hit punches the label on real time, spawns the damage effect and sets the
// animation trigger "damage".
//
//   { "type": "HealthComponent", "m_maxHealth": 2, "m_takeDamageParticlePrefab": "HitSparks",
//     "m_takeDamageParticleSpawnPoint": "Body" }
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/tween/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::combat {

// A text label that shows a number; the UI's text component implements it. Without one the health
// is kept but not shown.
class ILifeDisplay {
 public:
  virtual ~ILifeDisplay() = default;
  virtual void SetText(const std::string& text) = 0;
  // The object the label draws on, which its punch scales.
  virtual engine::scene::GameObject& LabelObject() = 0;
};

class HealthComponent : public engine::scene::Component {
 public:
  static constexpr float LifeDisplayPunchScaleFactor = 0.2f;
  static constexpr float LifeDisplayPunchDuration = 0.3f;

  int m_maxHealth = 3;
  std::string m_takeDamageParticlePrefab;      // template spawned on each hit; "": none
  std::string m_takeDamageParticleSpawnPoint;  // path below the object where it appears; "": the object
  ILifeDisplay* m_lifeDisplay = nullptr;       // set by code, else the first label on the object or below
  engine::scene::Ref<engine::anim::Animator> m_animator;  // set by code, else the object's own

  int Health = 3;

  void TakeDamage(int damage);
  void ResetHealthToMax();
  const engine::anim::tween::TweenPtr& LastPunch() const { return _tween; }

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_maxHealth", m_maxHealth);
    v("m_takeDamageParticlePrefab", m_takeDamageParticlePrefab);
    v("m_takeDamageParticleSpawnPoint", m_takeDamageParticleSpawnPoint);
  }

 private:
  void ShowHealth();

  engine::scene::Ref<engine::scene::Component> labelComponent_;  // keeps m_lifeDisplay's life known
  engine::scene::Ref<engine::scene::GameObject> spawnPoint_;
  engine::anim::tween::TweenPtr _tween;
};

}  // namespace game::combat
