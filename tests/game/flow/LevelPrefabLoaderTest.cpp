// The level loader: the two loading events and their order, failures, and overlapping requests.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/LevelPrefabLoader.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::flow;
using game::core::EventManager;
using game::core::LoadingLevelEvent;
using game::data::LevelData;

// Runs a LevelPrefabLoader against a small content folder on disk and checks the events it posts.
// StartLoad announces the unload at once, the content store finishes the load in a later frame of
// the driver, and the loaded event follows. This listener writes down each event together with the
// scene that is current at that moment, so one list of strings shows both the order and the state.
// The current store and the event manager are process-wide, so the fixture sets them up and clears
// them for each test.
struct LoadingLog : game::core::IEventListener {
  std::vector<std::string> entries;
  LevelPrefabLoader* loader = nullptr;
  void OnEvent(const game::core::EventPtr& e) override {
    const auto& loading = game::core::As<LoadingLevelEvent>(e);
    std::string current = loader && loader->CurrentScene() ? loader->CurrentScene()->name() : "none";
    entries.push_back(std::string(loading.newSceneLoaded ? "loaded " : "unloading ") +
                      std::to_string(loading.newSceneIndex) + " current=" + current);
  }
};

class LevelPrefabLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    root = std::filesystem::temp_directory_path() / ("hewn-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "levels");
    std::ofstream(root / "levels/Level_1_.json") << R"({"name": "Level_1_"})";
    // The text holds a bracket followed by a quote, which would end a plain raw string, hence the
    // j delimiter. The suffix in the name must be gone by the time the events report it.
    std::ofstream(root / "levels/Level_2_Bonus_.json") << R"j({"name": "Level_2_Bonus_(Clone)"})j";
    store = std::make_unique<engine::content::ContentStore>(root);
    engine::content::ContentStore::SetCurrent(store.get());
    // Without the store in the loop, stepping frames would not complete a load.
    driver.loop().AddSystem(store.get());
    loader = driver.world().CreateGameObject("GameManager")->AddComponent<LevelPrefabLoader>();
    // The third entry has no file in the folder: its index is valid, but loading it fails.
    loader->SetScenePrefabsArray({LevelData("Level_1_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy),
                                  LevelData("Level_2_Bonus_", game::data::LevelIcon::Bonus, game::data::LevelDifficulty::Easy),
                                  LevelData("Level_Missing_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy)});
    events.loader = loader;
    EventManager::AddListener(&events, LoadingLevelEvent::ID);
  }
  void TearDown() override {
    engine::content::ContentStore::SetCurrent(nullptr);
    EventManager::ResetForTests();
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  testing_support::FrameDriver driver;
  std::unique_ptr<engine::content::ContentStore> store;
  LevelPrefabLoader* loader = nullptr;
  LoadingLog events;
};

TEST_F(LevelPrefabLoaderTest, AnnouncesTheUnloadBeforeTheOldLevelGoesAndTheLoadAfterTheNewOneExists) {
  // Reported as index 0 in the events, so the clamped value is the one passed on.
  loader->StartLoad(-3);  // a negative index loads level 0
  EXPECT_FALSE(loader->IsLevelLoaded());
  driver.Frames(2);
  ASSERT_TRUE(loader->IsLevelLoaded());
  loader->StartLoad(1);
  driver.Frames(2);
  std::vector<std::string> expected{"unloading 0 current=none", "loaded 0 current=Level_1_",
                                    "unloading 1 current=Level_1_", "loaded 1 current=Level_2_Bonus_"};
  EXPECT_EQ(events.entries, expected);
  EXPECT_EQ(driver.world().Find("Level_1_"), nullptr);  // the old level is gone
  EXPECT_NE(driver.world().Find("Level_2_Bonus_"), nullptr);
}

// One event is there right after the call and the second only after a frame, so callers cannot
// count on the level when StartLoad returns.
TEST_F(LevelPrefabLoaderTest, TheLoadCompletesNoEarlierThanTheNextFrame) {
  loader->StartLoad(0);
  EXPECT_EQ(events.entries.size(), 1u);
  driver.Frame();
  EXPECT_EQ(events.entries.size(), 2u);
}

TEST_F(LevelPrefabLoaderTest, AFailedLoadIsRetriedThenReportedWithoutALoadedEvent) {
  engine::core::LogCapture log;
  loader->StartLoad(0);
  driver.Frames(2);
  loader->StartLoad(2);
  // Long enough for all three attempts and the waits between them.
  driver.RunFor(3.0);
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_FALSE(loader->IsLevelLoaded());
  // The old level is not brought back: after the failure there is no current scene at all.
  EXPECT_EQ(loader->CurrentScene(), nullptr);
  EXPECT_EQ(events.entries.back(), "unloading 2 current=Level_1_");
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "could not be loaded after 3 attempts"));
  // A later load works again.
  loader->StartLoad(0);
  driver.Frames(2);
  EXPECT_TRUE(loader->IsLevelLoaded());
}

// The second request is dropped and not queued: after three frames the list still holds only the
// two events of level 0.
TEST_F(LevelPrefabLoaderTest, ARequestWhileLoadingIsIgnored) {
  EXPECT_TRUE(loader->StartLoad(0));
  EXPECT_FALSE(loader->StartLoad(1));
  driver.Frames(3);
  EXPECT_EQ(events.entries, (std::vector<std::string>{"unloading 0 current=none", "loaded 0 current=Level_1_"}));
}

// The list has three entries, so 7 is turned down before anything is announced, whereas a negative
// index is clamped.
TEST_F(LevelPrefabLoaderTest, AnIndexPastTheListIsRefused) {
  engine::core::LogCapture log;
  loader->StartLoad(7);
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_TRUE(events.entries.empty());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "not in the level list"));
}

// Only one suffix is removed per call, so "A(Clone)(Clone)" keeps its first one, and a name
// without the suffix comes back unchanged.
TEST(LevelPrefabLoaderNames, CloneSuffixIsCutAtItsLastOccurrence) {
  EXPECT_EQ(LevelPrefabLoader::StripCloneSuffix("Level_3_Bonus_(Clone)"), "Level_3_Bonus_");
  EXPECT_EQ(LevelPrefabLoader::StripCloneSuffix("Level_4_"), "Level_4_");
  EXPECT_EQ(LevelPrefabLoader::StripCloneSuffix("A(Clone)(Clone)"), "A(Clone)");
}

}  // namespace
