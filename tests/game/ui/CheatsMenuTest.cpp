// The development cheats menu on the running game: tap counting on its hidden target, the menu tree
// from the cheats' paths, "<<" back to the top, and each cheat doing what it says (coins, the level
// won or jumped to, everything unlocked and in the save file).
#include <gtest/gtest.h>

#ifdef HEWN_DEV_BUILD
#include "game/cheats/CheatsMenuController.h"
#include "game/cheats/LevelCheatPanel.h"
#include "game/cheats/RegisterCheatComponents.h"
#include "tests/game/ui/hud/HudGameSupport.h"

namespace {

using game::cheats::CheatsMenuController;

// Every test starts and ends with the controller's static state reset, so no test sees the menu or
// the tap count of the one before.
class CheatsMenuTest : public hud_test::HudGameFixture {
 protected:
  void SetUp() override {
    CheatsMenuController::ResetForTests();
    HudGameFixture::SetUp();
    // The tools hang under the UI root. Instance() is read only after this call, and a null result
    // stops the set-up here, because each helper below uses menu without checking it.
    game::cheats::CreateCheatTools(driver.world(), nullptr, &ui->gameObject());
    menu = CheatsMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    RunFor(0.05);
  }
  void TearDown() override {
    HudGameFixture::TearDown();
    CheatsMenuController::ResetForTests();
  }
  // Raises the target's event directly instead of going through the pointer. All the taps land in
  // the same frame, and the short run afterwards lets the menu react.
  void TapActivator(int times) {
    for (int i = 0; i < times; ++i) menu->cheatActivator->Raise();
    RunFor(0.02);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& item : menu->CurrentItems()) names.push_back(item.Name);
    return names;
  }
  // Clicks the shown button of that name.
  void Press(const std::string& name) {
    // The map also holds buttons of other menu pages that are hidden at the moment, so finding a
    // name is not enough: the button must be active in the hierarchy too.
    auto found = menu->Buttons().find(name);
    ASSERT_TRUE(found != menu->Buttons().end() && found->second) << name;
    ASSERT_TRUE(found->second->activeInHierarchy()) << name;
    ASSERT_TRUE(found->second->GetComponent<engine::ui::Button>()->Click()) << name;
    RunFor(0.02);
  }
  void Open() {
    TapActivator(CheatsMenuController::OpenCount);
    ASSERT_TRUE(menu->IsEnabled());
  }
  // The true argument includes inactive objects, so the panel is still found after its hide button
  // has switched it off.
  game::cheats::LevelCheatPanel* Panel() const {
    return ui->gameObject().GetComponentInChildren<game::cheats::LevelCheatPanel>(true);
  }

  CheatsMenuController* menu = nullptr;
};

TEST_F(CheatsMenuTest, ItOpensOnTheCountedTapAndTheNextTapClosesItAndClearsItsButtons) {
  // One tap short of the count must leave the menu closed and with no buttons made.
  TapActivator(CheatsMenuController::OpenCount - 1);
  EXPECT_FALSE(menu->IsEnabled());
  EXPECT_TRUE(menu->Buttons().empty());
  // The last tap through the pointer, on the hidden target itself.
  Tap(menu->cheatActivator->gameObject());
  ASSERT_TRUE(menu->IsEnabled());
  EXPECT_EQ(menu->Buttons().size(), 1u);
  Press("Menu");
  // Menu stays in the map although its page is no longer shown, which gives 1 + 3 + 1 = 5.
  EXPECT_EQ(menu->Buttons().size(), 5u) << "Menu, its three entries and <<";
  TapActivator(1);
  EXPECT_FALSE(menu->IsEnabled());
  EXPECT_EQ(menu->CurrentCount(), 0);
  EXPECT_TRUE(menu->Buttons().empty());
  // The map empties at once, but the button objects leave the container only when the world runs
  // on, so the child count is checked after this.
  RunFor(0.02);
  EXPECT_EQ(menu->itemsContainer->transform().childCount(), 0u);
}

TEST_F(CheatsMenuTest, TheTreeFollowsThePathsAndBackAlwaysReturnsToTheTop) {
  Open();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Menu"}));
  Press("Menu");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Debug", "Test", "Game"}));
  Press("Game");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Add1000Coins", "RestartLevel", "ForceLevelWin", "ShowLevelCheatPanel",
                                               "UnlockAll"}));
  // Leaving a page hides its buttons and keeps them in the map.
  EXPECT_FALSE(menu->Buttons().at("Menu")->activeSelf());
  Press("<<");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Menu"})) << "the top, not one level up";
  EXPECT_FALSE(menu->Buttons().at("<<")->activeSelf());
  Press("Menu");
  Press("Debug");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Max Debugger"}));
}

TEST_F(CheatsMenuTest, EachGameCheatDoesWhatItSays) {
  Open();
  Press("Menu");
  Press("Game");

  // Read before the press, so the check holds for whatever amount the save starts with.
  const int64_t coins = save.GetCoins();
  Press("Add1000Coins");
  EXPECT_EQ(save.GetCoins(), coins + 1000);

  Press("ShowLevelCheatPanel");
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->gameObject().activeInHierarchy());
  ASSERT_EQ(static_cast<int>(Panel()->LevelButtons().size()), manager->levelLoader()->LevelsCount());
  // The level buttons count from zero: button 3 stores a level count of 3.
  ASSERT_TRUE(Panel()->LevelButtons()[3]->Click());
  EXPECT_EQ(save.Data().m_levelCount, 3);
  // Gives the chosen level time to load; Level() is then looked up afresh, not kept from before
  // the jump.
  RunFor(1.0);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(save.Data().LevelIndex(manager->levelLoader()->LevelsCount()), 3);
  ASSERT_TRUE(Panel()->hideButton->Click());
  EXPECT_FALSE(Panel()->gameObject().activeInHierarchy());

  // The menu is still open on the Game page after the jump, so no way back through the tree is
  // needed.
  Press("ForceLevelWin");
  EXPECT_EQ(Level()->State(), game::flow::LevelState::Win);

  Press("UnlockAll");
  // A second manager that loads from the file shows what was really written, not what the first
  // one holds in memory.
  game::data::SaveDataManager reread;
  reread.SetReferences({&config, nullptr});
  reread.Create();
  reread.Load();
  EXPECT_EQ(reread.Data().m_levelCount, 1000) << "unlocking everything is in the save file at once";
  EXPECT_EQ(save.Data().m_levelCount, 1000);
}

TEST_F(CheatsMenuTest, LevelCheatsWithoutALevelDoNothing) {
  // The level is gone only after the world has run on, so the null check follows the run.
  driver.world().Destroy(&Level()->gameObject());
  RunFor(0.05);
  ASSERT_EQ(Level(), nullptr);
  Open();
  Press("Menu");
  Press("Game");
  Press("ForceLevelWin");
  // The cheat ran with no level to win and the menu carried on as before.
  EXPECT_TRUE(menu->IsEnabled());
}

}  // namespace
#endif
