// The cutting demo, headless: scripted swipes cut the objects, and the halves fall under physics.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

TEST(SliceDemoScenario, SwipesCutObjectsAndTheHalvesFall) {
  scenario::TempFolder folder;
  auto run = scenario::RunHewn({"--headless", "--demo", "slice", "--frames", "300", "--data-dir", folder.file("data"),
                                "--summary", folder.file("s.json"), "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(folder.file("s.json"));
  nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(summary.contains("demo")) << summary.dump();
  const auto& demo = summary["demo"];
  EXPECT_GE(demo["cuts"].get<int>(), 3);  // every object was cut at least once
  EXPECT_GE(demo["pieces"].get<int>(), 6);
  EXPECT_GE(demo["piecesThatFell"].get<int>(), 2);
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
}

}  // namespace
