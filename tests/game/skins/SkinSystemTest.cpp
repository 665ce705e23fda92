// The skin rules: random unlock prices and draws, buying, ad-watch unlocks, level-progress skins, try
// skins, unlocking and equipping with their events and saves.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinSystem.h"
#include "tests/game/skins/SkinTestSupport.h"

namespace {

using game::core::EventManager;
using game::skins::SkinFlags;
using game::skins::SkinSystem;
using skin_test::Skin;

// Category numbers as stored in the catalogue; they also pick the row of the random unlock price
// table.
constexpr int kTrail = 0;
constexpr int kSword = 1;
constexpr SkinFlags kBuy = SkinFlags::BuyWithCoins;
constexpr SkinFlags kWatch = SkinFlags::WatchRV;

// 0 T0 trail (owned)  1 S1 sword  2 S2 sword buy 100  3 T3 trail buy 50  4 S4 sword watch 3
// 5 S5 sword needs 10 levels  6 S6 sword needs 15  7 T7 trail watch (count 0)  8 S8 sword, no flags
class SkinSystemTest : public ::testing::Test {
 protected:
  // The listener is added after the event manager is reset and before the system exists, so it
  // hears whatever the system posts during the test. Prices and catalogue are in place before
  // Create.
  void SetUp() override {
    EventManager::ResetForTests();
    SkinSystem::ResetForTests();
    events.Listen();
    // After category and name, the arguments are flags, coin price, required level count and
    // ad-watch count. The position in the list is the skin index that the expectations below use.
    catalogue.androidSkinsData = {Skin(kTrail, "T0"),
                                  Skin(kSword, "S1"),
                                  Skin(kSword, "S2", kBuy, 100),
                                  Skin(kTrail, "T3", kBuy, 50),
                                  Skin(kSword, "S4", kWatch, 0, 0, 3),
                                  Skin(kSword, "S5", SkinFlags::None, 0, 10),
                                  Skin(kSword, "S6", SkinFlags::None, 0, 15),
                                  Skin(kTrail, "T7", kWatch, 0, 0, 0),
                                  Skin(kSword, "S8")};
    // Try skins are listed by name and not by index. Nope is deliberately absent from the
    // catalogue, to test a name that cannot be resolved.
    tries.data = {{"S4"}, {"Nope"}, {"S6"}};
    save.unlocked = {0, 1};
    save.sword = 1;
    system = world.CreateGameObject("Skins")->AddComponent<SkinSystem>();
    // The outer index is the category, the inner one the number of skins already owned in it. The
    // starting save owns one sword, so the next random sword costs entry 1 of the second row, 200.
    system->m_unlockRandomCostsPerCategory = {{{10, 20, 30}}, {{100, 200, 400}}};
    system->Create(&save, nullptr, &catalogue, &tries, nullptr);
  }
  void TearDown() override {
    EventManager::ResetForTests();
    SkinSystem::ResetForTests();
  }

