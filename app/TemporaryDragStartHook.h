#pragma once
// TEMPORARY: to be removed when the player component arrives, which starts the level itself. Until
// then this starts a waiting level the way the player will: once the sword's pointer movement of a
// frame is longer than GameConfig::m_minMouseDeltaToStartGameplay, LevelManager::StartGameplay. It
// steps aside by itself as soon as the player object carries a component that answers for the level
// (an ILevelPlayer, or a component named "Player"), so the two never both start a level.
//
// Wiring: one persistent object next to the game manager.
#include "engine/scene/Component.h"

namespace app {

class TemporaryDragStartHook : public engine::scene::Component {
 public:
  void Update() override;
};

}  // namespace app
