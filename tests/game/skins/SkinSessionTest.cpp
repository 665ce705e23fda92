// The skins in the running program: the game session makes the skin system before the save data is
// loaded, reports a broken catalogue with file and field, and the game manager moves the try-skin
// offer on when the offered skin is unlocked.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinSystem.h"
#include "tests/game/skins/SkinGameFixture.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;

class SkinSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::skins::SkinSystem::ResetForTests();
  }
  void TearDown() override {
    session.reset();
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::skins::SkinSystem::ResetForTests();
  }
  bool Start(const std::filesystem::path& contentDir) {
    app::RunOptions options;
    options.headless = true;
    options.contentDir = contentDir.string();
    options.dataDir = (data.path() / "data").string();
    options.logLevel = "warning";
    session = std::make_unique<app::GameSession>(options);
    std::string error;
    bool started = session->Start(clock, error);
    EXPECT_TRUE(started) << error;
    return started;
  }

  skin_test::TempContent data;
  engine::time::VirtualClock clock;
  std::unique_ptr<app::GameSession> session;
};

TEST_F(SkinSessionTest, FirstStartOwnsAndWearsTheStartingSkins) {
  LogCapture log;
  ASSERT_TRUE(Start(skin_test::ShippedContent()));
  game::skins::SkinSystem* skins = game::skins::SkinSystem::Instance();
  ASSERT_NE(skins, nullptr);
  EXPECT_EQ(skins->SkinsCount(), 20);
  game::data::SaveDataManager* save = game::flow::GameManager::SaveDataManager();
  ASSERT_NE(save, nullptr);
  // Repaired against the catalogue on load: the first sword skin is owned and worn, counts padded.
  const int firstSword = skins->GetTotalSkinIndices(game::skins::skin_category_sword).front();
  EXPECT_EQ(save->Data().m_equippedSwordSkinIndex, firstSword);
  EXPECT_EQ(save->Data().m_unlockedGenericSkins, (std::vector<int32_t>{0, firstSword}));
  ASSERT_TRUE(save->Data().m_skinRVWatchCounts.has_value());
  EXPECT_EQ(save->Data().m_skinRVWatchCounts->size(), 20u);
  EXPECT_EQ(skins->GetCurrentUnlockRandomCost(game::skins::skin_category_sword), 250);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SkinSessionTest, BrokenCatalogueIsReportedWithFileAndField) {
  skin_test::TempContent content;
  std::filesystem::copy(skin_test::ShippedContent(), content.path(), std::filesystem::copy_options::recursive);
  content.WriteText("config/SkinsDataConfig.json",
                    R"({"androidSkinsData": [{"m_category": 0, "m_object": "Trail_Classic", "m_name": "A"},
                                             {"m_category": 1, "m_object": "Sword_Classic", "m_name": "A"}]})");
  LogCapture log;
  ASSERT_TRUE(Start(content.path()));  // the game still starts
  EXPECT_TRUE(log.Contains(LogLevel::Error, "config/SkinsDataConfig.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/androidSkinsData/1/m_name"));
  // The try list names skins that are gone now; that is reported against its own file.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "config/TrySkinsConfig.json"));
}

class TrySkinRotation : public skin_test::SkinGameFixture {};

TEST_F(TrySkinRotation, UnlockingTheOfferedSkinMovesTheOfferToTheNextLockedOne) {
  StartGame();
  save.Data().m_unlockedGenericSkins.push_back(Index("Broadsword"));
  system->UnlockSkin(Index("Katana"), "link_reward");  // try index 0
  driver.Frame();
  EXPECT_EQ(save.Data().trySkinIndex, 2);  // Broadsword (1) is owned already
  EXPECT_EQ(system->GetTrySkinIndexToAllSkins(), Index("Twinblade"));

  system->UnlockSkin(Index("Golden"), "chest_room");  // not the offered one
  driver.Frame();
  EXPECT_EQ(save.Data().trySkinIndex, 2);
}

TEST_F(TrySkinRotation, WinningTheTrySkinLevelWrapsAroundToTheFirstLockedEntry) {
  StartGame();
  save.Data().trySkinIndex = 4;  // Golden, the last entry
  save.IncreaseOrResetTrySkinIndex();
  EXPECT_EQ(save.Data().trySkinIndex, 0);
  save.Data().m_unlockedGenericSkins.push_back(Index("Katana"));
  save.IncreaseOrResetTrySkinIndex();
  EXPECT_EQ(save.Data().trySkinIndex, 1);
}

}  // namespace
