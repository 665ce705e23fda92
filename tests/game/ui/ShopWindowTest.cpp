// The shop as the game builds it from its template over a small catalogue: buying and equipping by
// tapping elements, the random draw (its highlight steps and timing, one candidate, the price table,
// input locked while it runs, the balance checked again when it pays) and the rewarded coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/screens/shop/ShopWindow.h"
#include "tests/game/skins/SkinTestSupport.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using game::skins::SkinFlags;
using game::ui::screens::ShopWindow;
using skin_test::Skin;

// Fixture with seven skins, 1000 coins and one owned skin in each category, and the shop already
// open. The skin system has a global instance, so it is reset before and after each test.
class ShopWindowTest : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    game::skins::SkinSystem::ResetForTests();
    std::random_device rd;
    // A random number in the name gives each test its own folder, so no saved file of another test
    // is read.
    folder_ = std::filesystem::temp_directory_path() / ("hewn_shop_test_" + std::to_string(rd()));
    engine::platform::Application::SetPersistentDataPath(folder_);
    // The position in this list is the skin index used all through the tests, and the first
    // argument is the category. Category 1 holds indices 1 to 5, category 0 holds 0 and 6. Of
    // these, 2, 3 and 4 can be drawn at the start, while 5 is tied to an ad.
    catalogue.androidSkinsData = {Skin(0, "Trail0"),
                                  Skin(1, "Sword0"),
                                  Skin(1, "Bought", SkinFlags::BuyWithCoins, 400),
                                  Skin(1, "RandomA"),
                                  Skin(1, "RandomB"),
                                  Skin(1, "Advert", SkinFlags::WatchRV, 0, 0, 2),
                                  Skin(0, "Trail1")};
    catalogue.Init();
    engine::scene::GameObject* holder = driver.world().CreateGameObject("Skins");
    skins = holder->AddComponent<game::skins::SkinSystem>();
    // One row per category, and the number of skins already owned there picks the entry. With one
    // sword owned the price is entry 1 of the second row, 150; with one trail owned it is 60.
    skins->m_unlockRandomCostsPerCategory = {{{50, 60, 70}}, {{100, 150, 300, 400}}};
    // The save data and the skin system refer to each other, so the save gets its pointer to the
    // system before either of them is created.
    save.SetReferences({&config, skins});
    skins->Create(&save, &save, &catalogue, nullptr, nullptr);
    save.Create();
    // The starting state is written after Create, so the tests begin with these values and not
    // with those of a new save.
    save.Data().m_unlockedGenericSkins = {0, 1};
    save.Data().m_equippedSwordSkinIndex = 1;
    save.Data().m_coins = 1000;
    // A fixed seed makes each draw repeatable. The tests still accept any permitted winner, so
    // they do not depend on the sequence.
    engine::core::Random::InitState(77);

    std::string error;
    auto source = store->LoadTemplate("ShopWindow", error);
    ASSERT_TRUE(source) << error;
    shop = dynamic_cast<ShopWindow*>(ui->ActivateUniqueUIElement(game::ui::UIPrefab::FromTemplate(source),
                                                                 game::ui::UILifeTime::Permanent, false,
                                                                 game::ui::UILayer::PopupWindow));
    ASSERT_NE(shop, nullptr);
    // The haptic call is replaced by a counter, which lets the tests count the steps of a draw.
    shop->SetVibrate([this](sdk::haptics::HapticType) { ++vibrations; });
    shop->Enable();
    RunFor(0.05);
  }
  void TearDown() override {
    HudFixture::TearDown();
    game::skins::SkinSystem::ResetForTests();
    std::error_code ec;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder_, ec);
  }
  // Reads the save through a second manager, so the result shows what reached the disk and not
  // what the first manager holds in memory.
  game::data::SaveData SavedFile() {
    game::data::SaveDataManager reader;
    reader.SetReferences({&config, skins});
    reader.Create();
    reader.Load();
    return reader.Data();
  }
  // Elements are stored by skin index over both categories, including those hidden by the current
  // tab.
  game::ui::screens::UISkinElement& Element(int skin) { return *shop->Elements()[static_cast<size_t>(skin)]; }
  // Runs the draw to its end, one frame at a time, and gives the skins the highlight rested on, one
  // entry per stop.
  std::vector<int> WatchDraw() {
    // The first stop is the skin already highlighted when the draw begins, so this must be called
    // straight after the start.
    std::vector<int> stops{shop->HighlightedSkin()};
    while (shop->UnlockRunning()) {
      RunFor(1.0 / 60.0);
      // A negative index means no highlight and is skipped. Frames on the same skin count as one
      // stop, so a step that stayed where it was would make the list shorter.
      if (shop->HighlightedSkin() >= 0 && shop->HighlightedSkin() != stops.back()) stops.push_back(shop->HighlightedSkin());
    }
    return stops;
  }

  std::filesystem::path folder_;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
  game::skins::SkinsDataConfig catalogue;
  game::skins::SkinSystem* skins = nullptr;
  ShopWindow* shop = nullptr;
  int vibrations = 0;
};

