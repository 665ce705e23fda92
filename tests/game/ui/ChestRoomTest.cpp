// The chest room as the game builds it from its template: dealing (a skin in one chest when there is
// one, distinct coin amounts elsewhere), opening with keys, the get-keys ad, the close button's
// delayed fade, leaving once, and a coin table too short for the chests (refused by validation, and
// inert chests at run time). Also the reward window's pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "app/ContentValidator.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/data/SaveDataFunctions.h"
#include "game/ui/GamePause.h"
#include "game/ui/screens/chest/ChestRoomWindow.h"
#include "game/ui/screens/chest/RewardReceivedWindow.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using game::data::RewardType;
using game::ui::screens::ChestRoomWindow;
using game::ui::screens::UIChestElement;

// Each test has its own folder, configuration and save manager, and the rooms are built from the
// shipped template.
class ChestRoomTest : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    std::random_device rd;
    // The random suffix keeps test processes that run side by side out of each other's folder. The
    // path is set before the save manager is created.
    folder_ = std::filesystem::temp_directory_path() / ("hewn_chest_test_" + std::to_string(rd()));
    engine::platform::Application::SetPersistentDataPath(folder_);
    engine::content::ContentErrors problems;
    store->LoadRecord("config/GameConfig.json", config, problems);
    ASSERT_TRUE(problems.empty());
    // Fixed here so that the tests do not depend on the shipped number; a watched ad is expected
    // to give exactly these 3 keys.
    config.m_numKeysForChestRoom = 3;
    save.SetReferences({&config, nullptr});
    save.Create();
    // A fixed seed makes each deal repeatable from run to run.
    engine::core::Random::InitState(1234);
  }
  void TearDown() override {
    HudFixture::TearDown();
    // With an error code, a folder that cannot be removed does not throw out of the tear-down.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The room with `keys` saved keys, dealt from `coinValues`.
  ChestRoomWindow* OpenRoom(int keys, std::vector<int> coinValues) {
    // Amounts and keys are set before the room is made, because the room deals when it is enabled.
    config.m_chestRewardCoinValues = std::move(coinValues);
    save.Data().m_keys = keys;
    std::string error;
    auto source = store->LoadTemplate("ChestRoomWindow", error);
    EXPECT_TRUE(source) << error;
    game::ui::UIElement* element = ui->AddUIElement(game::ui::UIPrefab::FromTemplate(source),
                                                    game::ui::UILifeTime::Permanent, false, game::ui::UILayer::Default);
    auto* room = dynamic_cast<ChestRoomWindow*>(element);
    // An ASSERT cannot be used in a function that returns a value, so a failed cast is reported
    // and null returned; callers assert on the result.
    EXPECT_NE(room, nullptr);
    if (!room) return nullptr;
    room->SetGameData(&config, &save);
    room->gameObject().SetActive(false);  // deal again with the test's tuning
    room->gameObject().SetActive(true);
    RunFor(0.05);
    return room;
  }
  // Reads the file through a separate manager, so a change that stayed in memory does not pass for
  // a saved one.
  game::data::SaveData SavedFile() const {
    game::data::SaveDataManager reader;
    reader.SetReferences({&config, nullptr});
    reader.Create();
    reader.Load();
    return reader.Data();
  }
  // Counts the key icons that are switched on; empty slots in the list are skipped.
  static int ShownKeys(const ChestRoomWindow& room) {
    return static_cast<int>(std::count_if(room.m_keys.begin(), room.m_keys.end(),
                                          [](const auto& key) { return key && key->activeSelf(); }));
  }

  std::filesystem::path folder_;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
};

