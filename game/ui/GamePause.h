#pragma once
// Pauses game time on behalf of the windows that stand the game still while they are open (the
// review prompt, the reward window). Each window holds its own pause: the game stands still while
// any window holds one and runs again when the last one lets go, so closing one of two such windows
// does not start the game under the other. A window that lets go twice, or never held, changes
// nothing.
namespace game::ui {

class GamePause {
 public:
  static void Hold(const void* owner);
  static void Release(const void* owner);
  static bool IsHeldBy(const void* owner);
  static int HolderCount();
  static void ResetForTests();
};

}  // namespace game::ui
