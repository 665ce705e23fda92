#pragma once
// Marks an enemy's collider that always hurts the player when it touches it, even once the enemy is
// removed or can no longer be sliced (a falling blade, a trap).
//
//   { "type": "PlayerDeathCollider" }   on the object of the collider, layer "EnemySword"
#include "engine/scene/Component.h"

namespace game::player {

class PlayerDeathCollider final : public engine::scene::Component {};

}  // namespace game::player
