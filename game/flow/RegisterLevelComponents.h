#pragma once
namespace game::flow {

// Lets level templates name "LevelManager", "LevelPrefabLoader", "CameraTarget" and "BonusLevel".
void RegisterLevelComponents();

}  // namespace game::flow
