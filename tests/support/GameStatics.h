#pragma once
// Forgets the game's process-wide state between whole-session tests: the event bus, the game and
// level managers, the skin system and the UI manager.
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"

namespace testing_support {

inline void ResetGameStatics() {
  game::core::EventManager::ResetForTests();
  game::flow::GameManager::ResetStaticsForTests();
  game::flow::LevelManager::ResetForTests();
  game::skins::SkinSystem::ResetForTests();
  game::ui::UIManager::ResetStaticsForTests();
}

}  // namespace testing_support
