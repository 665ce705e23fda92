#pragma once
// What enemies and projectiles ask of the running game: the player they turn to, walk to and shoot
// at, and whether the current level is the tutorial level (the first one the save data points at),
// where enemies stand still. In the game the answers come from the game manager; tests replace them.
#include <functional>

namespace game::player {
class Player;
}

namespace game::enemies {

class EnemyServices {
 public:
  struct Overrides {
    std::function<player::Player*()> player;
    std::function<bool()> isTutorialLevel;
  };
  static void SetForTests(Overrides overrides);
  static void ResetForTests();

  // The player of the current level; null while there is none (or it is being destroyed).
  static player::Player* Player();
  // The saved level index is 0.
  static bool IsTutorialLevel();
};

}  // namespace game::enemies
