// The real program, headless, on the stress level the stress benchmark plays (60 enemies, 200 props):
// it builds from the shipped templates without a logged error, and the bot fights through five seconds
// of it with the ride still going.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"
#include "bench/stress/StressLevel.h"

namespace {

TEST(StressLevelScenario, TheCrowdedLevelBuildsAndPlaysWithoutErrors) {
  scenario::TempFolder folder;
  const std::filesystem::path content = hewn_stress::WriteStressContent(HEWN_CONTENT_DIR, folder.path(), false);
  auto run = scenario::RunHewn({"--headless", "--autoplay", "--seed", "3", "--frames", "300", "--content",
                                content.string(), "--data-dir", folder.file("data"), "--summary", folder.file("s.json"),
                                "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = scenario::ReadJson(folder.file("s.json"));
  ASSERT_TRUE(summary.is_object()) << run.output;
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  ASSERT_TRUE(summary.contains("level")) << summary.dump();
  EXPECT_EQ(summary["level"]["name"], hewn_stress::kStressLevelName);
  EXPECT_EQ(summary["level"]["state"], "UserInput") << "the ride started and goes on";
  EXPECT_EQ(summary["player"]["alive"], true);
  EXPECT_GT(summary["autoplay"]["strokes"].get<int>(), 0);
}

}  // namespace
