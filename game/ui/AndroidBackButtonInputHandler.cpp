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

void AndroidBackButtonInputHandler::Update() {
  // The router hands each press to the UI first; what it took is not the level's.
  if (engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current()) {
    if (!router->backPressedThisFrame() || router->backHandledThisFrame()) return;
  } else if (!engine::input::Input::BackPressed()) {
    return;
  }
  UIManager* manager = UIManager::Instance();
  if (manager && manager->PopupWindowCount() > 0) return;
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
      if (reportLeave_) reportLeave_(levelIndex);
      if (restartLevel_) {
        restartLevel_();
      } else if (flow::GameManager* game = flow::GameManager::Instance()) {
        game->RestartLevel();
      } else {
        Log::Warning("AndroidBackButtonInputHandler: Update: no game manager to restart the level");
      }
      break;
    }
    case flow::LevelState::WaitingToStart:
      AskToQuit();
      break;
    default:
      break;
  }
}

void AndroidBackButtonInputHandler::AskToQuit() {
  UIManager* manager = UIManager::Instance();
  if (!manager) {
    Log::Warning("AndroidBackButtonInputHandler: AskToQuit: no UI manager for the question");
    return;
  }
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