TEST_F(ChestRoomTest, DealsDistinctCoinAmountsAndOpensOneChestPerKey) {
  // Ten amounts for nine chests, so one is left over. A set drops repeats, so nine entries in it
  // mean nine different amounts.
  ChestRoomWindow* room = OpenRoom(3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->m_chestElements.size(), 9u);
  std::set<int> amounts;
  for (const auto& chest : room->m_chestElements) {
    ASSERT_TRUE(chest->Reward());
    EXPECT_EQ(chest->Reward()->type, RewardType::Coins) << "no skin system: no skin to win";
    amounts.insert(chest->Reward()->currencyAmount);
    EXPECT_FALSE(chest->Opened());
  }
  EXPECT_EQ(amounts.size(), 9u) << "no amount is dealt twice";
  // With no skin to win, the all-unlocked notice stands in place of the top prize.
  EXPECT_TRUE(room->m_objAllSkinsUnlocked->activeSelf());
  EXPECT_FALSE(room->m_objTopPrice->activeSelf());
  EXPECT_EQ(ShownKeys(*room), 3);

  UIChestElement& first = *room->m_chestElements[4];
  const int64_t coinsBefore = save.Data().m_coins;
  // Chest 4 goes first, so that the list of opened chests can later be told apart from a list in
  // index order.
  first.OnClicked();
  first.OnClicked();  // the same chest twice in one frame pays once
  EXPECT_TRUE(first.Opened());
  EXPECT_EQ(save.Data().m_keys, 2);
  EXPECT_EQ(save.Data().m_coins, coinsBefore + first.Reward()->currencyAmount);
  EXPECT_EQ(SavedFile().m_keys, 2) << "each opening is saved";

  // Two keys are left: chest 0 takes the count from 2 to 1, chest 1 from 1 to 0, and chest 2 finds
  // none.
  room->m_chestElements[0]->OnClicked();
  room->m_chestElements[1]->OnClicked();
  room->m_chestElements[2]->OnClicked();  // no key left
  EXPECT_FALSE(room->m_chestElements[2]->Opened());
  // The indices are kept in the order of opening.
  EXPECT_EQ(room->OpenedChestIndices(), (std::vector<int32_t>{4, 0, 1}));
  EXPECT_EQ(save.Data().m_keys, 0);
  // The key icons and the get-keys button are checked after a few frames, when the room has had
  // time to follow the new count.
  RunFor(0.05);
  EXPECT_EQ(ShownKeys(*room), 0);
  EXPECT_TRUE(room->m_rvButtonGetKeys->gameObject().activeSelf());
}

TEST_F(ChestRoomTest, TheCloseButtonFadesInAfterThePauseAndOnlyThenTakesTaps) {
  ChestRoomWindow* room = OpenRoom(0, {10, 20, 30, 40, 50, 60, 70, 80, 90});
  ASSERT_NE(room, nullptr);
  engine::ui::Button* close = room->m_buttonClose.Get();
  // OpenRoom has already run 0.05 s, so this check falls at 4.95 s, still within the wait. The
  // next ones fall at 5.55 s, in the middle of the fade, and at 6.15 s, after it.
  RunFor(4.9);
  EXPECT_FALSE(close->interactable);
  EXPECT_FLOAT_EQ(room->m_buttonCloseGraphics[0]->color.a, 0.0f);
  RunFor(0.6);
  EXPECT_TRUE(room->CloseTimerIsLerping());
  EXPECT_GT(room->m_buttonCloseGraphics[0]->color.a, 0.0f);
  EXPECT_LT(room->m_buttonCloseGraphics[0]->color.a, 1.0f);
  // A button that is partly visible must still refuse taps.
  EXPECT_FALSE(close->interactable);
  RunFor(0.6);
  EXPECT_TRUE(close->interactable);
}

