// A level lost by three hits, in the real program headless at 30 and 60 frames per second: a drag
// starts the level, the player rides into three Enemy-layer blocks standing on the path, the third
// block kills it and the level ends Lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HewnProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPlayerFixtures = fs::path(HEWN_SCENARIO_FIXTURES) / "player";

// The shipped content with the level list replaced by the one fixture level.
void MakeContent(const scenario::TempFolder& folder) {
  const fs::path content = folder.file("content");
  fs::copy(HEWN_CONTENT_DIR, content, fs::copy_options::recursive);
  fs::copy_file(kPlayerFixtures / "LevelsOrderConfig.json", content / "config/LevelsOrderConfig.json",
                fs::copy_options::overwrite_existing);
  fs::copy_file(kPlayerFixtures / "Level_PlayerBlocks_.json", content / "levels/Level_PlayerBlocks_.json");
}

std::vector<std::string> LinesWith(const std::string& output, const std::string& fragment) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find(fragment) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

class PlayerLoseScenario : public ::testing::TestWithParam<int> {};

TEST_P(PlayerLoseScenario, ThreeBlocksOnThePathLoseTheLevel) {
  const int fps = GetParam();
  scenario::TempFolder folder;
  MakeContent(folder);
  auto run = scenario::RunHewn({"--headless", "--fps", std::to_string(fps), "--frames", std::to_string(12 * fps),
                                "--levels", "1",
                                "--content", folder.file("content"), "--data-dir", folder.file("data"),
                                "--input-script", (kPlayerFixtures / "drag-to-start.json").string(), "--summary",
                                folder.file("s.json"), "--log-level", "info"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(folder.file("s.json"));
  nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << "summary is not JSON";
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();

  ASSERT_TRUE(summary.contains("level")) << summary.dump();
  EXPECT_EQ(summary["level"]["name"], "Level_PlayerBlocks_");
  EXPECT_EQ(summary["level"]["state"], "Lost");
  ASSERT_TRUE(summary.contains("player")) << summary.dump();
  EXPECT_EQ(summary["player"]["health"], 0);
  EXPECT_EQ(summary["player"]["alive"], false);
  // The run ends with the level's failure, before the lose screen's retry could reload it.
  ASSERT_EQ(summary["levels"].size(), 1u) << summary.dump();
  EXPECT_EQ(summary["levels"][0]["result"], "lost");

  // One hit per block, each costing one health, and the death on the third.
  const std::vector<std::string> hits = LinesWith(run.output, "Player: TakeDamage: hit");
  ASSERT_EQ(hits.size(), 3u) << run.output;
  EXPECT_NE(hits[0].find("2 health left"), std::string::npos) << hits[0];
  EXPECT_NE(hits[1].find("1 health left"), std::string::npos) << hits[1];
  EXPECT_NE(hits[2].find("0 health left"), std::string::npos) << hits[2];
  EXPECT_EQ(LinesWith(run.output, "Player: Die:").size(), 1u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PlayerLoseScenario, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST(PlayerWaitScenario, WithoutADragTheLevelWaitsAndNothingIsHit) {
  scenario::TempFolder folder;
  MakeContent(folder);
  auto run = scenario::RunHewn({"--headless", "--frames", "300", "--content", folder.file("content"), "--data-dir",
                                folder.file("data"), "--summary", folder.file("s.json"), "--log-level", "info"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(folder.file("s.json"));
  nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(summary.contains("level")) << summary.dump();
  EXPECT_EQ(summary["level"]["state"], "WaitingToStart");
  EXPECT_EQ(summary["player"]["health"], 3);
  EXPECT_TRUE(LinesWith(run.output, "Player: TakeDamage").empty()) << run.output;
}

}  // namespace
