/*
 * While a level waits to start, checks the sword's pointer movement every frame and starts the
 * level once it passes a configured length, unless the player object does that itself.
 */
#include "app/TemporaryDragStartHook.h"

#include <glm/geometric.hpp>

#include "engine/scene/World.h"
#include "game/combat/Sword.h"
#include "game/flow/GameManager.h"
#include "game/flow/ILevelPlayer.h"
#include "game/flow/LevelManager.h"
#include "game/player/SplineMovement.h"

namespace app {

namespace {
bool PlayerStartsLevelsItself(const engine::scene::GameObject& player) {
  if (player.GetComponent<game::flow::ILevelPlayer>()) return true;
  for (const auto& component : player.components()) {
    // Compared by name, so this needs no declaration of that component's type.
    if (component->typeName() == "Player") return true;
  }
  return false;
}
}  // namespace

void TemporaryDragStartHook::Update() {
  game::flow::LevelManager* level = game::flow::LevelManager::Instance();
  if (!level || level->State() != game::flow::LevelState::WaitingToStart) return;
  auto* movement = world().FindObjectOfType<game::player::SplineMovement>();
  if (!movement) return;
  engine::scene::GameObject& player = movement->gameObject();
  if (PlayerStartsLevelsItself(player)) return;
  auto* sword = player.GetComponentInChildren<game::combat::Sword>();
  if (!sword) return;
  const float minimum = game::flow::GameManager::Data().m_minMouseDeltaToStartGameplay;
  // Comparing squares avoids a square root: with a minimum of 3, a movement of (2, 2) gives 8,
  // which does not exceed 9.
  if (glm::dot(sword->MouseDelta, sword->MouseDelta) > minimum * minimum) level->StartGameplay();
}

}  // namespace app
