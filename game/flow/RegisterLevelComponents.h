#pragma once
namespace game::flow {

// Lets level templates name "LevelManager", "LevelPrefabLoader" and "CameraTarget".
void RegisterLevelComponents();

}  // namespace game::flow
