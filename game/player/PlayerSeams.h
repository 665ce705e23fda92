#pragma once
// What the player reaches of parts that the UI and combat bring: the screen vignette, the
// projectiles it throws and is hit by, and the enemies whose swords touch it. Each part implements
// the interface here on its own component; the player finds the component on the object it meets
// (or, for the vignette, among its own children) and skips the call, with a log line, when there is
// none.
//
//   class Projectile : public engine::scene::Component, public game::player::IProjectile { ... };
//   class Vignette : public engine::scene::Component, public game::player::IVignette { ... };
//
// The enemy and slicable questions and the UI manager's answers are lookups rather than interfaces,
// set once on Player (Player::SetCombatLookups, Player::SetUiQueries).
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/data/configs/VignetteConfig.h"

namespace game::player {

// How a thrown projectile starts: its flight direction (unit length, or zero), whether the player
// threw it, and who threw it.
struct ProjectileParam {
  glm::vec3 direction{0.0f};
  bool isPlayer = false;
  engine::scene::Ref<engine::scene::GameObject> owner;
};

// A projectile as the player uses it.
class IProjectile {
 public:
  virtual ~IProjectile() = default;
  // The projectile reached its target (it hit the player): its success effect, then it goes.
  virtual void DestroySuccess() = 0;
  // Sends a freshly made projectile on its way.
  virtual void StartProjectile(const ProjectileParam& param) = 0;
};

// The screen vignette.
class IVignette {
 public:
  virtual ~IVignette() = default;
  // The three looks the player uses, each to the parameter of its name.
  virtual void Init(const data::VignetteConfig& damage, const data::VignetteConfig& flash,
                    const data::VignetteConfig& death) = 0;
  // Plays the damage look.
  virtual void Damage() = 0;
};

// The state of the enemy that owns a sword which touched the player.
enum class SwordOwnerState {
  NoEnemy,  // no enemy on the sword's object or its parents
  Active,   // an enemy that is still in the fight
  Removed,  // an enemy whose state is Removed
};

}  // namespace game::player
