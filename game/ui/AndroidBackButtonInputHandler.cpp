/*
 * Turns a back press into the action that suits the level's state: a restart in UserInput, a quit
 * question in WaitingToStart, nothing otherwise. Presses come through the UI router once OnEnable
 * has registered, or from Update when there is no handler id, and both ways end in
 * HandleBackPress. Its result tells the router whether the press was used.
 */
#include "game/ui/AndroidBackButtonInputHandler.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiInputRouter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game::ui {

using engine::core::Log;

void AndroidBackButtonInputHandler::OnEnable() {
  if (handler_ != 0) return;
  router_ = engine::ui::UiInputRouter::Current();
  if (router_) handler_ = router_->RegisterBackHandler(*this, [this] { return HandleBackPress(); });
}

void AndroidBackButtonInputHandler::OnDestroy() {
  // The stored router is called only while it is still the current one, so one that was replaced
  // or is gone is left alone.
  if (handler_ != 0 && router_ && engine::ui::UiInputRouter::Current() == router_) {
    router_->UnregisterBackHandler(handler_);
  }
  handler_ = 0;
  router_ = nullptr;
}

void AndroidBackButtonInputHandler::Update() {
  // Without a router nothing dispatches the key: read it here.
  if (handler_ == 0 && engine::input::Input::BackPressed()) HandleBackPress();
}

bool AndroidBackButtonInputHandler::HandleBackPress() {
  UIManager* manager = UIManager::Instance();
  // An open popup uses up the press, so no restart or second question starts behind it.
  if (manager && manager->PopupWindowCount() > 0) return true;
  flow::LevelState state = flow::LevelState::Invalid;
  if (levelState_) {
    state = levelState_();
  } else if (flow::LevelManager* level = flow::LevelManager::Instance()) {
    state = level->State();
  }
  switch (state) {
    case flow::LevelState::UserInput: {
      data::SaveDataManager* save = flow::GameManager::SaveDataManager();
      flow::LevelPrefabLoader* loader =
          flow::GameManager::Instance() ? flow::GameManager::Instance()->levelLoader() : nullptr;
      const int levelIndex = save ? save->Data().LevelIndex(loader ? loader->LevelsCount() : 0) : 0;
      // The index is reported before the restart; it is 0 without save data.
      if (reportLeave_) reportLeave_(levelIndex);
      if (restartLevel_) {
        restartLevel_();
      } else if (flow::GameManager* game = flow::GameManager::Instance()) {
        game->RestartLevel();
      } else {
        Log::Warning("AndroidBackButtonInputHandler: HandleBackPress: no game manager to restart the level");
      }
      return true;
    }
    case flow::LevelState::WaitingToStart:
      AskToQuit();
      return true;
    // Also reached when neither the hook nor a level manager gave a state, since it then stays
    // Invalid.
    default:
      return false;
  }
}

void AndroidBackButtonInputHandler::AskToQuit() {
  UIManager* manager = UIManager::Instance();
  if (!manager) {
    Log::Warning("AndroidBackButtonInputHandler: AskToQuit: no UI manager for the question");
    return;
  }
  // The callback captures nothing and looks the UI manager up again, so it depends neither on this
  // handler nor on the manager pointer used here.
  quitBox_ = manager->OpenMessageBox(
      kQuitTitle, kQuitMessage, MessageBoxWindow::kYesNoMask, MessageBoxResponse::No,
      [](MessageBoxResponse response, MessageBoxWindow& box, const std::any&) {
        if (response == MessageBoxResponse::Yes) {
          engine::platform::Application::Quit();
        } else if (UIManager* current = UIManager::Instance()) {
          current->CloseMessageBox(&box);
        }
      },
      std::any(), false);
}

}  // namespace game::ui
