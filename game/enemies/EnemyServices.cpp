/*
 * Answers two questions about the running game, trying a replaceable hook first and the game
 * manager second. The hooks are tested one by one, so a test can replace the player and leave the
 * level answer to the game manager.
 */
#include "game/enemies/EnemyServices.h"

#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"

namespace game::enemies {

namespace {

// A function-local static is built on first use, so the hooks exist however early a caller asks.
EnemyServices::Overrides& Hooks() {
  static EnemyServices::Overrides overrides;
  return overrides;
}

}  // namespace

void EnemyServices::SetForTests(Overrides overrides) { Hooks() = std::move(overrides); }
void EnemyServices::ResetForTests() { Hooks() = Overrides{}; }

player::Player* EnemyServices::Player() {
  player::Player* player = nullptr;
  if (Hooks().player) {
    player = Hooks().player();
  } else if (flow::GameManager* manager = flow::GameManager::Instance()) {
    player = manager->Player();
  }
  // A player whose object goes at the end of this frame is no longer there to be chased.
  if (player && player->gameObject().destroyMarked()) return nullptr;
  return player;
}

bool EnemyServices::IsTutorialLevel() {
  if (Hooks().isTutorialLevel) return Hooks().isTutorialLevel();
  flow::GameManager* manager = flow::GameManager::Instance();
  const data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  // Without a game manager or save data the level counts as an ordinary one.
  if (!manager || !save) return false;
  const flow::LevelPrefabLoader* loader = manager->levelLoader();
  return save->Data().LevelIndex(loader ? loader->LevelsCount() : 0) == 0;
}

}  // namespace game::enemies
