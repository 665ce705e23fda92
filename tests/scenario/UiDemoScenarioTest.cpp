// The UI demo, headless: scripted taps on its button count into the summary, a tap beside it does
// not, and the back key asks once before it quits. The button's place comes from the demo's own
// summary of a first short run, so the script taps wherever the layout puts it.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

struct Tap {
  int frame;
  float x, y;
};

nlohmann::json Script(const std::vector<Tap>& taps, const std::vector<int>& backFrames) {
  nlohmann::json events = nlohmann::json::array();
  for (const Tap& t : taps) {
    events.push_back({{"frame", t.frame}, {"type", "PointerDown"}, {"position", {t.x, t.y}}});
    events.push_back({{"frame", t.frame + 2}, {"type", "PointerUp"}, {"position", {t.x, t.y}}});
  }
  for (int frame : backFrames) {
    events.push_back({{"frame", frame}, {"type", "KeyDown"}, {"key", "Escape"}});
    events.push_back({{"frame", frame + 1}, {"type", "KeyUp"}, {"key", "Escape"}});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const nlohmann::json& a, const nlohmann::json& b) { return a["frame"] < b["frame"]; });
  return {{"events", events}};
}

class UiDemoScenario : public ::testing::Test {
 protected:
  // Runs the demo headless at the given size and returns its summary.
  nlohmann::json Run(const std::vector<std::string>& extra, const std::string& name) {
    std::vector<std::string> args = {"--headless", "--demo", "ui", "--data-dir", folder.file("data"),
                                     "--summary", folder.file(name + ".json"), "--log-level", "warning"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = scenario::RunHewn(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json summary = ReadJson(folder.file(name + ".json"));
    EXPECT_TRUE(summary.is_object() && summary.contains("demo")) << run.output;
    return summary;
  }
  nlohmann::json RunScript(const nlohmann::json& script, const std::string& name, const std::string& window) {
    std::ofstream(folder.file(name + "-input.json")) << script.dump();
    return Run({"--frames", "120", "--window", window, "--input-script", folder.file(name + "-input.json")}, name);
  }
  scenario::TempFolder folder;
};

TEST_F(UiDemoScenario, TwoTapsOnTheButtonCountTwoAndBackAsksBeforeQuitting) {
  for (const std::string window : {"540x960", "1080x2340"}) {
    SCOPED_TRACE(window);
    nlohmann::json layout = Run({"--frames", "2", "--window", window}, "layout-" + window);
    const auto& button = layout["demo"]["rects"]["ClickButton"];
    ASSERT_EQ(button.size(), 4u) << layout.dump();
    float cx = button[0].get<float>() + button[2].get<float>() / 2, cy = button[1].get<float>() + button[3].get<float>() / 2;
    float beside = button[0].get<float>() - 10.0f;  // just left of the button, on the background
    EXPECT_EQ(layout["demo"]["clicks"], 0);
    EXPECT_EQ(layout["demo"]["toggle"], true);

    // Two taps on the button, one beside it, and one back press: the demo keeps running and asks.
    nlohmann::json once = RunScript(Script({{10, cx, cy}, {20, beside, cy}, {30, cx, cy}}, {50}), "once-" + window, window);
    const auto& demo = once["demo"];
    EXPECT_EQ(demo["clicks"], 2) << demo.dump();
    EXPECT_EQ(demo["backPresses"], 1);
    EXPECT_EQ(demo["backMessage"], "Press back again to quit");
    EXPECT_EQ(once["frames"], 120) << "one back press does not quit";
    EXPECT_TRUE(once["errors"].empty()) << once["errors"].dump();

    // A second press quits at once.
    nlohmann::json twice = RunScript(Script({{10, cx, cy}}, {30, 60}), "twice-" + window, window);
    EXPECT_EQ(twice["demo"]["clicks"], 1);
    EXPECT_EQ(twice["demo"]["backPresses"], 2);
    EXPECT_LE(twice["frames"].get<int>(), 62) << "the second back press ends the run";
  }
}

TEST_F(UiDemoScenario, TapsFlipTheToggle) {
  nlohmann::json layout = Run({"--frames", "2"}, "layout");
  const auto& rect = layout["demo"]["rects"]["SoundToggle"];
  ASSERT_EQ(rect.size(), 4u) << layout.dump();
  float cx = rect[0].get<float>() + rect[2].get<float>() / 2, cy = rect[1].get<float>() + rect[3].get<float>() / 2;
  struct Case {
    const char* name;
    int taps;
    bool on;
  };
  for (const Case c : {Case{"one tap turns it off", 1, false}, Case{"a second turns it on again", 2, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<Tap> taps;
    for (int i = 0; i < c.taps; ++i) taps.push_back({10 + 10 * i, cx, cy});
    nlohmann::json summary = RunScript(Script(taps, {}), std::string("toggle-") + std::to_string(c.taps), "540x960");
    EXPECT_EQ(summary["demo"]["toggle"], c.on);
    EXPECT_EQ(summary["demo"]["clicks"], 0) << "the toggle is not the button";
  }
}

// The notch is given as top and bottom insets; anything else stops with status 2 naming the flag.
TEST(UiDemoCommandLine, SafeAreaTakesTwoInsetsThatLeaveSomeOfTheWindow) {
  scenario::TempFolder folder;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {"insets", {"--safe-area", "120,60", "--window", "1080x2340"}, 0},
      {"none", {"--safe-area", "0,0"}, 0},
      {"one number", {"--safe-area", "120"}, 2},
      {"negative", {"--safe-area", "-5,10"}, 2},
      {"not numbers", {"--safe-area", "top,bottom"}, 2},
      {"nothing left of the window", {"--safe-area", "500,460", "--window", "540x960"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--headless", "--demo", "ui", "--frames", "2", "--data-dir", folder.file("data"),
                                     "--log-level", "warning"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = scenario::RunHewn(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    if (c.exitCode == 2) {
      EXPECT_NE(run.output.find("--safe-area"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