  // The world is declared after the data its components point to, so it is destroyed before them.
  // Keep the catalogue, the try list and the save above it.
  game::skins::SkinsDataConfig catalogue;
  game::skins::TrySkinsConfig tries;
  skin_test::FakeSkinSave save{&catalogue};
  skin_test::SkinEvents events;
  engine::scene::World world;
  SkinSystem* system = nullptr;
};

TEST_F(SkinSystemTest, CreateRegistersTheInstanceAndActivatesTheAndroidCatalogue) {
  EXPECT_EQ(SkinSystem::Instance(), system);
  EXPECT_EQ(system->SkinsCount(), 9);
  EXPECT_EQ(system->GetSkinData(4).m_name, "S4");
  EXPECT_TRUE(system->HasSkinData(8));
  EXPECT_FALSE(system->HasSkinData(9));
  EXPECT_FALSE(system->HasSkinData(-1));
  EXPECT_EQ(system->GetSkinCategory(3), kTrail);
}

TEST_F(SkinSystemTest, OwnershipListsFollowTheCatalogueAndIgnoreUnknownStoredIndices) {
  // Stored out of order on purpose: 4 comes before 1 here, but the owned swords are expected as 1,
  // 4. The lists are in catalogue order, whatever order the skins were unlocked in.
  save.unlocked = {0, 99, 4, -3, 1};  // 99 and -3: indices the catalogue does not have
  EXPECT_EQ(system->GetTotalSkinIndices(kSword), (std::vector<int>{1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(system->GetUnlockedSkinIndices(kSword), (std::vector<int>{1, 4}));
  EXPECT_EQ(system->GetUnlockedSkinIndices(kTrail), (std::vector<int>{0}));
  EXPECT_EQ(system->GetLockedSkinIndices(kTrail), (std::vector<int>{3, 7}));
  EXPECT_EQ(system->GetLockedSkinIndices(), (std::vector<int>{2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(save.unlocked, (std::vector<int32_t>{0, 99, 4, -3, 1}));  // nothing is removed
}

struct PriceCase {
  const char* name;
  std::vector<int32_t> unlocked;
  int category;
  int cost;
};

class RandomUnlockPrice : public SkinSystemTest, public ::testing::WithParamInterface<PriceCase> {};

// Only known skins of the asked category count as owned. With {0, 1, 8} there are two swords,
// since 0 is a trail, so the price is entry 2, 400. A third sword runs past the three entries and
// gives 0, as does a category without a row.
TEST_P(RandomUnlockPrice, IsTheTableEntryForTheOwnedCount) {
  save.unlocked = GetParam().unlocked;
  EXPECT_EQ(system->GetCurrentUnlockRandomCost(GetParam().category), GetParam().cost);
}

INSTANTIATE_TEST_SUITE_P(Owned, RandomUnlockPrice,
                         ::testing::Values(PriceCase{"NoSwordOwned", {0}, kSword, 100},
                                           PriceCase{"OneSwordOwned", {0, 1}, kSword, 200},
                                           PriceCase{"TwoSwordsOwned", {0, 1, 8}, kSword, 400},
                                           PriceCase{"ThreeSwordsOwnedIsPastTheTable", {0, 1, 8, 2}, kSword, 0},
                                           PriceCase{"FourSwordsOwned", {0, 1, 8, 2, 5}, kSword, 0},
                                           PriceCase{"TrailsCountOnlyTrails", {0, 1, 2, 8}, kTrail, 20},
                                           PriceCase{"UnknownIndicesDoNotCount", {0, 1, 77, 78}, kSword, 200},
                                           PriceCase{"CategoryWithoutTable", {0}, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, RandomUnlockNeedsACandidateAndTheCoins) {
  save.coins = 199;
  EXPECT_FALSE(system->IsAbleToUnlockRandom(kSword));  // costs 200 with one sword owned
  save.coins = 200;
  EXPECT_TRUE(system->IsAbleToUnlockRandom(kSword));
  // Levels and coins are raised so far that neither can be the reason for a refusal. Five swords
  // are owned, which is past the price table, so the price is 0; a price of 0 must not count as
  // unlockable when there is no candidate.
  save.unlocked = {0, 1, 2, 5, 6, 8};  // only the watch skin S4 is left
  save.levelCount = 100;
  save.coins = 1000000;
  EXPECT_FALSE(system->HasSkinsToUnlockRandom(kSword));
  EXPECT_FALSE(system->IsAbleToUnlockRandom(kSword));
}

struct CandidateCase {
  const char* name;
  int levelCount;
  int category;
  std::vector<int32_t> unlocked;
  std::vector<int> candidates;
};

class RandomUnlockCandidates : public SkinSystemTest, public ::testing::WithParamInterface<CandidateCase> {};

// A skin qualifies when its required level count is at most the completed count: at 10 levels S5
// is in, at 14 S6 still lacks one. Coin skins such as S2 take part in the draw, ad-watch skins do
// not. The exact order is compared, so candidates must come in ascending index.
TEST_P(RandomUnlockCandidates, AreLockedSkinsOfTheCategoryWithoutWatchAndWithinReach) {
  save.levelCount = GetParam().levelCount;
  save.unlocked = GetParam().unlocked;
  EXPECT_EQ(system->GetSkinsForRandomUnlock(GetParam().category), GetParam().candidates);
}

INSTANTIATE_TEST_SUITE_P(Rules, RandomUnlockCandidates,
                         ::testing::Values(CandidateCase{"FreshPlayer", 0, kSword, {0, 1}, {2, 8}},
                                           CandidateCase{
                                               "RequiredCountEqualToLevelCountIsKept", 10, kSword, {0, 1}, {2, 5, 8}},
                                           CandidateCase{"OneLevelShortIsDropped", 14, kSword, {0, 1}, {2, 5, 8}},
                                           CandidateCase{"BothProgressSkinsReached", 15, kSword, {0, 1}, {2, 5, 6, 8}},
                                           CandidateCase{"OwnedSkinsAreLeftOut", 15, kSword, {0, 1, 2, 6}, {5, 8}},
                                           CandidateCase{"TrailsNeverWatchSkins", 0, kTrail, {0}, {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, RandomSwordDrawStaysAmongTheCandidatesAndReachesEachOfThem) {
  save.levelCount = 10;  // candidates 2, 5, 8
  std::map<int, int> drawn;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    // Seeding before each draw makes the run repeatable. With three candidates about 100 of the
    // 300 draws should go to each, so the bound of 50 leaves wide room and still catches a
    // candidate that is rarely drawn.
    engine::core::Random::InitState(seed);
    ++drawn[system->GetRandomSwordSkinIndex()];
  }
  // Checked before the loop below, because operator[] on a map inserts missing keys and would make
  // the size 3 by itself.
  EXPECT_EQ(drawn.size(), 3u);
  for (int index : {2, 5, 8}) EXPECT_GT(drawn[index], 50) << index;
}

TEST_F(SkinSystemTest, RandomSwordDrawWithOneCandidateAlwaysGivesIt) {
  save.unlocked = {0, 1, 2};  // S8 is the only candidate below 10 levels
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::core::Random::InitState(seed);
    ASSERT_EQ(system->GetRandomSwordSkinIndex(), 8);
  }
  // The data variant returns a pointer, so null is ruled out before it is dereferenced in the next
  // check.
  ASSERT_NE(system->GetRandomSwordSkinData(), nullptr);
  EXPECT_EQ(system->GetRandomSwordSkinData()->m_name, "S8");
}

TEST_F(SkinSystemTest, UnlockAppendsSavesAndQueuesTheEventWithoutEquipping) {
  // Unlocking appends to the stored list, saves once and leaves the worn sword alone. The event
  // waits in the queue until Drain, so code reacting to it runs later than the unlock itself.
  system->UnlockSkin(2, "chest_room");
  EXPECT_EQ(save.unlocked, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(save.saves, 1);
  EXPECT_EQ(save.sword, 1);
  EXPECT_TRUE(events.received.empty());  // queued, not delivered
  EXPECT_EQ(events.Drain(), (std::vector<std::string>{"unlocked 2 chest_room"}));
}

TEST_F(SkinSystemTest, UnlockIgnoresUnknownAndOwnedSkins) {
  // Covers both ends outside the catalogue of nine, a far larger index, and skin 1, which is
  // already owned. A repeated unlock must not add a duplicate, save or post.
  for (int index : {-1, 9, 1000, 1}) system->UnlockSkin(index, "link_reward");
  EXPECT_EQ(save.unlocked, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(save.saves, 0);
  EXPECT_TRUE(events.Drain().empty());
}

TEST_F(SkinSystemTest, EquipSavesOnlyWhenItChangesAndPostsEveryTime) {
  // Ownership is written straight into the save because EquipSkin refuses locked skins, and
  // UnlockSkin would add a save and an event to the counts checked below.
  save.unlocked = {0, 1, 3};
  EXPECT_TRUE(system->EquipSkin(3));  // a trail: the sword stays
  EXPECT_EQ(save.trail, 3);
  EXPECT_EQ(save.sword, 1);
  EXPECT_EQ(save.saves, 1);
  EXPECT_TRUE(system->EquipSkin(3));  // already worn
  EXPECT_EQ(save.saves, 1);
  EXPECT_EQ(events.Drain(), (std::vector<std::string>{"equipped 3", "equipped 3"}));
}

TEST_F(SkinSystemTest, EquipRefusesLockedAndUnknownSkins) {
  // Index 2 exists but is locked; -1 and 9 lie just outside the catalogue. All three must fail
  // without a save or an event.
  for (int index : {2, -1, 9}) EXPECT_FALSE(system->EquipSkin(index)) << index;
  EXPECT_EQ(save.sword, 1);
  EXPECT_EQ(save.saves, 0);
  EXPECT_TRUE(events.Drain().empty());
}

struct BuyCase {
  const char* name;
  int skin;
  int64_t coins;
  bool canBuy;
};

class BuyWithCoins : public SkinSystemTest, public ::testing::WithParamInterface<BuyCase> {};

// The query and the purchase must agree, so both are compared with the same flag. TrailSkin, for
// example, starts with 60 coins, pays 50 and keeps 10. A skin without the coin flag cannot be
// bought however many coins there are, even though its price is 0.
TEST_P(BuyWithCoins, NeedsALockedCoinSkinAndItsPrice) {
  save.coins = GetParam().coins;
  EXPECT_EQ(system->CanBuySkinWithCoins(GetParam().skin), GetParam().canBuy);
  EXPECT_EQ(system->BuySkin(GetParam().skin, "skin_selection_buy"), GetParam().canBuy);
  if (GetParam().canBuy) {
    const int64_t price = system->GetSkinData(GetParam().skin).m_costCoins;
    // Comparing the whole list of changes proves that the price was taken in a single step, which
    // the final balance alone would not show.
    EXPECT_EQ(save.coinChanges, (std::vector<int64_t>{-price}));
    EXPECT_EQ(save.coins, GetParam().coins - price);
    EXPECT_TRUE(save.Owns(GetParam().skin));
    EXPECT_EQ(save.sword, 1);  // buying does not equip
    EXPECT_EQ(events.Drain(),
              (std::vector<std::string>{"unlocked " + std::to_string(GetParam().skin) + " skin_selection_buy"}));
  } else {
    // A refused purchase must leave coins, ownership and events untouched, so there is nothing to
    // roll back.
    EXPECT_TRUE(save.coinChanges.empty());
    EXPECT_EQ(save.unlocked, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(events.Drain().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyWithCoins,
                         ::testing::Values(BuyCase{"ExactPrice", 2, 100, true}, BuyCase{"TrailSkin", 3, 60, true},
                                           BuyCase{"OneCoinShort", 2, 99, false},
                                           BuyCase{"AlreadyOwned", 1, 1000, false},
                                           BuyCase{"NotForCoins", 8, 1000, false}, BuyCase{"WatchSkin", 4, 1000, false},
                                           BuyCase{"OutsideTheCatalogue", 9, 1000, false},
                                           BuyCase{"Negative", -1, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, CanBuyAnySkinIgnoresAffordableSkinsThatAreNotForCoins) {
  save.coins = 40;  // below T3 (50) and S2 (100); S8, S5, S6 cost nothing but are not for coins
  EXPECT_FALSE(system->CanBuyAnySkin());
  save.coins = 50;
  EXPECT_TRUE(system->CanBuyAnySkin());
  // With T3 owned, the cheapest coin skin still locked is S2 at 100, so 99 coins are one short.
  save.unlocked = {0, 1, 3};
  save.coins = 99;
  EXPECT_FALSE(system->CanBuyAnySkin());
}

TEST_F(SkinSystemTest, WatchedAdsUnlockAndEquipAtTheCount) {
  system->AddRvWatchCount(4, "rv_skin_selection_watch_count");
  system->AddRvWatchCount(4, "rv_skin_selection_watch_count");
  EXPECT_EQ(save.GetRVWatchCount(4), 2);
  EXPECT_FALSE(save.Owns(4));
  EXPECT_EQ(save.saves, 2);  // each counted watch is saved at once
  EXPECT_TRUE(events.Drain().empty());

  // The third watch reaches S4's count of 3. Saves go from 2 to 4: one for the unlock and one for
  // the equip, with no separate save for the count. The unlock has to come first, because
  // EquipSkin refuses a skin that is not owned.
  system->AddRvWatchCount(4, "rv_skin_selection_watch_count");
  EXPECT_EQ(save.GetRVWatchCount(4), 3);
  EXPECT_TRUE(save.Owns(4));
  EXPECT_EQ(save.sword, 4);
  EXPECT_EQ(save.saves, 4);  // then the unlock and the equip
  EXPECT_EQ(events.Drain(), (std::vector<std::string>{"unlocked 4 rv_skin_selection_watch_count", "equipped 4"}));
}

struct OneAdCase {
  const char* name;
  int skin;
};

class OneWatchedAd : public SkinSystemTest, public ::testing::WithParamInterface<OneAdCase> {};

// A watch count of 0, or a skin without the watch flag, still needs one ad and then unlocks and
// equips at once. The worn skin is looked up by category because 7 goes into the trail slot and 2
// into the sword slot.
TEST_P(OneWatchedAd, IsEnough) {
  system->AddRvWatchCount(GetParam().skin, "rv_skin_unlock_selected");
  EXPECT_TRUE(save.Owns(GetParam().skin));
  EXPECT_EQ(save.GetEquippedSkin(system->GetSkinCategory(GetParam().skin)), GetParam().skin);
}

INSTANTIATE_TEST_SUITE_P(Skins, OneWatchedAd,
                         ::testing::Values(OneAdCase{"WatchSkinWithCountZero", 7},
                                           OneAdCase{"SkinWithoutWatchFlag", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, WatchedAdForAnUnknownSkinChangesNothing) {
  system->AddRvWatchCount(9, "rv_skin_unlock_selected");
  system->AddRvWatchCount(-1, "rv_skin_unlock_selected");
  // The counts must stay empty: a watch for an unknown index must not create an entry for it.
  EXPECT_TRUE(save.rvWatchCounts.empty());
  EXPECT_EQ(save.unlocked, (std::vector<int32_t>{0, 1}));
}

struct ProgressCase {
  int levelCount;
  int step;
  float progress;
  float prevProgress;
};

class ProgressBar : public SkinSystemTest, public ::testing::WithParamInterface<ProgressCase> {};

// The bar shows the position within the current run of levels. With a step of 5, level 6 is the
// first of a new run, so it goes from 0 to 0.2. Level 10 ends a run and shows 1.0, not 0, coming
// from 0.8. Counts of zero or less give an empty bar, and a step of 0 gives a full one instead of
// dividing by zero.
TEST_P(ProgressBar, FillsEveryStepLevels) {
  save.levelCount = GetParam().levelCount;
  // Both start at -1, a value the bar cannot have, so an output that is not written fails the
  // test.
  float progress = -1.0f;
  float prevProgress = -1.0f;
  system->GetNextSkinToUnlockViaProgress(progress, prevProgress, GetParam().step);
  EXPECT_FLOAT_EQ(progress, GetParam().progress);
  EXPECT_FLOAT_EQ(prevProgress, GetParam().prevProgress);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressBar,
                         ::testing::Values(ProgressCase{5, 5, 1.0f, 0.8f}, ProgressCase{6, 5, 0.2f, 0.0f},
                                           ProgressCase{0, 5, 0.0f, 0.0f}, ProgressCase{1, 5, 0.2f, 0.0f},
                                           ProgressCase{10, 5, 1.0f, 0.8f}, ProgressCase{14, 5, 0.8f, 0.6f},
                                           ProgressCase{-3, 5, 0.0f, 0.0f}, ProgressCase{7, 0, 1.0f, 0.0f}));

struct NextSkinCase {
  const char* name;
  int levelCount;
  std::vector<int32_t> unlocked;
  std::vector<int> expectedAnyOf;  // the candidate, or the skins a random draw may give
};

class NextProgressSkin : public SkinSystemTest, public ::testing::WithParamInterface<NextSkinCase> {};

// At 12 levels S5, which needs 10, is behind and S6 at 15 is next; at 10 levels S5 still counts as
// ahead. At 16 both are passed, so the random sword draw takes over and may give them as well. If
// that has no candidate the result is -1, even though the ad-watch skin S4 is still locked.
TEST_P(NextProgressSkin, IsTheNearestLockedOneAheadElseARandomSword) {
  save.levelCount = GetParam().levelCount;
  save.unlocked = GetParam().unlocked;
  float progress = 0.0f;
  float prevProgress = 0.0f;
  // The fallback is random, so several seeds are tried. The cases with one allowed skin also show
  // that the seed has no influence there.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::core::Random::InitState(seed);
    int skin = system->GetNextSkinToUnlockViaProgress(progress, prevProgress, 5);
    const auto& allowed = GetParam().expectedAnyOf;
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), skin), allowed.end()) << skin;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NextProgressSkin,
                         ::testing::Values(NextSkinCase{"NearestAhead", 3, {0, 1}, {5}},
                                           NextSkinCase{"RequiredEqualToCountStillQualifies", 10, {0, 1}, {5}},
                                           NextSkinCase{"PassedOnesAreSkipped", 12, {0, 1}, {6}},
                                           NextSkinCase{"OwnedOnesAreSkipped", 3, {0, 1, 5}, {6}},
                                           NextSkinCase{"NoneAheadGivesARandomSword", 16, {0, 1}, {2, 5, 6, 8}},
                                           NextSkinCase{"NothingLeftGivesMinusOne", 16, {0, 1, 2, 5, 6, 8}, {-1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, EqualRequiredCountsGoToTheLowestIndex) {
  catalogue.androidSkinsData[8].m_requiredCompletedLevelCount = 10;
  // The entry was changed after Create, so the catalogue is initialised again. S5 and S8 now both
  // need 10 levels, and the lower index wins.
  catalogue.Init();
  float progress = 0.0f;
  float prevProgress = 0.0f;
  EXPECT_EQ(system->GetNextSkinToUnlockViaProgress(progress, prevProgress, 5), 5);
}

struct TrySkinCase {
  const char* name;
  int trySkinIndex;
  int catalogueIndex;
};

class TrySkinLookup : public SkinSystemTest, public ::testing::WithParamInterface<TrySkinCase> {};

// The saved position picks a name from the try list, and that name is looked up in the catalogue:
// position 2 is S6, which is index 6. Both a position outside the list and a name without a skin
// give -1, so callers must check for it.
TEST_P(TrySkinLookup, GoesByNameFromTheSavedPosition) {
  save.trySkinIndex = GetParam().trySkinIndex;
  EXPECT_EQ(system->GetTrySkinIndexToAllSkins(), GetParam().catalogueIndex);
}

INSTANTIATE_TEST_SUITE_P(Positions, TrySkinLookup,
                         ::testing::Values(TrySkinCase{"First", 0, 4}, TrySkinCase{"NameNotInCatalogue", 1, -1},
                                           TrySkinCase{"Last", 2, 6}, TrySkinCase{"PastTheList", 3, -1},
                                           TrySkinCase{"Negative", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinSystemTest, LockedTrySkinsCountNamesMissingFromTheCatalogue) {
  EXPECT_TRUE(system->HasLockedTrySkin());
  save.unlocked = {0, 1, 4, 6};
  EXPECT_TRUE(system->HasLockedTrySkin());  // "Nope" can never be owned
  // The list is edited in place without another Create, and the system sees the change, since it
  // reads the fixture's list through the pointer it was given.
  tries.data = {{"S4"}, {"S6"}};
  EXPECT_FALSE(system->HasLockedTrySkin());
  EXPECT_EQ(system->GetTrySkinNames(), (std::vector<std::string>{"S4", "S6"}));
}

TEST_F(SkinSystemTest, ShopOpeningPointsThePreviewAtTheSelectionWhenBothAreThere) {
  auto* preview = world.CreateGameObject("Preview")->AddComponent<game::skins::SkinPreviewObject>();
  auto* camera = world.CreateGameObject("PreviewCamera")->AddComponent<game::skins::SkinPreviewCamera>();
  // Both switches start opposite to what the call should set. Preview and camera are then assigned
  // one at a time, to show that with the camera missing the preview is not changed either.
  preview->m_useSelectedSkin = false;
  camera->m_enableOnlyIfSkinUnlockUIIsActive = false;
  system->m_skinPreviewObject = preview;
  system->SetSkinPreviewToSelectedInUnlockUI();  // no camera yet: nothing happens
  EXPECT_FALSE(preview->m_useSelectedSkin);
  system->m_skinPreviewCamera = camera;
  system->SetSkinPreviewToSelectedInUnlockUI();
  EXPECT_TRUE(preview->m_useSelectedSkin);
  EXPECT_TRUE(camera->m_enableOnlyIfSkinUnlockUIIsActive);
}

TEST_F(SkinSystemTest, WithoutSaveDataNothingIsOwnedOrChanged) {
  auto* bare = world.CreateGameObject("Bare")->AddComponent<SkinSystem>();
  // The catalogue and the try list are supplied, so each refusal below comes from the missing save
  // and not from an unknown skin. Skin 0 is owned in the fixture's save, yet this system must
  // report it as not owned.
  bare->Create(nullptr, nullptr, &catalogue, &tries, nullptr);
  EXPECT_FALSE(bare->HasUnlockedSkin(0));
  EXPECT_FALSE(bare->EquipSkin(0));
  EXPECT_FALSE(bare->BuySkin(2, "skin_selection_buy"));
  bare->UnlockSkin(2, "chest_room");
  bare->AddRvWatchCount(4, "rv_skin_unlock_selected");
  EXPECT_EQ(bare->GetTrySkinIndexToAllSkins(), -1);
  EXPECT_TRUE(events.Drain().empty());
}

}  // namespace
