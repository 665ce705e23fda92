// The game's UI as the running program wires it on the shipped content: one canvas with its manager
// under the game manager, started by the game manager's start-up, and the back key during play
// starting the level again with a "leave" report.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/GameSession.h"
#include "engine/task/BackgroundWork.h"
#include "engine/ui/CanvasScaler.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "sdk/analytics/RecordingGameAnalytics.h"
#include "support/GameStatics.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

// Runs a whole headless session on the shipped content with a virtual clock, which moves only
// through Frames.
class UiSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetGameStatics();
    engine::input::Input::ResetForTests();
    // The process id keeps test processes running side by side apart. The directory is emptied
    // first so that no earlier save changes the start.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-ui-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    app::RunOptions options;
    options.headless = true;
    options.contentDir = std::string(HEWN_SOURCE_DIR) + "/content";
    options.dataDir = dataDir.string();
    options.logLevel = "warning";
    session = std::make_unique<app::GameSession>(options);
    std::string error;
    ASSERT_TRUE(session->Start(clock, error)) << error;
    session->input().AddSource(&held);
  }
  void TearDown() override {
    // The session holds a pointer to `held`, which is declared after it and would be destroyed
    // first. So the source is removed and the session ended here, before the members go.
    if (session) session->input().RemoveSource(&held);
    session.reset();
    testing_support::ResetGameStatics();
    std::filesystem::remove_all(dataDir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Waiting for background work before each tick keeps the outcome from depending on how fast
      // other threads run.
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      clock.Advance(1.0 / 60.0);
      session->Tick();
    }
  }

  std::filesystem::path dataDir;
  engine::time::VirtualClock clock;
  std::unique_ptr<app::GameSession> session;
  ui_test::HeldInput held;
};

TEST_F(UiSessionTest, OneCanvasUnderTheGameManagerStartedWithTheGame) {
  // Half a second of frames lets the start-up steps, consent among them, run through.
  Frames(30);
  game::ui::UIManager* ui = game::ui::UIManager::Instance();
  ASSERT_NE(ui, nullptr) << "started by the game manager's start-up";
  EXPECT_TRUE(ui->IsPrivacyPolicyDone());
  EXPECT_TRUE(session->gameManager()->GdprInitialized()) << "the consent step went through the UI";
  EXPECT_EQ(&ui->transform().parent()->gameObject(), &session->gameManager()->gameObject());
  ASSERT_NE(ui->Canvas(), nullptr);
  EXPECT_EQ(ui->Canvas()->referenceResolution, glm::vec2(1080, 1920));
  auto* scaler = ui->gameObject().GetComponent<engine::ui::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
  // Elements are placed under the safe area, not directly under the canvas.
  EXPECT_EQ(ui->ParentOfElements(), &ui->safeArea->transform());
  EXPECT_TRUE(ui->prefabs().MessageBoxWindow.valid());
  EXPECT_TRUE(ui->prefabs().WinWindow.valid());
  // The slice tutorial's hint has an overlay canvas of its own; the windows all live on the manager's.
  int managed = 0;
  // Only root canvases that carry a manager are counted, so other overlays may exist without
  // failing the test.
  for (engine::ui::Canvas* canvas : engine::ui::UiTree::RootCanvases(session->world())) {
    if (canvas->gameObject().GetComponent<game::ui::UIManager>()) ++managed;
  }
  EXPECT_EQ(managed, 1);
}

TEST_F(UiSessionTest, TheBackKeyDuringPlayStartsTheLevelAgainAndReportsItLeft) {
  Frames(30);
  game::flow::LevelManager* level = game::flow::LevelManager::Instance();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->State(), game::flow::LevelState::WaitingToStart);
  // The key has to arrive in the UserInput state, since this test is about leaving a level in
  // play.
  level->StartGameplay();
  ASSERT_EQ(level->State(), game::flow::LevelState::UserInput);
  // The old and the new level both report WaitingToStart, so only this reference going null proves
  // that the level was replaced.
  engine::scene::Ref<game::flow::LevelManager> before(level);
  held.back = true;
  // One frame with the key down makes a single press. The five frames after its release give the
  // level time to load again.
  Frames(1);
  held.back = false;
  Frames(5);
  auto* analytics = dynamic_cast<sdk::analytics::RecordingGameAnalytics*>(session->services().gameAnalytics.get());
  ASSERT_NE(analytics, nullptr);
  // Other events may be recorded as well, so the first finish report is looked up by name.
  auto finish = std::find_if(analytics->events().begin(), analytics->events().end(),
                             [](const auto& e) { return e.name == "level_finish"; });
  ASSERT_NE(finish, analytics->events().end());
  ASSERT_FALSE(finish->parameters.empty());
  EXPECT_EQ(finish->parameters[0].first, "result");
  // std::get throws when the value is not a string, which also fails the test.
  EXPECT_EQ(std::get<std::string>(finish->parameters[0].second), "leave");
  EXPECT_EQ(before.Get(), nullptr) << "the level was loaded again";
  ASSERT_NE(game::flow::LevelManager::Instance(), nullptr);
  EXPECT_EQ(game::flow::LevelManager::Instance()->State(), game::flow::LevelState::WaitingToStart);
  EXPECT_EQ(game::ui::UIManager::Instance()->PopupWindowCount(), 0) << "no question during play";
}

}  // namespace