TEST_F(ShopWindowTest, ShowsTheStartTabWithOneElementPerSkin) {
  ASSERT_EQ(shop->Elements().size(), catalogue.androidSkinsData.size());
  EXPECT_EQ(shop->GetCurrentCategory(), 1);
  for (int skin = 0; skin < 7; ++skin) {
    // Both tabs have their elements built from the start, and the category decides which are
    // active: 1 to 5 here, not 0 and 6.
    EXPECT_EQ(Element(skin).gameObject().activeSelf(), catalogue.SkinsData()[static_cast<size_t>(skin)].m_category == 1)
        << skin;
  }
  EXPECT_TRUE(Element(1).Unlocked());
  EXPECT_TRUE(Element(1).Equipped());
  EXPECT_FALSE(Element(2).Unlocked());
  EXPECT_TRUE(Element(5).RVactive());
  EXPECT_EQ(shop->m_textUnlockRandomCost->text, "150") << "one sword owned: the second price";
  EXPECT_EQ(shop->m_textRVGetCoinsAmount->text, "+200");
  EXPECT_TRUE(game::skins::SkinSystem::Instance()->IsSkinUIActive);
}

TEST_F(ShopWindowTest, TappingBuysWhatTheBalanceCoversAndEquipsOwnedSkins) {
  // One coin short of the price of 400, the nearest balance that must be refused.
  save.Data().m_coins = 399;
  Element(2).m_button->Click();
  EXPECT_FALSE(skins->HasUnlockedSkin(2)) << "399 coins do not buy a skin of 400";
  EXPECT_EQ(save.Data().m_coins, 399);
  EXPECT_EQ(skins->SelectedSkinIndex, 2) << "the preview shows it all the same";

  save.Data().m_coins = 450;
  Element(2).m_button->Click();
  EXPECT_TRUE(skins->HasUnlockedSkin(2));
  // 450 - 400 = 50. The same tap also equips the skin and writes the save, as the next checks
  // show.
  EXPECT_EQ(save.Data().m_coins, 50);
  EXPECT_EQ(save.GetEquippedSkin(1), 2);
  EXPECT_EQ(SavedFile().m_coins, 50);

  Element(1).m_button->Click();
  EXPECT_EQ(save.GetEquippedSkin(1), 1) << "an owned skin is equipped by a tap";
  Element(5).m_button->Click();
  EXPECT_EQ(save.GetEquippedSkin(1), 1) << "a locked ad skin is only selected";
  EXPECT_EQ(skins->SelectedSkinIndex, 5);
}

TEST_F(ShopWindowTest, TheDrawStepsAcrossTheCandidatesAndPaysOnceAtItsEnd) {
  shop->m_buttonUnlockRandom->Click();
  ASSERT_TRUE(shop->UnlockRunning());
  // Input during the draw changes nothing: a purchase, a second draw, the close button, the back key.
  Element(2).m_button->Click();
  // Called directly, so the handler's own check is tested even if the button is disabled during
  // the draw.
  shop->OnClickedUnlockRandom();
  shop->m_buttonClose->Click();
  // True means the back key was used up. The shop takes it and stays open, so it does not reach
  // anything else.
  EXPECT_TRUE(shop->HandleBack());
  EXPECT_EQ(save.Data().m_coins, 1000);
  EXPECT_FALSE(skins->HasUnlockedSkin(2));
  EXPECT_TRUE(shop->gameObject().activeInHierarchy());

  // Nine steps of 0.25 seconds and a last second make 3.25. The draw must still run at 3.2 and be
  // over at 3.3.
  RunFor(3.2);
  EXPECT_TRUE(shop->UnlockRunning()) << "9 x 0.25 s + 1 s";
  RunFor(0.1);
  ASSERT_FALSE(shop->UnlockRunning());
  const int winner = shop->DrawWinner();
  EXPECT_TRUE(winner == 2 || winner == 3 || winner == 4) << winner;
  EXPECT_TRUE(skins->HasUnlockedSkin(winner));
  EXPECT_EQ(save.GetEquippedSkin(1), winner);
  // 1000 - 150 = 850: one payment, in spite of the second request made during the draw.
  EXPECT_EQ(save.Data().m_coins, 850);
  EXPECT_EQ(vibrations, 9);
  const game::data::SaveData file = SavedFile();
  EXPECT_EQ(file.m_coins, 850);
  EXPECT_EQ(file.m_equippedSwordSkinIndex, winner);
  EXPECT_FALSE(shop->m_highlight->gameObject().activeSelf());
}

