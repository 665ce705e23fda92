#pragma once
namespace game::enemies {

// Lets templates name "Enemy", "EnemyMovement", "EnemySwordAttack", "EnemyTriggerCollider", and the
// engine's "Animator", which enemies are the first to carry:
//
//   { "type": "Animator", "updateUnscaled": false, "speed": 1,
//     "controller": { "parameters": [...], "states": [...], "transitions": [...] } }
void RegisterEnemyComponents();

}  // namespace game::enemies
