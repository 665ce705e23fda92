/*
 * Counts pauses as a set of owner pointers: the first owner in pauses the time scale manager, and
 * the last one out unpauses it.
 */
#include "game/ui/GamePause.h"

#include <set>

#include "engine/core/Log.h"
#include "game/flow/TimeScaleManager.h"

namespace game::ui {

namespace {
std::set<const void*>& Holders() {
  static std::set<const void*> holders;
  return holders;
}
}  // namespace

void GamePause::Hold(const void* owner) {
  // insert reports false for an owner already in the set, so a repeated Hold does not pause again.
  if (!owner || !Holders().insert(owner).second) return;
  if (Holders().size() != 1) return;
  if (flow::TimeScaleManager* manager = flow::TimeScaleManager::Instance()) {
    manager->PauseGame();
  } else {
    engine::core::Log::Warning("GamePause: Hold: no time scale manager; the game keeps running");
  }
}

void GamePause::Release(const void* owner) {
  // erase returns 0 for an owner that holds nothing.
  if (Holders().erase(owner) == 0 || !Holders().empty()) return;
  if (flow::TimeScaleManager* manager = flow::TimeScaleManager::Instance()) manager->UnpauseGame();
}

bool GamePause::IsHeldBy(const void* owner) { return Holders().count(owner) != 0; }

int GamePause::HolderCount() { return static_cast<int>(Holders().size()); }

void GamePause::ResetForTests() { Holders().clear(); }

}  // namespace game::ui
