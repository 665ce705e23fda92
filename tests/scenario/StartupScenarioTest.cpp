// The real program, headless on the virtual clock: the start-up reaches every stage in order, and
// a wrong command line is refused with status 2 and a message.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

// Compared as a whole with the summary's stage names, so a missing, extra, repeated or swapped
// stage fails the test. A new start-up stage has to be added here at its place.
const std::vector<std::string> kStagesInOrder{
    "GameManagerCreated", "RemoteVariablesReceived", "InitStarted",        "LevelLoadStarted",
    "UIStarted",          "ConsentSettled",          "CloudServicesReady", "AdsStarted",
    "AttributionStarted", "FirebaseCheckStarted",    "FirebaseReady"};

TEST(StartupScenario, HeadlessRunReachesEveryStageInOrder) {
  TempFolder folder;
  auto run = RunHewn({"--headless", "--frames", "600", "--data-dir", folder.file("data"), "--summary",
                      folder.file("s.json"), "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  ASSERT_TRUE(summary.is_object()) << "summary is not JSON";
  EXPECT_EQ(summary["frames"], 600);
  // 600 frames in 10 seconds means 60 steps a second; the small tolerance absorbs the rounding of
  // a summed time.
  EXPECT_NEAR(summary["simulatedSeconds"].get<double>(), 10.0, 1e-6);
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();

  std::vector<std::string> names;
  // Starting below zero lets a first stage at 0 seconds pass, and "not earlier than" lets several
  // stages share one frame.
  double previous = -1.0;
  for (const auto& stage : summary["stages"]) {
    names.push_back(stage["name"]);
    EXPECT_GE(stage["atSeconds"].get<double>(), previous) << stage["name"];
    previous = stage["atSeconds"].get<double>();
  }
  EXPECT_EQ(names, kStagesInOrder);
}

TEST(StartupScenario, StagesKeepTheirPacingOnTheVirtualClock) {
  // Two real-time seconds separate the ads from Firebase: 1 s before attribution, 1 s after it.
  TempFolder folder;
  // At 60 steps a second, 300 frames are 5 simulated seconds, which must hold the start-up up to
  // the Firebase check, both one-second waits included.
  auto run = RunHewn({"--headless", "--frames", "300", "--data-dir", folder.file("data"), "--summary",
                      folder.file("s.json"), "--log-level", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, double> at;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  for (const auto& stage : summary["stages"]) {
    at[stage["name"].get<std::string>()] = stage["atSeconds"].get<double>();
  }
  // operator[] on a map would add a missing stage at 0.0 and make the differences below
  // meaningless, so presence is checked first.
  ASSERT_TRUE(at.count("AdsStarted") && at.count("AttributionStarted") && at.count("FirebaseCheckStarted"));
  // The tolerance of 1/30 s is two frames at 60 a second, since a wait can only end on a frame.
  EXPECT_NEAR(at["AttributionStarted"] - at["AdsStarted"], 1.0, 1.0 / 30);
  EXPECT_NEAR(at["FirebaseCheckStarted"] - at["AttributionStarted"], 1.0, 1.0 / 30);
}

// The two runs differ only in where they write the summary, and they share one data folder. Only
// the stages, with their names and times, are compared.
TEST(StartupScenario, SameSeedGivesTheSameRun) {
  TempFolder folder;
  for (const char* name : {"a.json", "b.json"}) {
    auto run = RunHewn({"--headless", "--frames", "200", "--seed", "7", "--data-dir", folder.file("data"), "--summary",
                        folder.file(name), "--log-level", "off"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  nlohmann::json a = ReadJson(folder.file("a.json"));
  nlohmann::json b = ReadJson(folder.file("b.json"));
  EXPECT_EQ(a["stages"], b["stages"]);
}

// One refused command line and the text its output must contain. That text also names the test
// case, so it has to start with two dashes.
struct WrongCommandLine {
  std::vector<std::string> arguments;
  std::string mentions;
};

class WrongCommandLineTest : public ::testing::TestWithParam<WrongCommandLine> {};

TEST_P(WrongCommandLineTest, ExitsWithStatusTwoAndSaysWhatWasWrong) {
  auto run = RunHewn(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().mentions), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Usage:"), std::string::npos) << run.output;
}

// The cases cover an unknown flag, values of the wrong form or range, a content folder that does
// not exist, and a screenshot asked for in a headless run.
INSTANTIATE_TEST_SUITE_P(
    Flags, WrongCommandLineTest,
    ::testing::Values(WrongCommandLine{{"--bogus"}, "--bogus"}, WrongCommandLine{{"--frames", "ten"}, "--frames"},
                      WrongCommandLine{{"--frames", "0"}, "--frames"}, WrongCommandLine{{"--seed", "-1"}, "--seed"},
                      WrongCommandLine{{"--log-level", "loud"}, "--log-level"},
                      WrongCommandLine{{"--window", "wide"}, "--window"},
                      WrongCommandLine{{"--content", "/nonexistent/hewn"}, "--content"},
                      WrongCommandLine{{"--headless", "--screenshot", "x.png"}, "--screenshot"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the leading dashes are
      // dropped and inner ones replaced: "--log-level" at index 4 becomes "log_level_4". The index
      // keeps the two "--frames" cases apart, as "frames_1" and "frames_2".
      std::string name = info.param.mentions.substr(2);
      for (char& c : name) c = c == '-' ? '_' : c;
      return name + "_" + std::to_string(info.index);
    });

TEST(StartupScenario, BrokenGameConfigurationIsReportedWithFileAndPath) {
  TempFolder folder;
  // The run gets its own copy of the content, so overwriting the configuration leaves the shipped
  // folder, which other tests read, untouched.
  std::filesystem::copy(HEWN_CONTENT_DIR, folder.file("content"), std::filesystem::copy_options::recursive);
  {
    // Opening for output empties the copied file, so these two fields are all it holds; the block
    // closes it before the program starts.
    std::ofstream config(folder.file("content/config/GameConfig.json"));
    // The cooldown is given as text to provoke the error, beside a second field that holds a plain
    // number.
    config << R"({ "m_vibrationCooldown": "fast", "m_playerMaxHealth": 3 })";
  }
  auto run = RunHewn({"--headless", "--frames", "5", "--content", folder.file("content"), "--data-dir",
                      folder.file("data"), "--summary", folder.file("s.json")});
  ASSERT_EQ(run.exitCode, 0) << run.output;  // a wrong field keeps its default; the game still starts
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  bool named = false;
  for (const auto& error : summary["errors"]) {
    std::string text = error;
    // File and field path must occur in the same error entry, so two separate errors naming one
    // each don't count. Once found, the flag stays true whatever other errors follow.
    named = named || (text.find("config/GameConfig.json") != std::string::npos &&
                      text.find("/m_vibrationCooldown") != std::string::npos);
  }
  EXPECT_TRUE(named) << summary["errors"].dump();
}

}  // namespace
