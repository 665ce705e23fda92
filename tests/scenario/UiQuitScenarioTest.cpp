// The back key in the lobby of the real game, headless: it asks "Quit?" in a message box; a scripted
// tap on Yes ends the run, a tap on No or a second back press closes the box and the game goes on.
// The buttons' places come from the summary of a first run, so the taps land wherever the layout
// puts them, at a phone size and at a tall one with a notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

constexpr int kBackFrame = 40;
constexpr int kAnswerFrame = 80;

nlohmann::json ReadSummary(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

struct Step {
  int frame;
  std::string what;  // "back", or "tap" at x, y
  float x = 0, y = 0;
};

nlohmann::json Script(const std::vector<Step>& steps) {
  nlohmann::json events = nlohmann::json::array();
  for (const Step& s : steps) {
    if (s.what == "back") {
      events.push_back({{"frame", s.frame}, {"type", "KeyDown"}, {"key", "Escape"}});
      events.push_back({{"frame", s.frame + 1}, {"type", "KeyUp"}, {"key", "Escape"}});
    } else {
      events.push_back({{"frame", s.frame}, {"type", "PointerDown"}, {"position", {s.x, s.y}}});
      events.push_back({{"frame", s.frame + 2}, {"type", "PointerUp"}, {"position", {s.x, s.y}}});
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const nlohmann::json& a, const nlohmann::json& b) { return a["frame"] < b["frame"]; });
  return {{"events", events}};
}

class UiQuitScenario : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  nlohmann::json Run(const std::vector<Step>& steps, int frames, const std::string& name, int* exitCode = nullptr) {
    std::ofstream(folder.file(name + "-input.json")) << Script(steps).dump();
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     std::to_string(frames),
                                     "--data-dir",
                                     folder.file(name + "-data"),
                                     "--summary",
                                     folder.file(name + ".json"),
                                     "--input-script",
                                     folder.file(name + "-input.json"),
                                     "--log-level",
                                     "warning"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    auto run = scenario::RunHewn(args);
    if (exitCode) *exitCode = run.exitCode;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json summary = ReadSummary(folder.file(name + ".json"));
    EXPECT_TRUE(summary.is_object() && summary.contains("ui")) << run.output;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
    return summary;
  }
  static std::pair<float, float> Centre(const nlohmann::json& rect) {
    return {rect[0].get<float>() + rect[2].get<float>() / 2, rect[1].get<float>() + rect[3].get<float>() / 2};
  }
  scenario::TempFolder folder;
};

TEST_P(UiQuitScenario, BackInTheLobbyAsksAndTheAnswerIsHeard) {
  // Asked: the box is up with Yes and No, and the level still waits for its start.
  nlohmann::json asked = Run({{kBackFrame, "back"}}, kAnswerFrame, "asked");
  ASSERT_TRUE(asked["ui"].contains("messageBox")) << asked["ui"].dump();
  const auto& box = asked["ui"]["messageBox"];
  EXPECT_EQ(box["title"], "Quit?");
  EXPECT_EQ(box["message"], "Do you want to quit the game?");
  ASSERT_TRUE(box["buttons"].contains("Yes") && box["buttons"].contains("No")) << box.dump();
  EXPECT_EQ(box["buttons"].size(), 2u);
  EXPECT_EQ(asked["ui"]["popupWindowCount"], 1);
  EXPECT_EQ(asked["level"]["state"], "WaitingToStart");
  EXPECT_EQ(asked["frames"], kAnswerFrame);
  const auto [yesX, yesY] = Centre(box["buttons"]["Yes"]);
  const auto [noX, noY] = Centre(box["buttons"]["No"]);
  EXPECT_LT(yesX, noX) << "Yes on the left, No on the right, side by side";
  EXPECT_FLOAT_EQ(yesY, noY);

  // Yes quits the game at once.
  nlohmann::json yes = Run({{kBackFrame, "back"}, {kAnswerFrame, "tap", yesX, yesY}}, 400, "yes");
  EXPECT_LE(yes["frames"].get<int>(), kAnswerFrame + 4) << "the run ends with the answer";

  // No, or the back key again, closes the box and the game goes on in the lobby.
  for (const auto& [name, answer] :
       {std::pair{"no", Step{kAnswerFrame, "tap", noX, noY}}, std::pair{"back-again", Step{kAnswerFrame, "back"}}}) {
    SCOPED_TRACE(name);
    nlohmann::json closed = Run({{kBackFrame, "back"}, answer}, kAnswerFrame + 60, name);
    EXPECT_EQ(closed["frames"], kAnswerFrame + 60) << "the game keeps running";
    EXPECT_FALSE(closed["ui"].contains("messageBox")) << closed["ui"].dump();
    EXPECT_EQ(closed["ui"]["popupWindowCount"], 0);
    EXPECT_EQ(closed["level"]["state"], "WaitingToStart") << "the answer does not start the level";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, UiQuitScenario,
                         ::testing::Values(std::vector<std::string>{"--window", "540x960"},
                                           std::vector<std::string>{"--window", "1080x2340", "--safe-area", "120,60"}),
                         [](const auto& info) {
                           return info.index == 0 ? std::string("phone") : std::string("notch");
                         });

}  // namespace
