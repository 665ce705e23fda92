#pragma once
// The level's answer to the platform's back key, for presses that no UI element took (see
// UIElement::HandleBack):
//   a popup is open   nothing (the popup keeps the key to itself);
//   during play       the level starts again (reported as left);
//   before the start  a message box asks "Quit?" with Yes and No; Yes quits, No (and the back key)
//                     closes the box.
// Otherwise the press is not taken, so the window may treat it as leaving the game.
//
// It is the last of the UI input router's back handlers (it draws nothing, so every element with a
// graphic comes first); without a router it reads the key itself.
//
// Wiring: one object under the UI canvas; the restart and the report go through the functions set
// here (defaults: the game manager's restart, no report).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/UiInputRouter.h"
#include "game/flow/LevelState.h"
#include "game/ui/MessageBoxWindow.h"

namespace game::ui {

class AndroidBackButtonInputHandler : public engine::scene::Component {
 public:
  static constexpr const char* kQuitTitle = "Quit?";
  static constexpr const char* kQuitMessage = "Do you want to quit the game?";

  // Reports a level left by the back key's restart, with the saved level index.
  void SetLevelLeaveReporter(std::function<void(int levelIndex)> report) { reportLeave_ = std::move(report); }
  // Replaces the game manager's restart and the current level's state (tests).
  void SetRestartLevel(std::function<void()> restart) { restartLevel_ = std::move(restart); }
  void SetLevelStateLookup(std::function<flow::LevelState()> lookup) { levelState_ = std::move(lookup); }

  // The quit question this handler opened, while it is open.
  MessageBoxWindow* QuitBox() const { return quitBox_.Get(); }

  // One press that nothing above took; true when the level took it.
  bool HandleBackPress();

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AskToQuit();

  engine::ui::UiInputRouter* router_ = nullptr;
  engine::ui::UiInputRouter::HandlerId handler_ = 0;

  std::function<void(int)> reportLeave_;
  std::function<void()> restartLevel_;
  std::function<flow::LevelState()> levelState_;
  engine::scene::Ref<MessageBoxWindow> quitBox_;
};

}  // namespace game::ui
