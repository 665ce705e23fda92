// The real program, headless: the in-game HUD follows the ride, and its restart button, tapped by a
// scripted finger, plays the level again from the lobby, where the start button starts it anew.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

class HudScenario : public ::testing::Test {
 protected:
  // Each call is a separate process with its own data folder, so runs share no progress as long as
  // `name` differs within a test. A tap is {frame, x, y} and is held for two frames: one at frame
  // 70 goes down at 70 and up at 72.
  nlohmann::json Run(int frames, const std::vector<std::array<float, 3>>& taps, const std::string& name) {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& tap : taps) {
      events.push_back({{"frame", static_cast<int>(tap[0])}, {"type", "PointerDown"}, {"position", {tap[1], tap[2]}}});
      events.push_back(
          {{"frame", static_cast<int>(tap[0]) + 2}, {"type", "PointerUp"}, {"position", {tap[1], tap[2]}}});
    }
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(folder.file(name + "-input.json")) << nlohmann::json{{"events", events}}.dump();
    auto run = RunHewn({"--headless", "--content", HEWN_CONTENT_DIR, "--frames", std::to_string(frames),
                        "--input-script", folder.file(name + "-input.json"), "--data-dir", folder.file(name + "-data"),
                        "--summary", folder.file(name + ".json"), "--log-level", "warning"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json summary = ReadJson(folder.file(name + ".json"));
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(summary.is_object() && summary.contains("hud")) << run.output;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
    return summary;
  }
  // A rect is x, y, width, height, and the tap lands on its middle: {100, 200, 80, 40} gives (140,
  // 220).
  static std::array<float, 3> TapAt(int frame, const nlohmann::json& rect) {
    return {static_cast<float>(frame), rect[0].get<float>() + rect[2].get<float>() / 2,
            rect[1].get<float>() + rect[3].get<float>() / 2};
  }
  TempFolder folder;
};

TEST_F(HudScenario, TheProgressBarRisesWithTheRideAndTheRestartButtonPlaysTheLevelAgain) {
  nlohmann::json lobby = Run(60, {}, "lobby");
  ASSERT_TRUE(lobby["hud"]["rects"].contains("StartButton")) << lobby["hud"].dump();
  // Buttons are located in one run and tapped in another, which relies on the layout being the
  // same in both.
  const auto start = TapAt(70, lobby["hud"]["rects"]["StartButton"]);

  // The same tap in both runs, so they differ only in length: they end 130 and 330 frames after
  // the press.
  nlohmann::json early = Run(200, {start}, "early");
  nlohmann::json later = Run(400, {start}, "later");
  ASSERT_EQ(later["hud"]["hudOpen"], true) << later["hud"].dump();
  const double earlyProgress = early["hud"]["progress"].get<double>();
  EXPECT_GT(earlyProgress, 0.0);
  EXPECT_GT(later["hud"]["progress"].get<double>(), earlyProgress);
  EXPECT_LT(later["hud"]["progress"].get<double>(), 1.0);
  EXPECT_EQ(later["hud"]["coinsText"], "0");
  ASSERT_TRUE(later["hud"]["rects"].contains("RestartButton")) << later["hud"].dump();
  const nlohmann::json restartRect = later["hud"]["rects"]["RestartButton"];

  // Restarted: back in the lobby with the same level waiting, nothing counted as finished.
  nlohmann::json restarted = Run(320, {start, TapAt(200, restartRect)}, "restarted");
  EXPECT_EQ(restarted["level"]["state"], "WaitingToStart");
  EXPECT_EQ(restarted["level"]["name"], "Level_1_");
  EXPECT_EQ(restarted["hud"]["lobbyOpen"], true);
  EXPECT_EQ(restarted["hud"]["hudOpen"], false);
  EXPECT_TRUE(restarted["levels"].empty()) << restarted["levels"].dump();

  // And the lobby's start button starts it again.
  nlohmann::json again =
      Run(420, {start, TapAt(200, restartRect), TapAt(330, lobby["hud"]["rects"]["StartButton"])}, "again");
  EXPECT_EQ(again["level"]["state"], "UserInput");
  EXPECT_EQ(again["hud"]["hudOpen"], true);
  // This run ends 90 frames after its second start, fewer than the 130 of the early run, so its
  // progress should not exceed that run's by more than the margin.
  EXPECT_LT(again["hud"]["progress"].get<double>(), earlyProgress + 0.05) << "the ride began from the start again";
}

}  // namespace
