#pragma once
// The lobby: open from the moment a level has loaded until the player starts it. It shows the level
// number and the location strip, the coin balance, the start button with its hint, and the settings
// and shop buttons; the coin counter and the two buttons appear only from the numbers of completed
// levels that LobbyWindowConfig gives. The start button starts the level (a drag on the screen does
// too, through the player); the settings and shop buttons open their windows through the UI manager.
//
//   { "type": "LobbyWindow", "currentLevelLabel": "Top/LevelLabel", "locationLevelsBar": "Top/Strip",
//     "lobbyTutorialsHandler": "Hints", "coinDisplay": "Top/Coins", "startGameButton": "StartButton",
//     "settingsButton": "Top/Settings", "shopButton": "ShopButton" }
//
// Paths below the window's object, each to the component of its kind (buttons: engine Button).
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/UIWindow.h"
#include "game/ui/currency/UICoinDisplay.h"
#include "game/ui/screens/CurrentLevelLabel.h"
#include "game/ui/screens/LobbyTutorialsHandler.h"
#include "game/ui/screens/LobbyWindowConfig.h"
#include "game/ui/screens/LocationLevelsBar.h"

namespace game::ui::screens {

class LobbyWindow : public ui::UIWindow, public ui::ILobbyWindow {
 public:
  engine::scene::Ref<CurrentLevelLabel> currentLevelLabel;
  engine::scene::Ref<LocationLevelsBar> locationLevelsBar;
  engine::scene::Ref<LobbyTutorialsHandler> lobbyTutorialsHandler;
  engine::scene::Ref<currency::UICoinDisplay> coinDisplay;
  engine::scene::Ref<engine::ui::Button> startGameButton;
  engine::scene::Ref<engine::ui::Button> settingsButton;
  engine::scene::Ref<engine::ui::Button> shopButton;

  // The game configuration's record, read when the window is made (or given by code before).
  const screens::LobbyWindowConfig& LobbyWindowConfig() const { return config_; }
  void SetLobbyWindowConfig(const screens::LobbyWindowConfig& config);

  // ILobbyWindow: the weapon selection window closed / opened; the weapon may have changed.
  void ShowButtons() override;
  void HideButtons() override;
  void UpdateToWeaponSelection() override;

  // What the buttons do.
  void OnStartGameClicked();
  void OnSettingsClicked();
  void OnShopClicked();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("currentLevelLabel", paths_.currentLevelLabel);
    v("locationLevelsBar", paths_.locationLevelsBar);
    v("lobbyTutorialsHandler", paths_.lobbyTutorialsHandler);
    v("coinDisplay", paths_.coinDisplay);
    v("startGameButton", paths_.startGameButton);
    v("settingsButton", paths_.settingsButton);
    v("shopButton", paths_.shopButton);
  }

 private:
  struct Paths {
    std::string currentLevelLabel, locationLevelsBar, lobbyTutorialsHandler, coinDisplay;
    std::string startGameButton, settingsButton, shopButton;
  };
  template <class T>
  static void ShowIfThere(const engine::scene::Ref<T>& component, bool show) {
    if (T* c = component.Get()) c->gameObject().SetActive(show);
  }

  Paths paths_;
  screens::LobbyWindowConfig config_;
  bool configGiven_ = false;
  engine::ui::ClickEvent::ListenerId startListener_ = engine::ui::ClickEvent::kNoListener;
  engine::ui::ClickEvent::ListenerId settingsListener_ = engine::ui::ClickEvent::kNoListener;
  engine::ui::ClickEvent::ListenerId shopListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens
