// The real program played by the bot, headless: it finishes the first levels of the shipped list
// (five, or all of them when the list is shorter) and wins nearly all of them; one seed gives one
// run, another seed another way of playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

// How many levels the bot plays: five, or the whole list when it is shorter.
int LevelsToPlay() {
  nlohmann::json order = ReadJson(std::string(HEWN_CONTENT_DIR) + "/config/LevelsOrderConfig.json");
  size_t count = order["androidLevelFunnels"][0]["datas"].size();
  return static_cast<int>(std::min<size_t>(5, count));
}

// One autoplayed run in a fresh data folder (the save file would move the next run on a level).
nlohmann::json Autoplay(const TempFolder& folder, const std::string& tag, uint64_t seed, int levels,
                        const std::string& style = "fight", const std::string& content = HEWN_CONTENT_DIR) {
  const int frameCap = levels * 90 * 60;
  auto run = RunHewn({"--headless", "--autoplay=" + style, "--levels", std::to_string(levels), "--seed", std::to_string(seed),
                      "--frames", std::to_string(frameCap), "--data-dir", folder.file("data-" + tag), "--summary",
                      folder.file(tag + ".json"), "--log-level", "warning", "--content", content});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file(tag + ".json"));
  EXPECT_TRUE(summary.is_object()) << "no summary from run " << tag;
  if (summary.is_object()) {
    EXPECT_LT(summary["frames"].get<int>(), frameCap) << "run " << tag << " did not finish its levels";
  }
  return summary;
}

TEST(AutoplayScenario, TheBotFinishesTheFirstLevelsAndWinsNearlyAll) {
  TempFolder folder;
  const int levels = LevelsToPlay();
  ASSERT_GE(levels, 1);
  nlohmann::json summary = Autoplay(folder, "run", 1, levels);
  ASSERT_TRUE(summary.is_object());
  ASSERT_EQ(summary["levels"].size(), static_cast<size_t>(levels)) << summary["levels"].dump();
  int won = 0;
  int projectilesMet = 0;
  for (const auto& level : summary["levels"]) {
    const std::string result = level["result"];
    EXPECT_TRUE(result == "won" || result == "lost") << level.dump();
    won += result == "won";
    EXPECT_GE(level["progress"].get<double>(), 0.0);
    EXPECT_LE(level["progress"].get<double>(), 1.0);
    EXPECT_TRUE(level["startSeconds"].is_number()) << "the bot never started " << level.dump();
    for (const char* tally : {"slices", "kills", "projectilesDeflected", "projectilesReturned", "projectilesCut",
                              "damageTaken", "combos"}) {
      ASSERT_TRUE(level.contains(tally) && level[tally].is_number_integer()) << tally << " in " << level.dump();
      EXPECT_GE(level[tally].get<int>(), 0) << tally;
    }
    // Every kill is a cut or a killing projectile; cut projectiles are among the cuts.
    EXPECT_GE(level["slices"].get<int>(), level["projectilesCut"].get<int>()) << level.dump();
    projectilesMet += level["projectilesDeflected"].get<int>() + level["projectilesReturned"].get<int>() +
                      level["projectilesCut"].get<int>();
  }
  // The first levels have a shooter: the bot holds the blade in the way of what it throws.
  if (levels >= 4) {
    EXPECT_GE(projectilesMet, 1) << summary["levels"].dump();
  }

  // Four of five; every level of a shorter list.
  EXPECT_GE(won, (4 * levels + 4) / 5) << summary["levels"].dump();
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  ASSERT_TRUE(summary.contains("autoplay"));
  EXPECT_GE(summary["autoplay"]["presses"].get<int>(), levels) << "a touch for each level at least";
}

// The first level has nothing that fights back; the next ones of this list have enemies, and a rider
// who only starts the level and never swings is worn down by them. (The slice tutorial is left out:
// it waits for a cut.)
TEST(AutoplayScenario, ABotThatNeverSwingsLosesTheLevelsWithEnemies) {
  TempFolder folder;
  const std::filesystem::path content = folder.file("content");
  std::filesystem::copy(HEWN_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  nlohmann::json order = ReadJson(content / "config/LevelsOrderConfig.json");
  nlohmann::json& datas = order["androidLevelFunnels"][0]["datas"];
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& level : datas) {
    const std::string name = level["Name"];
    if (name == "Level_1_" || name == "Level_3_" || name == "Level_4_") kept.push_back(level);
  }
  datas = kept;
  scenario::WriteJson(content / "config/LevelsOrderConfig.json", order);

  nlohmann::json summary = Autoplay(folder, "passive", 1, 3, "passive", content.string());
  ASSERT_TRUE(summary.is_object());
  ASSERT_EQ(summary["levels"].size(), 3u) << summary["levels"].dump();
  EXPECT_EQ(summary["levels"][0]["result"], "won") << summary["levels"].dump();
  EXPECT_EQ(summary["levels"][1]["result"], "lost") << summary["levels"].dump();
  EXPECT_EQ(summary["levels"][2]["result"], "lost") << summary["levels"].dump();
  EXPECT_EQ(summary["autoplay"]["style"], "passive");
  EXPECT_EQ(summary["autoplay"]["strokes"], 0) << "a passive bot never swings";
  for (const auto& level : summary["levels"]) EXPECT_EQ(level["slices"], 0) << level.dump();
}

TEST(AutoplayScenario, OneSeedGivesOneRun) {
  TempFolder folder;
  // Three levels take in a tutorial and the first enemies: enough for two ways of playing to part.
  const int levels = std::min(3, LevelsToPlay());
  nlohmann::json first = Autoplay(folder, "a", 1, levels);
  nlohmann::json again = Autoplay(folder, "b", 1, levels);
  nlohmann::json other = Autoplay(folder, "c", 2, levels);
  ASSERT_TRUE(first.is_object() && again.is_object() && other.is_object());
  // Everything but the wall-clock time is the same.
  first.erase("wallSeconds");
  again.erase("wallSeconds");
  EXPECT_EQ(first, again);
  EXPECT_NE(first["autoplay"]["pointerTravel"], other["autoplay"]["pointerTravel"]) << "the seed changes how it plays";
  EXPECT_EQ(other["levels"].size(), static_cast<size_t>(levels));
}

}  // namespace
