#pragma once
// What the slice tutorial needs of the running game: the current player and whether the user is on
// the first pass through the level list. In the game both come from the game manager and its save
// data; tests replace them with SetForTests.
#include <functional>

namespace game::player {
class Player;
}

namespace game::tutorial {

class TutorialServices {
 public:
  struct Overrides {
    std::function<player::Player*()> player;
    std::function<bool()> isFirstLevelLoop;
  };
  static void SetForTests(Overrides overrides);
  static void ResetForTests();

  // The game manager's player; null while there is none.
  static player::Player* Player();
  // The save data's first-loop flag; true without save data (a fresh game).
  static bool IsFirstLevelLoop();
};

}  // namespace game::tutorial
