#pragma once
// When an enemy throws. Once the level's gameplay has started (or at once, for an enemy that appears
// while it runs) the enemy shoots while the player is within m_shootRange (0 or less:
// GameConfig::m_enemyRangeStartShoot) and farther than m_shootMinRange: it takes its shooting pose
// (IsShooting, the animation's "shooting") for m_waitAnimDelay, has its ProjectileSpawner release one
// projectile at the player's projectile target (or along a fixed direction with
// m_shootStraightForward) and pauses m_delay seconds of game time.
//
//   { "type": "EnemyShoot", "m_delay": 2, "m_waitAnimDelay": 0.4, "m_shootRange": 12, "m_shootMinRange": 2 }
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Timer.h"
#include "game/projectiles/ProjectileSpawner.h"

namespace game::projectiles {

class EnemyShoot : public engine::scene::Component {
 public:
  float m_delay = 2.0f;          // seconds of pause after each shot
  float m_waitAnimDelay = 0.0f;  // seconds of the shooting pose before the release
  float m_shootRange = 0.0f;     // 0 or less: GameConfig::m_enemyRangeStartShoot
  float m_shootMinRange = 0.0f;
  bool m_shootStraightForward = false;  // along a fixed direction instead of at the player
  bool m_useShootDir = true;            // that direction is m_shootDir; else the enemy's back (-z)
  glm::vec3 m_shootDir{0.0f, 0.0f, -1.0f};

  // Read by the enemy's animation ("shooting").
  bool IsShooting = false;

  // Lets the enemy shoot again at once (the slice tutorial).
  void ForceSetDelayTimerElapsed() { _timerDelay.ForceSetElapsed(); }
  // The squared range it shoots within; 0 until the level's gameplay has started.
  float CurrentMaxRange() const { return _currentMaxRange; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_delay", m_delay);
    v("m_waitAnimDelay", m_waitAnimDelay);
    v("m_shootRange", m_shootRange);
    v("m_shootMinRange", m_shootMinRange);
    v("m_shootStraightForward", m_shootStraightForward);
    v("m_useShootDir", m_useShootDir);
    v("m_shootDir", m_shootDir);
  }

 private:
  void OnGameplayStart();
  glm::vec3 ShootDirection(const glm::vec3& target) const;

  engine::scene::Ref<ProjectileSpawner> _projectileSpawner;
  float _currentMaxRange = 0.0f;
  bool _hasShot = true;
  core::Timer _timerDelay;
  core::Timer _timerAnim;
  int gameplayStartListener_ = 0;
};

}  // namespace game::projectiles
