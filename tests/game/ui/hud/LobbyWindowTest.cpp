// The lobby as the game opens it with a level: its parts by the completed-level thresholds, the level
// label and location strip, the buttons hidden and shown around the weapon selection, the hints by
// the weapon, and its buttons answered through the pointer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ui/UIScreenSeams.h"
#include "tests/game/ui/hud/HudGameSupport.h"

namespace {

using game::ui::screens::LobbyWindow;
using game::ui::screens::LobbyWindowConfig;
using hud_test::GameObject;

class LobbyWindowTest : public hud_test::HudGameFixture {
 protected:
  // Closes and opens the lobby again, as the UI manager does with the next level.
  void Reopen() {
    ui->DeactivateUIElement(Lobby());
    ui->ActivateUniqueUIElement(ui->prefabs().LobbyWindow, game::ui::UILifeTime::Permanent, false,
                                game::ui::UILayer::Default);
    RunFor(0.05);
  }
  static bool Shown(const engine::scene::Component* part) { return part && part->gameObject().activeInHierarchy(); }
  GameObject* Hint(const char* path) const {
    engine::scene::Transform* found = Lobby()->transform().Find(std::string("Hints/") + path);
    return found ? &found->gameObject() : nullptr;
  }
};

// A window the test opens in place of one the game does not have yet.
class StandInPopup : public game::ui::UIWindow, public game::ui::IShopWindow {
 public:
  void Enable() override { ++enables; }
  int enables = 0;
};

TEST_F(LobbyWindowTest, ItsPartsShowFromTheirLevelCountsAndItsLabelAndStripFollowTheSave) {
  LobbyWindow* lobby = Lobby();
  LobbyWindowConfig thresholds;
  thresholds.levelShowCoinDisplay = 1;
  thresholds.levelShowSettingsButton = 2;
  thresholds.levelShowShopButton = 3;
  lobby->SetLobbyWindowConfig(thresholds);
  struct Case {
    int levelCount;
    bool coins, settings, shop;
    const char* label;
    int currentSlot;
  };
  const Case cases[] = {
      {0, false, false, false, "LEVEL 1", 0},
      {1, true, false, false, "LEVEL 2", 1},
      {2, true, true, false, "LEVEL 3", 2},
      {7, true, true, true, "LEVEL 8", 2},
      // The list of twelve starts again; the label keeps counting.
      {13, true, true, true, "LEVEL 14", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("completed levels " + std::to_string(c.levelCount));
    save.Data().m_levelCount = c.levelCount;
    Reopen();
    EXPECT_EQ(Shown(lobby->coinDisplay.Get()), c.coins);
    EXPECT_EQ(Shown(lobby->settingsButton.Get()), c.settings);
    EXPECT_EQ(Shown(lobby->shopButton.Get()), c.shop);
    EXPECT_TRUE(Shown(lobby->startGameButton.Get()));
    EXPECT_TRUE(Shown(lobby->locationLevelsBar.Get()));
    EXPECT_EQ(lobby->currentLevelLabel->label->text, c.label);
    const auto& slots = lobby->locationLevelsBar->levelIcons;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
      EXPECT_EQ(slots[static_cast<size_t>(i)]->activeSelf(), i <= c.currentSlot) << "slot " << i;
    }
    EXPECT_EQ(slots[static_cast<size_t>(c.currentSlot)]->GetComponent<engine::ui::Image>()->color,
              lobby->locationLevelsBar->currentLevelColor);
  }
  // Level 8 of the list (index 7) is the third of its group of five, after the bonus level 7 (index 6).
  save.Data().m_levelCount = 7;
  Reopen();
  const auto& marks = lobby->locationLevelsBar->locationIcons;
  EXPECT_TRUE(marks[1]->gameObject().activeSelf());
  EXPECT_EQ(marks[1]->sprite, config.m_levelIcons[0]);
  EXPECT_FALSE(marks[2]->gameObject().activeSelf());
}

TEST_F(LobbyWindowTest, TheCoinCounterShowsTheDisplayedBalanceWithGroupSeparators) {
  coins->ResetCurrencyValue(1234567);
  RunFor(0.05);
  EXPECT_EQ(Lobby()->coinDisplay->m_textCoins->text, "1,234,567");
  EXPECT_EQ(coins->m_flyerSpawnerData.endTransform.Get(), Lobby()->coinDisplay->m_flyerEndPoint.Get())
      << "coins added in the lobby fly to its counter";
}

TEST_F(LobbyWindowTest, TheWeaponSelectionHidesTheButtonsAndItsClosingShowsTheShopWhateverTheThreshold) {
  LobbyWindow* lobby = Lobby();
  LobbyWindowConfig thresholds;
  thresholds.levelShowShopButton = 3;
  lobby->SetLobbyWindowConfig(thresholds);
  save.Data().m_levelCount = 2;
  Reopen();
  EXPECT_FALSE(Shown(lobby->shopButton.Get()));
  ui->DrawSwordWindowOpen();
  EXPECT_FALSE(Shown(lobby->lobbyTutorialsHandler.Get()));
  EXPECT_FALSE(Shown(lobby->shopButton.Get()));
  ui->DrawSwordWindowClose();
  EXPECT_TRUE(Shown(lobby->lobbyTutorialsHandler.Get()));
  EXPECT_TRUE(Shown(lobby->shopButton.Get()));
}

TEST_F(LobbyWindowTest, TheHintsFollowTheWeapon) {
  struct Case {
    game::data::WeaponType weapon;
    bool startHints;
  };
  for (const Case& c : {Case{game::data::WeaponType::ThrowingKnife, false}, Case{game::data::WeaponType::Sword, true},
                        Case{game::data::WeaponType::Laser, true}}) {
    SCOPED_TRACE(static_cast<int>(c.weapon));
    save.Data().m_equippedWeaponType = c.weapon;
    ui->UpdateToWeaponSelection();
    EXPECT_EQ(Hint("Finger")->activeSelf(), c.startHints);
    EXPECT_EQ(Hint("StartHint")->activeSelf(), c.startHints);
    EXPECT_EQ(Hint("KnifeHint")->activeSelf(), !c.startHints);
    EXPECT_EQ(Hint("Finger")->GetComponent<game::ui::screens::AnimationTutorialOnTimer>()->IsVisible(), c.startHints);
  }
  // A new level is played with the sword: its first frame brings the start hints back.
  save.Data().m_equippedWeaponType = game::data::WeaponType::ThrowingKnife;
  ui->UpdateToWeaponSelection();
  manager->RestartLevel();
  RunFor(0.5);
  EXPECT_TRUE(Hint("Finger")->activeSelf());
  EXPECT_FALSE(Hint("KnifeHint")->activeSelf());
}

TEST_F(LobbyWindowTest, TheStartButtonStartsTheLevelAndTheHudTakesOver) {
  EXPECT_EQ(Level()->State(), game::flow::LevelState::WaitingToStart);
  StartByButton();
  EXPECT_FALSE(Open(Lobby()));
  ASSERT_TRUE(Open(Hud()));
  EXPECT_EQ(Hud()->currentLevelLabel->label->text, "LEVEL 1");
  // The button stays quiet while the lobby is closed.
  const int handlers = static_cast<int>(Lobby()->startGameButton->onClick.listenerCount());
  EXPECT_EQ(handlers, 0);
}

TEST_F(LobbyWindowTest, SettingsAndShopOpenTheirWindowsAsPopupsWhenTheGameHasThem) {
  LobbyWindow* lobby = Lobby();
  lobby->SetLobbyWindowConfig({});  // both buttons from the first level on
  // The shipped shop, made in advance at start-up, gives way to the test's own.
  game::ui::UIPrefabs withoutShop = ui->prefabs();
  withoutShop.ShopWindow = game::ui::UIPrefab::Missing("ShopWindow");
  ui->SetPrefabs(withoutShop);
  if (game::ui::UIElement* preloaded = ui->GetUIElement("ShopWindow")) ui->RemoveUIElement(preloaded);
  Reopen();
  // Without those windows a tap only says so.
  {
    engine::core::LogCapture log;
    Tap(lobby->settingsButton->gameObject());
    Tap(lobby->shopButton->gameObject());
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "LobbyWindow: Settings: there is no settings window yet"));
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "LobbyWindow: Shop: there is no shop window yet"));
    EXPECT_EQ(ui->PopupWindowCount(), 0);
  }
  game::ui::UIPrefabs prefabs = ui->prefabs();
  StandInPopup* shop = nullptr;
  auto standIn = [&](const char* name, StandInPopup** made) {
    return game::ui::UIPrefab::FromFactory(name, [made](engine::scene::World& world, GameObject* parent) {
      GameObject* object = world.CreateGameObject("StandIn", parent);
      auto* rect = object->AddComponent<engine::ui::RectTransform>();
      rect->anchorMin = {0.0f, 0.0f};
      rect->anchorMax = {1.0f, 1.0f};
      rect->sizeDelta = {0.0f, 0.0f};
      auto* window = object->AddComponent<StandInPopup>();
      if (made) *made = window;
      return object;
    });
  };
  prefabs.SettingsWindow = standIn("SettingsWindow", nullptr);
  prefabs.ShopWindow = standIn("ShopWindow", &shop);
  ui->SetPrefabs(prefabs);

  lobby->OnShopClicked();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->enables, 1);
  EXPECT_EQ(shop->Layer, game::ui::UILayer::PopupWindow);
  EXPECT_TRUE(shop->IsUnique);
  EXPECT_EQ(ui->PopupWindowCount(), 1);
  ui->DeactivateUIElement(shop);
  RunFor(0.05);
  lobby->OnSettingsClicked();
  game::ui::UIElement* settings = ui->GetUIElement("SettingsWindow");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Layer, game::ui::UILayer::PopupWindow);
  EXPECT_EQ(ui->PopupWindowCount(), 1);
}

}  // namespace
