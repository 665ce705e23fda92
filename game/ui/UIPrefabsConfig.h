#pragma once
// The window templates of the game, by content address (content/config/UIPrefabsConfig.json). A
// name that is empty or names no template leaves that window out: the UI manager logs it once and
// skips every request to open it.
#include <string>

#include "engine/content/JsonReader.h"

namespace game::ui {

struct UIPrefabsConfig {
  std::string LobbyWindow;
  std::string GameWindow;
  std::string MessageBoxWindow;
  std::string SettingsWindow;
  std::string WeaponSelectionWindow;
  std::string BonusWinWindow;
  std::string LoseWindow;
  std::string ChestRoomWindow;
  std::string WinWindow;
  std::string RewardReceivedWindow;
  std::string KeepSkinWindow;
  std::string ShopWindow;

  template <class V>
  void Reflect(V& v) {
    v("LobbyWindow", LobbyWindow);
    v("GameWindow", GameWindow);
    v("MessageBoxWindow", MessageBoxWindow);
    v("SettingsWindow", SettingsWindow);
    v("WeaponSelectionWindow", WeaponSelectionWindow);
    v("BonusWinWindow", BonusWinWindow);
    v("LoseWindow", LoseWindow);
    v("ChestRoomWindow", ChestRoomWindow);
    v("WinWindow", WinWindow);
    v("RewardReceivedWindow", RewardReceivedWindow);
    v("KeepSkinWindow", KeepSkinWindow);
    v("ShopWindow", ShopWindow);
  }
};

}  // namespace game::ui
