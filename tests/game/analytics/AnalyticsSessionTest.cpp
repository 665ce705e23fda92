// The analytics as the running program wires them on the shipped content: the reporter and the cloud
// services under the game manager, the HUD's restart button and the back key reporting the level as
// left, and a run that ended during a level reported by the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/GameSession.h"
#include "engine/task/BackgroundWork.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/InitializeCloudServices.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/screens/GameWindow.h"
#include "sdk/analytics/RecordingGameAnalytics.h"
#include "tests/game/ui/UiTestSupport.h"
#include "support/GameStatics.h"

namespace {

// Open and Close bracket one run of the program. The data directory outlives them within a test,
// so a test can end a run and let the next one find what it saved.
class AnalyticsSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests of one process share
    // the path, so it is emptied both before and after each of them.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-analytics-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    Open();
  }
  void TearDown() override {
    Close();
    std::filesystem::remove_all(dataDir);
  }
  void Open() {
    testing_support::ResetGameStatics();
    engine::input::Input::ResetForTests();
    app::RunOptions options;
    options.headless = true;
    options.contentDir = std::string(HEWN_SOURCE_DIR) + "/content";
    options.dataDir = dataDir.string();
    options.logLevel = "warning";
    session = std::make_unique<app::GameSession>(options);
    std::string error;
    // When this fails during SetUp, gtest skips the test body, so no test goes on with a session
    // that did not start.
    ASSERT_TRUE(session->Start(clock, error)) << error;
    session->input().AddSource(&held);
  }
  void Close() {
    // The input belongs to the session while held belongs to the fixture, so the source is taken
    // out before the session is destroyed.
    if (session) session->input().RemoveSource(&held);
    session.reset();
    testing_support::ResetGameStatics();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Waiting for background work before each tick makes the outcome depend on the number of
      // frames and not on thread timing. At 1/60 s a frame, Frames(30) is half a second.
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      clock.Advance(1.0 / 60.0);
      session->Tick();
    }
  }
  const sdk::analytics::RecordingGameAnalytics& Analytics() {
    // The cast to a reference throws std::bad_cast if the session was built with another kind of
    // analytics, so a wrong setup cannot pass unnoticed.
    return dynamic_cast<const sdk::analytics::RecordingGameAnalytics&>(*session->services().gameAnalytics);
  }
  // Returns copies, which stay valid when more events are recorded or the session is closed.
  std::vector<sdk::analytics::RecordingGameAnalytics::Event> Named(const std::string& name) {
    std::vector<sdk::analytics::RecordingGameAnalytics::Event> found;
    for (const auto& e : Analytics().events()) {
      if (e.name == name) found.push_back(e);
    }
    return found;
  }
  game::flow::LevelManager* PlayFirstLevel() {
    Frames(30);
    game::flow::LevelManager* level = game::flow::LevelManager::Instance();
    // The ASSERT macros need a function returning void, so failure is recorded here and the
    // callers assert on the null result.
    EXPECT_NE(level, nullptr);
    if (!level) return nullptr;
    level->StartGameplay();
    Frames(40);
    return level;
  }
  // Taken from the shipped level list instead of written out, so renaming the first level does not
  // break the tests.
  std::string FirstLevelName() { return session->gameManager()->levelLoader()->LevelsData().front().Name; }
  static std::string Text(const sdk::analytics::Parameters& p, const std::string& key) {
    for (const auto& [k, v] : p) {
      if (k == key) return std::get<std::string>(v);
    }
    return "<missing>";
  }
  static std::vector<std::string> Keys(const sdk::analytics::Parameters& p) {
    std::vector<std::string> keys;
    for (const auto& entry : p) keys.push_back(entry.first);
    return keys;
  }

  // Four keys of the finish itself, then the eight level keys. The comparison covers the order and
  // also fails on an extra key.
  const std::vector<std::string> kFinishKeys{"result",     "time",       "progress",   "continue",
                                             "level_number", "level_name", "level_count", "level_diff",
                                             "level_loop", "level_random", "level_type", "game_mode"};
  std::filesystem::path dataDir;
  engine::time::VirtualClock clock;
  std::unique_ptr<app::GameSession> session;
  ui_test::HeldInput held;
};

TEST_F(AnalyticsSessionTest, TheReporterAndTheCloudServicesLiveUnderTheGameManager) {
  Frames(30);
  auto* reporter = game::analytics::FacebookManager::Instance();
  ASSERT_NE(reporter, nullptr);
  EXPECT_EQ(&reporter->gameObject(), &session->gameManager()->gameObject());
  auto* cloud = game::analytics::InitializeCloudServices::Instance();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->State(), sdk::cloud::ServicesState::Initialized);
  EXPECT_TRUE(Analytics().active());
}

TEST_F(AnalyticsSessionTest, TheHudsRestartButtonAndTheBackKeyReportTheLevelLeft) {
  ASSERT_NE(PlayFirstLevel(), nullptr);
  auto* hud = session->world().FindObjectOfType<game::ui::screens::GameWindow>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->restartButton.Get(), nullptr);
  ASSERT_TRUE(hud->restartButton->Click());
  Frames(30);
  // Asked anew after the restart, because the earlier level manager may have been replaced along
  // with its level.
  ASSERT_NE(game::flow::LevelManager::Instance(), nullptr);
  game::flow::LevelManager::Instance()->StartGameplay();
  Frames(40);
  // Held for a single frame and then released, so it counts as one press.
  held.back = true;
  Frames(1);
  held.back = false;
  Frames(5);
  auto finishes = Named("level_finish");
  ASSERT_EQ(finishes.size(), 2u);
  for (const auto& finish : finishes) {
    EXPECT_EQ(Keys(finish.parameters), kFinishKeys);
    EXPECT_EQ(Text(finish.parameters, "result"), "leave");
    EXPECT_EQ(Text(finish.parameters, "level_name"), FirstLevelName());
  }
  // One start for each StartGameplay call; neither way of leaving may add another within the
  // frames run.
  EXPECT_EQ(Named("level_start").size(), 2u);
}

TEST_F(AnalyticsSessionTest, ARunThatEndedDuringALevelIsReportedByTheNext) {
  ASSERT_NE(PlayFirstLevel(), nullptr);
  // The run loses focus in the middle of the level and then closes without finishing it, so the
  // next run has only the stored data to go by.
  session->world().NotifyApplicationFocus(false);
  // Read before Close, since the level list goes away with the session.
  const std::string name = FirstLevelName();
  Close();
  Open();
  Frames(30);
  auto finishes = Named("level_finish");
  // The recorder belongs to the new session, so this one finish was reported by the second run.
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(Keys(finishes[0].parameters), kFinishKeys);
  EXPECT_EQ(Text(finishes[0].parameters, "result"), "game_closed");
  EXPECT_EQ(Text(finishes[0].parameters, "level_name"), name);
}

}  // namespace
