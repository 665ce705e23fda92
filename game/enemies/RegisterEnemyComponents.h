#pragma once
namespace game::enemies {

// Lets level templates name "Enemy".
void RegisterEnemyComponents();

}  // namespace game::enemies