TEST_F(ChestRoomTest, TheGetKeysAdRefillsAndSavesOnlyWhenWatched) {
  struct Case {
    const char* name;
    bool watched;
    int64_t keys;
  };
  for (const Case& c : {Case{"cancelled", false, 0}, Case{"watched", true, 3}}) {
    SCOPED_TRACE(c.name);
    ChestRoomWindow* room = OpenRoom(0, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    ASSERT_NE(room, nullptr);
    // Longer than the wait and the fade together, so the close button is ready before the ad ends.
    RunFor(6.5);
    ASSERT_TRUE(room->m_buttonClose->interactable);
    // The ad's end is reported by hand, so no ad service is needed.
    room->OnRVClosed(c.watched);
    EXPECT_EQ(save.Data().m_keys, c.keys);
    EXPECT_EQ(SavedFile().m_keys, c.keys) << "the keys reach the file at once";
    EXPECT_EQ(room->m_buttonClose->interactable, !c.watched) << "new keys hide the close button again";
    // Called directly because in the watched case the button is not interactable at this point. It
    // ends this room before the next case opens its own.
    room->OnClickedClose();
    RunFor(0.05);
  }
}

TEST_F(ChestRoomTest, ARefusedAdLeavesTheRoomAsItWas) {
  ChestRoomWindow* room = OpenRoom(0, {10, 20, 30, 40, 50, 60, 70, 80, 90});
  ASSERT_NE(room, nullptr);
  // No ad manager runs here: a tap on the get-keys button is refused and ends as not watched.
  room->m_rvButtonGetKeys->SetInteractable(true);
  room->m_rvButtonGetKeys->gameObject().GetComponent<engine::ui::Button>()->Click();
  RunFor(0.05);
  EXPECT_EQ(save.Data().m_keys, 0);
  // The button stays, so the player can ask again.
  EXPECT_TRUE(room->m_rvButtonGetKeys->gameObject().activeSelf());
}

TEST_F(ChestRoomTest, LeavingTwiceRemovesTheRoomOnce) {
  ChestRoomWindow* room = OpenRoom(2, {10, 20, 30, 40, 50, 60, 70, 80, 90});
  ASSERT_NE(room, nullptr);
  // The reference turns empty when the room is destroyed. The plain pointer may be used only up to
  // the run below.
  engine::scene::Ref<ChestRoomWindow> ref(room);
  // The back key starts the leaving, but the object lives until the world runs on, so the two
  // calls after it reach a room that is already on its way out.
  EXPECT_TRUE(room->HandleBack());
  room->OnClickedClose();
  room->m_chestElements[0]->OnClicked();  // a tap after leaving opens nothing
  EXPECT_EQ(save.Data().m_keys, 2) << "leaving keeps the keys";
  RunFor(0.05);
  EXPECT_FALSE(ref) << "the room is gone";
}

TEST_F(ChestRoomTest, ATooShortCoinTableLeavesChestsInertAndValidationRefusesIt) {
  // Two amounts cannot fill nine chests. The room then deals nothing at all, instead of filling
  // the first two and leaving seven empty.
  ChestRoomWindow* room = OpenRoom(3, {10, 20});
  ASSERT_NE(room, nullptr);
  for (const auto& chest : room->m_chestElements) {
    EXPECT_FALSE(chest->HasReward());
    EXPECT_FALSE(chest->m_button->interactable);
    // Calls the handler directly, past the disabled button, so the chest itself has to refuse.
    chest->OnClicked();
  }
  EXPECT_EQ(save.Data().m_keys, 3);
  EXPECT_TRUE(room->OpenedChestIndices().empty());

  const std::filesystem::path copy = folder_ / "content";
  // The table is changed in a copy, so the shipped content stays as it is.
  std::filesystem::copy(std::string(HEWN_SOURCE_DIR) + "/content", copy, std::filesystem::copy_options::recursive);
  // Counts only the problems reported for the coin table, and reads the copy anew at each call, so
  // the same check serves before and after the edit.
  auto problemsAbout = [&] {
    int found = 0;
    for (const auto& e : app::CollectContentProblems(copy.string())) {
      if (e.path == "/m_chestRewardCoinValues") ++found;
    }
    return found;
  };
  EXPECT_EQ(problemsAbout(), 0) << "the shipped table covers the shipped room";
  nlohmann::json game;
  std::ifstream(copy / "config/GameConfig.json") >> game;
  game["m_chestRewardCoinValues"] = {10, 20};
  // The temporary stream closes at the end of the statement, so the shortened table is on disk
  // before the validator reads it. The reading stream above is closed in the same way before this
  // one opens.
  std::ofstream(copy / "config/GameConfig.json") << game.dump();
  EXPECT_EQ(problemsAbout(), 1);
}

TEST_F(ChestRoomTest, TheRewardWindowHoldsTheGameForItsTimeOnRealTime) {
  std::string error;
  // The prefab set is emptied first and then given only the reward window.
  ui->SetPrefabs(game::ui::UIPrefabs{});
  auto source = store->LoadTemplate("RewardReceivedWindow", error);
  ASSERT_TRUE(source) << error;
  game::ui::UIPrefabs prefabs;
  prefabs.RewardReceivedWindow = game::ui::UIPrefab::FromTemplate(source);
  ui->SetPrefabs(prefabs);
  game::data::Reward reward;
  // Only the amount is set; the type keeps its default, and the window shows it as a plain +150.
  reward.currencyAmount = 150;
  auto* window = dynamic_cast<game::ui::screens::RewardReceivedWindow*>(ui->OpenRewardReceivedWindow(reward));
  ASSERT_NE(window, nullptr);
  engine::scene::Ref<game::ui::screens::RewardReceivedWindow> ref(window);
  EXPECT_EQ(window->Layer, game::ui::UILayer::RewardReceived);
  // The pause is held in the window's own name.
  EXPECT_TRUE(game::ui::GamePause::IsHeldBy(window));
  RunFor(0.05);
  auto* amount = window->transform().Find("Panel/Amount")->gameObject().GetComponent<engine::ui::Text>();
  EXPECT_EQ(amount->text, "+150");
  // The first check falls at 0.95 s and the second at 1.15 s, so the window must close between the
  // two. That time has to run on while the game is held, or the window would never go.
  RunFor(0.9);
  EXPECT_TRUE(ref);
  RunFor(0.2);
  EXPECT_FALSE(ref);
  // Nobody at all holds the pause any more, not just this window.
  EXPECT_EQ(game::ui::GamePause::HolderCount(), 0) << "game time runs again";
}

}  // namespace
