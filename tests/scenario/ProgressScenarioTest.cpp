// Progress survives quitting: a run that wins two levels and quits leaves a save file that says so,
// and the next run in the same data folder goes on with the third level of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;

using scenario::RunHewn;
using scenario::TempFolder;

std::vector<std::string> LevelNamesOfList() {
  nlohmann::json list = ReadJson(std::string(HEWN_CONTENT_DIR) + "/config/LevelsOrderConfig.json");
  std::vector<std::string> names;
  for (const auto& entry : list["androidLevelFunnels"][0]["datas"]) names.push_back(entry["Name"]);
  return names;
}

TEST(ProgressScenario, ASecondRunGoesOnWhereTheFirstStopped) {
  const std::vector<std::string> names = LevelNamesOfList();
  ASSERT_GE(names.size(), 3u);
  TempFolder folder;
  const std::string data = folder.file("data");

  auto first = RunHewn({"--headless", "--autoplay", "--levels", "2", "--frames", "20000", "--data-dir", data,
                        "--summary", folder.file("first.json"), "--log-level", "warning"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  nlohmann::json firstSummary = ReadJson(folder.file("first.json"));
  ASSERT_EQ(firstSummary["levels"].size(), 2u) << firstSummary.dump();
  ASSERT_EQ(firstSummary["levels"][0]["result"], "won");
  ASSERT_EQ(firstSummary["levels"][1]["result"], "won");

  // What the file holds, read by the program's own dump.
  auto dumped = RunHewn({"save", "dump", data + "/Hewn.dat"});
  ASSERT_EQ(dumped.exitCode, 0) << dumped.output;
  nlohmann::json record = nlohmann::json::parse(dumped.output.substr(dumped.output.find('{')), nullptr, false);
  ASSERT_TRUE(record.is_object()) << dumped.output;
  EXPECT_EQ(record["m_levelCount"], 2) << dumped.output;

  auto second = RunHewn({"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--data-dir", data,
                         "--summary", folder.file("second.json"), "--log-level", "warning"});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  nlohmann::json secondSummary = ReadJson(folder.file("second.json"));
  ASSERT_EQ(secondSummary["levels"].size(), 1u) << secondSummary.dump();
  EXPECT_EQ(secondSummary["levels"][0]["name"], names[2]);
  EXPECT_TRUE(secondSummary["errors"].empty()) << secondSummary["errors"].dump();
}

}  // namespace
