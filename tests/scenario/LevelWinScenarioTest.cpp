// The real program, headless: a level is won by riding its path to the end, at 30 and at 60 frames
// per second, and its record in the summary says so with the ride's length in time; after the win
// the game carries on to the next level of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

using scenario::WriteJson;

// A level with nothing but a straight path of `length` along +z.
nlohmann::json StraightLevel(const std::string& name, float length) {
  return {{"name", name},
          {"components",
           {{{"type", "LevelManager"},
             {"m_path", {{"nodes", {{{"position", {0, 0, 0}}}, {{"position", {0, 0, length}}}}}}}}}}};
}

// The shipped content with the level list replaced by straight levels (name, length).
void MakeContent(const TempFolder& folder, const std::vector<std::pair<std::string, float>>& levels) {
  std::filesystem::copy(HEWN_CONTENT_DIR, folder.file("content"), std::filesystem::copy_options::recursive);
  nlohmann::json datas = nlohmann::json::array();
  for (const auto& [name, length] : levels) {
    WriteJson(folder.file("content/levels/" + name + ".json"), StraightLevel(name, length));
    datas.push_back({{"Name", name}, {"Icon", "Normal"}, {"Difficulty", "Easy"}});
  }
  WriteJson(folder.file("content/config/LevelsOrderConfig.json"),
            {{"androidLevelFunnels", {{{"prefabsPath", "levels"}, {"platformPostfix", ""}, {"datas", datas}}}}});
}

// The path speed of the level with this number (1-based): the path configuration of the player
// configuration that the level list's position gets.
double DefaultSpeedOfLevel(int levelNumber) {
  const std::string config = std::string(HEWN_CONTENT_DIR) + "/config/";
  nlohmann::json perLevel = ReadJson(config + "PlayerToLevelsConfig.json");
  std::string playerConfig = perLevel["defaultPlayerConfig"].get<std::string>();
  for (const auto& entry : perLevel["playerConfigs"]) {
    if (entry["levelCount"].get<int>() == levelNumber) {
      playerConfig = entry["playerConfig"].get<std::string>();
      break;
    }
  }
  nlohmann::json player = ReadJson(config + playerConfig + ".json");
  nlohmann::json movement = ReadJson(config + player["splineMovementConfig"].get<std::string>() + ".json");
  return movement["defaultSpeed"].get<double>();
}

// What the ride of a won level should take: the path at the level's default speed, then the win delay.
double RideSeconds(float length, int levelNumber) {
  nlohmann::json common = ReadJson(std::string(HEWN_CONTENT_DIR) + "/config/CommonLevelConfig.json");
  return length / DefaultSpeedOfLevel(levelNumber) + common["winDelayInDefaultLevels"].get<double>();
}

class LevelWinScenarioTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelWinScenarioTest, RidingToTheEndOfThePathWinsTheLevel) {
  const int fps = GetParam();
  const float length = 24.0f;
  TempFolder folder;
  MakeContent(folder, {{"Level_Straight_", length}});
  // One drag, as a person starts a level.
  WriteJson(folder.file("drag.json"), {{"events",
                                        {{{"time", 0.5},
                                          {"type", "Drag"},
                                          {"position", {270, 300}},
                                          {"to", {270, 600}},
                                          {"seconds", 0.3},
                                          {"steps", 10}}}}});
  const int frameCap = 60 * fps;
  auto run = RunHewn({"--headless", "--fps", std::to_string(fps), "--content", folder.file("content"), "--data-dir",
                      folder.file("data"), "--input-script", folder.file("drag.json"), "--levels", "1", "--frames",
                      std::to_string(frameCap), "--summary", folder.file("s.json"), "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  ASSERT_TRUE(summary.is_object()) << "summary is not JSON";
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  EXPECT_LT(summary["frames"].get<int>(), frameCap) << "--levels 1 should end the run at the level's end";
  ASSERT_EQ(summary["levels"].size(), 1u) << summary["levels"].dump();

  const nlohmann::json& level = summary["levels"][0];
  EXPECT_EQ(level["name"], "Level_Straight_");
  EXPECT_EQ(level["result"], "won");
  EXPECT_EQ(level["progress"].get<double>(), 1.0);
  ASSERT_TRUE(level["startSeconds"].is_number()) << level.dump();
  const double start = level["startSeconds"].get<double>();
  EXPECT_GT(start, 0.3) << "the level waited for the drag";
  EXPECT_LT(start, 1.0);
  // From the start to the end event: the ride and the win delay, give or take a few frames.
  EXPECT_NEAR(level["seconds"].get<double>() - start, RideSeconds(length, 1), 4.0 / fps) << level.dump();
  for (const char* count : {"slices", "kills", "coins", "keys"}) EXPECT_EQ(level[count], 0) << count;
  EXPECT_NEAR(summary["simulatedSeconds"].get<double>(), summary["frames"].get<double>() / fps, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, LevelWinScenarioTest, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST(LevelWinScenario, AfterAWinTheGameGoesOnToTheNextLevel) {
  TempFolder folder;
  MakeContent(folder, {{"Level_Long_", 30.0f}, {"Level_Short_", 12.0f}});
  auto run =
      RunHewn({"--headless", "--autoplay", "--content", folder.file("content"), "--data-dir", folder.file("data"),
               "--levels", "2", "--frames", "6000", "--summary", folder.file("s.json"), "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  ASSERT_EQ(summary["levels"].size(), 2u) << summary.dump();
  EXPECT_EQ(summary["levels"][0]["name"], "Level_Long_");
  EXPECT_EQ(summary["levels"][1]["name"], "Level_Short_");
  for (const auto& level : summary["levels"]) {
    EXPECT_EQ(level["result"], "won") << level.dump();
    ASSERT_TRUE(level["startSeconds"].is_number()) << level.dump();
  }
  EXPECT_NEAR(summary["levels"][1]["seconds"].get<double>() - summary["levels"][1]["startSeconds"].get<double>(),
              RideSeconds(12.0f, 2), 4.0 / 60.0);
}

}  // namespace