TEST_F(ShopWindowTest, TheHighlightNeverStaysOnASkinAndTheWinnerIsNotTheLastShown) {
  shop->StartUnlockRandom(true);
  const std::vector<int> stops = WatchDraw();
  // Ten stops need every step to change the skin and the winner to differ from the ninth. Any
  // repeat would be merged by WatchDraw and give fewer than ten.
  ASSERT_EQ(stops.size(), 10u) << "nine steps and the final draw, each on another skin than the one before";
  EXPECT_EQ(stops.back(), shop->DrawWinner());
}

TEST_F(ShopWindowTest, OneCandidateTakesTwoStepsAndWins) {
  // Leaves skin 4 as the one candidate: 2 and 3 are now owned, 5 belongs to an ad, and 0 and 6 are
  // of the other category.
  save.Data().m_unlockedGenericSkins = {0, 1, 2, 3};
  shop->StartUnlockRandom(true);
  EXPECT_EQ(shop->HighlightedSkin(), 4);
  // Two steps of 0.25 seconds and the last second make 1.5, so the checks at 1.45 and 1.55 lie on
  // either side of the end.
  RunFor(1.45);
  EXPECT_TRUE(shop->UnlockRunning()) << "2 x 0.25 s + 1 s";
  RunFor(0.1);
  EXPECT_FALSE(shop->UnlockRunning());
  EXPECT_TRUE(skins->HasUnlockedSkin(4));
  // The owned swords are 1, 2 and 3, so entry 3 of the price row applies: 1000 - 400 = 600.
  EXPECT_EQ(save.Data().m_coins, 600) << "four swords owned: the fourth price";
  EXPECT_EQ(vibrations, 2);
}

TEST_F(ShopWindowTest, ADrawWhoseBalanceWentMeanwhileUnlocksNothing) {
  shop->StartUnlockRandom(true);
  RunFor(1.0);
  // The start was allowed with 1000 coins. The price of 150 is taken at the end, where 100 no
  // longer covers it, so neither coins nor skin may change.
  save.Data().m_coins = 100;  // spent elsewhere during the draw
  RunFor(2.5);
  EXPECT_FALSE(shop->UnlockRunning());
  EXPECT_EQ(save.Data().m_coins, 100);
  EXPECT_FALSE(skins->HasUnlockedSkin(shop->DrawWinner()));
}

TEST_F(ShopWindowTest, TheDrawIsOfferedOnlyWhenItCanBePaid) {
  // One coin below the price of 150. The button stays visible but cannot be pressed.
  save.Data().m_coins = 149;
  RunFor(0.05);
  EXPECT_TRUE(shop->m_buttonUnlockRandom->gameObject().activeSelf());
  EXPECT_FALSE(shop->m_buttonUnlockRandom->interactable);
  // Goes past the disabled button, so the handler has to refuse by itself.
  shop->OnClickedUnlockRandom();
  EXPECT_FALSE(shop->UnlockRunning());
}

TEST_F(ShopWindowTest, RewardedCoinsArriveOnlyForAWatchedAdAndAreSaved) {
  auto* ad = shop->m_buttonRVGetCoins->gameObject().GetComponent<game::ads::GameRewardedAdButton>();
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->IsCreated()) << "wired by its create type";
  // The closing callback is called by hand in place of an ad. Its argument says whether the reward
  // was earned; false must leave the balance alone, true adds the 200 shown on the button.
  shop->OnRVGetCoinsClosed(false);
  EXPECT_EQ(save.Data().m_coins, 1000);
  shop->OnRVGetCoinsClosed(true);
  EXPECT_EQ(save.Data().m_coins, 1200);
  EXPECT_EQ(SavedFile().m_coins, 1200);
}

TEST_F(ShopWindowTest, SwitchingTabsShowsTheOtherCategory) {
  shop->OnClickedCategory(0);
  RunFor(0.05);
  EXPECT_TRUE(Element(0).gameObject().activeSelf());
  EXPECT_FALSE(Element(1).gameObject().activeSelf());
  EXPECT_EQ(shop->m_textUnlockRandomCost->text, "60");
  // There are two tabs, 0 and 1, so an index of 7 ends at 1.
  shop->OnClickedCategory(7);
  EXPECT_EQ(shop->GetCurrentCategory(), 1) << "clamped to the tabs";
}

}  // namespace
