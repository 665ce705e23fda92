// The real program, headless at 30 and at 60 frames per second: a boss level is won when its boss is
// gone, long before the end of its path, after the boss level's own win delay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

namespace fs = std::filesystem;
using scenario::RunHewn;
using scenario::TempFolder;

const fs::path kFixtures = fs::path(HEWN_SCENARIO_FIXTURES);
// The boss goes this long after the level is made (its holder's destroy timer).
constexpr double kBossLifeSeconds = 6.0;

// A straight path far too long to ride in the run, and the shipped boss under a holder that
// destroys itself (and so the boss) after kBossLifeSeconds.
nlohmann::json BossLevel(const std::string& name) {
  nlohmann::json boss = {{"template", "enemies/EnemyBoss"}, {"name", "Boss"}, {"position", {0, 0, 0}}};
  nlohmann::json holder = {{"name", "BossHolder"},
                           {"position", {0, 0, 30}},
                           {"components", {{{"type", "DestroyTimer"}, {"m_duration", kBossLifeSeconds}}}},
                           {"children", {boss}}};
  return {{"name", name},
          {"components",
           {{{"type", "LevelManager"},
             {"m_path", {{"nodes", {{{"position", {0, 0, 0}}}, {{"position", {0, 0, 400}}}}}}}}}},
          {"children", {holder}}};
}

void MakeContent(const TempFolder& folder, const std::string& levelName) {
  fs::copy(HEWN_CONTENT_DIR, folder.file("content"), fs::copy_options::recursive);
  std::ofstream(folder.file("content/levels/" + levelName + ".json")) << BossLevel(levelName).dump(2);
  nlohmann::json list = {
      {"androidLevelFunnels",
       {{{"prefabsPath", "levels"},
         {"platformPostfix", ""},
         {"datas", {{{"Name", levelName}, {"Icon", "Boss"}, {"Difficulty", "Hard"}}}}}}}};
  std::ofstream(folder.file("content/config/LevelsOrderConfig.json")) << list.dump(2);
}

class BossLevelScenario : public ::testing::TestWithParam<int> {};

TEST_P(BossLevelScenario, TheLevelIsWonWhenTheBossIsGone) {
  const int fps = GetParam();
  const std::string name = "Level_1_Boss_";
  TempFolder folder;
  MakeContent(folder, name);
  auto run = RunHewn({"--headless", "--fps", std::to_string(fps), "--frames", std::to_string(30 * fps), "--levels",
                      "1", "--content", folder.file("content"), "--data-dir", folder.file("data"), "--input-script",
                      (kFixtures / "player/drag-to-start.json").string(), "--summary", folder.file("s.json"),
                      "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  ASSERT_TRUE(summary.is_object()) << run.output;
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  ASSERT_EQ(summary["levels"].size(), 1u) << summary.dump();
  const nlohmann::json& level = summary["levels"][0];
  EXPECT_EQ(level["name"], name);
  EXPECT_EQ(level["result"], "won") << level.dump();
  EXPECT_LT(level["progress"].get<double>(), 0.5) << "won by the boss, not by the end of the path: " << level.dump();

  // The end event comes the boss level's delay after the first frame without the boss; the record
  // counts from the load request, a few frames before the level and its timer exist.
  nlohmann::json common = ReadJson(fs::path(HEWN_CONTENT_DIR) / "config/CommonLevelConfig.json");
  const double bossDelay = common["winDelayInBossLevels"].get<double>();
  ASSERT_NE(bossDelay, common["winDelayInDefaultLevels"].get<double>()) << "the delays must differ to tell them apart";
  EXPECT_NEAR(level["seconds"].get<double>(), kBossLifeSeconds + bossDelay, 6.0 / fps) << level.dump();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BossLevelScenario, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
