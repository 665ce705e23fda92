// The real program, headless, on a phone-shaped screen with and without a notch: the lobby opens with
// the first level (its label, its parts inside the safe area), a scripted tap on its start button
// starts the level and the HUD takes over, and a tap beside the button starts nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

struct Screen {
  const char* window;
  const char* insets;
};
constexpr Screen kScreens[] = {{"540x960", "0,0"}, {"1080x2340", "120,60"}};

class LobbyScenario : public ::testing::Test {
 protected:
  // Runs the shipped game for `frames` with taps (frame, x, y) and returns its summary.
  nlohmann::json Run(const Screen& screen, int frames, const std::vector<std::array<float, 3>>& taps,
                     const std::string& name) {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& tap : taps) {
      events.push_back({{"frame", static_cast<int>(tap[0])}, {"type", "PointerDown"}, {"position", {tap[1], tap[2]}}});
      events.push_back(
          {{"frame", static_cast<int>(tap[0]) + 2}, {"type", "PointerUp"}, {"position", {tap[1], tap[2]}}});
    }
    std::ofstream(folder.file(name + "-input.json")) << nlohmann::json{{"events", events}}.dump();
    auto run =
        RunHewn({"--headless", "--content", HEWN_CONTENT_DIR, "--window", screen.window, "--safe-area", screen.insets,
                 "--frames", std::to_string(frames), "--input-script", folder.file(name + "-input.json"), "--data-dir",
                 folder.file(name + "-data"), "--summary", folder.file(name + ".json"), "--log-level", "warning"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json summary = ReadJson(folder.file(name + ".json"));
    EXPECT_TRUE(summary.is_object() && summary.contains("hud")) << run.output;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
    return summary;
  }
  static std::array<float, 2> Centre(const nlohmann::json& rect) {
    return {rect[0].get<float>() + rect[2].get<float>() / 2, rect[1].get<float>() + rect[3].get<float>() / 2};
  }
  static bool Inside(const nlohmann::json& rect, const nlohmann::json& area) {
    return rect[0].get<float>() >= area[0].get<float>() - 1 && rect[1].get<float>() >= area[1].get<float>() - 1 &&
           rect[0].get<float>() + rect[2].get<float>() <= area[0].get<float>() + area[2].get<float>() + 1 &&
           rect[1].get<float>() + rect[3].get<float>() <= area[1].get<float>() + area[3].get<float>() + 1;
  }
  TempFolder folder;
};

TEST_F(LobbyScenario, TheStartButtonStartsTheLevelAndATapBesideItDoesNot) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.window);
    const std::string tag = screen.window;
    nlohmann::json layout = Run(screen, 60, {}, "layout-" + tag);
    const nlohmann::json& lobby = layout["hud"];
    ASSERT_EQ(lobby["lobbyOpen"], true) << lobby.dump();
    EXPECT_EQ(lobby["hudOpen"], false);
    EXPECT_EQ(lobby["levelLabel"], "LEVEL 1");
    EXPECT_EQ(lobby["coinsText"], "0");
    EXPECT_EQ(layout["level"]["state"], "WaitingToStart");
    EXPECT_TRUE(lobby["outsideSafeArea"].empty()) << lobby["outsideSafeArea"].dump();
    for (const char* part : {"LevelLabel", "StartButton", "SettingsButton", "Coins"}) {
      ASSERT_TRUE(lobby["rects"].contains(part)) << part << " " << lobby.dump();
      EXPECT_TRUE(Inside(lobby["rects"][part], lobby["safeArea"])) << part;
    }
    EXPECT_FALSE(lobby["rects"].contains("ShopButton")) << "the shop comes after the first levels";

    const auto button = Centre(lobby["rects"]["StartButton"]);
    nlohmann::json started = Run(screen, 130, {{70, button[0], button[1]}}, "start-" + tag);
    EXPECT_EQ(started["level"]["state"], "UserInput");
    EXPECT_EQ(started["hud"]["lobbyOpen"], false);
    EXPECT_EQ(started["hud"]["hudOpen"], true);
    EXPECT_EQ(started["hud"]["levelLabel"], "LEVEL 1");
    EXPECT_GT(started["hud"]["progress"].get<double>(), 0.0) << "the ride began";
    EXPECT_TRUE(started["hud"]["outsideSafeArea"].empty()) << started["hud"]["outsideSafeArea"].dump();

    // Beside the button, on the level behind the lobby: a tap is no start (only a drag is).
    const auto& rect = lobby["rects"]["StartButton"];
    const float beside = rect[0].get<float>() - 12.0f;
    nlohmann::json missed = Run(screen, 130, {{70, beside, button[1]}}, "beside-" + tag);
    EXPECT_EQ(missed["level"]["state"], "WaitingToStart");
    EXPECT_EQ(missed["hud"]["lobbyOpen"], true);
  }
}

}  // namespace
