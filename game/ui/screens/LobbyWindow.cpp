/*
 * Turns the saved progress and the config into which parts of the lobby show, and turns clicks
 * into calls on the level, the player and the UI manager. Awake finds the parts by their paths,
 * and OnEnable needs them, as it subscribes to the buttons and sets what is visible. OnDisable
 * hands back the listener ids that OnEnable took, so the two must stay paired.
 */
#include "game/ui/screens/LobbyWindow.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

void LobbyWindow::SetLobbyWindowConfig(const screens::LobbyWindowConfig& config) {
  // Nothing is repainted here: a config given while the window is open takes effect at the next
  // OnEnable.
  config_ = config;
  configGiven_ = true;
}

void LobbyWindow::Awake() {
  ui::UIWindow::Awake();
  if (!configGiven_) {
    config_ = LoadConfigRecord<screens::LobbyWindowConfig>(flow::GameManager::Data().LobbyWindowConfig, "LobbyWindow");
  }
  constexpr const char* kWho = "LobbyWindow";
  ResolveBelow(*this, currentLevelLabel, paths_.currentLevelLabel, kWho, "currentLevelLabel");
  ResolveBelow(*this, locationLevelsBar, paths_.locationLevelsBar, kWho, "locationLevelsBar");
  ResolveBelow(*this, lobbyTutorialsHandler, paths_.lobbyTutorialsHandler, kWho, "lobbyTutorialsHandler");
  ResolveBelow(*this, coinDisplay, paths_.coinDisplay, kWho, "coinDisplay");
  ResolveBelow(*this, startGameButton, paths_.startGameButton, kWho, "startGameButton");
  ResolveBelow(*this, settingsButton, paths_.settingsButton, kWho, "settingsButton");
  ResolveBelow(*this, shopButton, paths_.shopButton, kWho, "shopButton");
}

void LobbyWindow::OnEnable() {
  // Listeners are added on each enable and removed on each disable; otherwise a lobby shown twice
  // would answer one click twice.
  if (engine::ui::Button* button = settingsButton.Get()) {
    settingsListener_ = button->onClick.AddListener([this] { OnSettingsClicked(); });
  }
  if (engine::ui::Button* button = shopButton.Get()) {
    shopListener_ = button->onClick.AddListener([this] { OnShopClicked(); });
  }
  if (engine::ui::Button* button = startGameButton.Get()) {
    startListener_ = button->onClick.AddListener([this] { OnStartGameClicked(); });
  }

  // The index chooses the slot on the strip, while the count is what the config's thresholds are
  // compared with.
  const int levelIndex = SavedLevelIndex();
  const int levelCount = SavedLevelCount();
  ShowIfThere(currentLevelLabel, true);
  // With levelShowShopButton at 3, a count of 2 hides the button and a count of 3 shows it.
  ShowIfThere(shopButton, config_.IsShopButtonActive(levelCount));
  ShowIfThere(coinDisplay, config_.IsCoinDisplayActive(levelCount));
  ShowIfThere(settingsButton, config_.IsSettingsButtonActive(levelCount));
  ShowIfThere(locationLevelsBar, true);
  ShowIfThere(lobbyTutorialsHandler, true);
  if (CurrentLevelLabel* label = currentLevelLabel.Get()) label->UpdateLabelInfo();
  if (LocationLevelsBar* strip = locationLevelsBar.Get()) strip->TryUpdateLevels(levelIndex);

  // The base class is enabled last, when the parts already have their visibility and labels.
  ui::UIWindow::OnEnable();
}

void LobbyWindow::OnDisable() {
  if (engine::ui::Button* button = settingsButton.Get()) button->onClick.RemoveListener(settingsListener_);
  if (engine::ui::Button* button = shopButton.Get()) button->onClick.RemoveListener(shopListener_);
  if (engine::ui::Button* button = startGameButton.Get()) button->onClick.RemoveListener(startListener_);
  settingsListener_ = shopListener_ = startListener_ = engine::ui::ClickEvent::kNoListener;
  ui::UIWindow::OnDisable();
}

void LobbyWindow::ShowButtons() {
  // The hints are brought up to date before their object is shown, so that it comes back with the
  // hint for the present weapon.
  if (LobbyTutorialsHandler* hints = lobbyTutorialsHandler.Get()) hints->UpdateStartAndDrawCycleActivity();
  ShowIfThere(lobbyTutorialsHandler, true);
  ShowIfThere(shopButton, true);
}

void LobbyWindow::HideButtons() {
  ShowIfThere(lobbyTutorialsHandler, false);
  ShowIfThere(shopButton, false);
}

void LobbyWindow::UpdateToWeaponSelection() {
  if (LobbyTutorialsHandler* hints = lobbyTutorialsHandler.Get()) hints->UpdateThrowingKnifeTutorialActivity();
}

void LobbyWindow::OnStartGameClicked() {
  flow::LevelManager* level = flow::LevelManager::Instance();
  if (!level) {
    Log::Warning("LobbyWindow: Start: no level is loaded");
    return;
  }
  // The level is started first, and the same tap is then offered to the player as a knife throw.
  level->StartGameplay();
  flow::GameManager* manager = flow::GameManager::Instance();
  if (player::Player* player = manager ? manager->Player() : nullptr) player->TryThrowKnife();
}

void LobbyWindow::OnSettingsClicked() {
  UIManager* manager = UIManager::Instance();
  if (!manager) return;
  // Without a settings prefab the click is only logged and the lobby stays as it is.
  if (!manager->prefabs().SettingsWindow.valid()) {
    Log::Info("LobbyWindow: Settings: there is no settings window yet");
    return;
  }
  manager->ActivateUniqueUIElement(manager->prefabs().SettingsWindow, UILifeTime::Permanent, false,
                                   UILayer::PopupWindow);
}

void LobbyWindow::OnShopClicked() {
  UIManager* manager = UIManager::Instance();
  if (!manager) return;
  if (!manager->prefabs().ShopWindow.valid()) {
    Log::Info("LobbyWindow: Shop: there is no shop window yet");
    return;
  }
  UIElement* shop = manager->ActivateUniqueUIElement(manager->prefabs().ShopWindow, UILifeTime::Permanent, false,
                                                     UILayer::PopupWindow);
  // The shop is reached through its interface, so the lobby need not know the window's class. A
  // null result passes both branches without a warning.
  if (auto* seam = dynamic_cast<IShopWindow*>(shop)) {
    seam->Enable();
  } else if (shop) {
    Log::Warning("LobbyWindow: Shop: the shop window cannot be enabled (no shop component on it)");
  }
}

}  // namespace game::ui::screens
