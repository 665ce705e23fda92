/*
 * Answers two questions about the running game, asking a test's override first and the game
 * manager or save data otherwise.
 */
#include "game/tutorial/TutorialServices.h"

#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"

namespace game::tutorial {

namespace {

// Built on first use and shared by all callers; SetForTests and ResetForTests replace the whole
// set, not single hooks.
TutorialServices::Overrides& Hooks() {
  static TutorialServices::Overrides overrides;
  return overrides;
}

}  // namespace

void TutorialServices::SetForTests(Overrides overrides) { Hooks() = std::move(overrides); }
void TutorialServices::ResetForTests() { Hooks() = Overrides{}; }

player::Player* TutorialServices::Player() {
  if (Hooks().player) return Hooks().player();
  flow::GameManager* manager = flow::GameManager::Instance();
  return manager ? manager->Player() : nullptr;
}

bool TutorialServices::IsFirstLevelLoop() {
  if (Hooks().isFirstLevelLoop) return Hooks().isFirstLevelLoop();
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  if (!save) return true;
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  // Without a loader the save data is asked with a level count of 0.
  return save->Data().IsFirstLevelLoop(loader ? loader->LevelsCount() : 0);
}

}  // namespace game::tutorial
