// The sword's tuning asset: the shipped file, and what a broken one reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentStore.h"
#include "game/combat/SwordConfig.h"
#include "game/data/configs/GameConfig.h"

namespace {

using engine::content::ContentErrors;
using engine::content::ContentStore;
using game::combat::SwordConfig;

// Two loads are chained: GameConfig.json gives the record name in PlayerSwordConfig, and that name
// is what the sword's own load looks up. Renaming the sword asset without updating the game config
// fails here.
TEST(SwordConfig, ShippedAssetIsTheOneTheGameConfigNamesAndReadsCleanly) {
  ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  game::data::GameConfig gameConfig;
  ContentErrors errors;
  // An ASSERT, because without this record there is no meaningful name to pass to the next load.
  ASSERT_TRUE(store.LoadRecord("config/GameConfig.json", gameConfig, errors)) << engine::content::JoinErrors(errors);
  SwordConfig config;
  EXPECT_TRUE(SwordConfig::Load(store, gameConfig.PlayerSwordConfig, config, errors))
      << engine::content::JoinErrors(errors);
  // Every value is authored: a usable sword moves, reaches and spans some depth.
  EXPECT_GT(config.NearPositionZ(), 0.0f);
  EXPECT_GT(config.FarPositionZ(), config.NearPositionZ());
  EXPECT_GT(config.Sensitivity(), 0.0f);
  EXPECT_GT(config.MaxDistance2D(), 0.0f);
  EXPECT_NE(config.FactorNear(), 0.0f);
  EXPECT_NE(config.FactorFar(), 0.0f);
  // The shipped asset needs a positive value just for the smoothing it has chosen: the lerp speed
  // with lerping on, the smooth time otherwise. The unused one may stay at zero.
  EXPECT_GT(config.ShouldUseLerp() ? config.LerpSpeedNear() : config.SmoothTime(), 0.0f);
}

// Each case spoils one field of a copy of a valid configuration, so the first error reported has
// to be that field's.
TEST(SwordConfig, ValidateNamesEachBadField) {
  struct Case {
    const char* path;
    void (*spoil)(SwordConfig&);
  } cases[] = {
      {"/nearPositionZ", [](SwordConfig& c) { c.nearPositionZ = 0.0f; }},
      {"/farPositionZ", [](SwordConfig& c) { c.farPositionZ = -2.0f; }},
      {"/smoothTime", [](SwordConfig& c) { c.smoothTime = -0.1f; }},
      {"/maxDistance2D", [](SwordConfig& c) { c.maxDistance2D = -1.0f; }},
      {"/backToOriginDelay", [](SwordConfig& c) { c.backToOriginDelay = -1.0f; }},
      {"/enableDelay", [](SwordConfig& c) { c.enableDelay = NAN; }},
      {"/sensitivity", [](SwordConfig& c) { c.sensitivity = INFINITY; }},
      {"/swordOffsetFar", [](SwordConfig& c) { c.swordOffsetFar.y = NAN; }},
  };
  // The baseline sets the two plane distances and leaves the rest at the defaults. It must
  // validate first, or the errors below could come from the baseline instead of the spoiled field.
  SwordConfig good;
  good.nearPositionZ = 1.0f;
  good.farPositionZ = 3.0f;
  ContentErrors none;
  good.Validate("config/SwordConfig.json", none);
  EXPECT_TRUE(none.empty()) << engine::content::JoinErrors(none);
  for (const Case& c : cases) {
    SwordConfig config = good;
    c.spoil(config);
    ContentErrors errors;
    config.Validate("config/SwordConfig.json", errors);
    ASSERT_FALSE(errors.empty()) << c.path;
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].file, "config/SwordConfig.json");
  }
}

TEST(SwordConfig, MissingOrMistypedFileIsReportedAndKeepsWhatItCould) {
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  const auto root = std::filesystem::temp_directory_path() / ("hewn-sword-config-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "config");
  {
    // The inner scope closes the stream, so the text is on disk before the store reads it.
    std::ofstream out(root / "config" / "BrokenSword.json");
    // One value has the wrong type and two are good: the load must fail as a whole and still fill
    // in both good ones.
    out << R"({"nearPositionZ": 0.5, "farPositionZ": "far", "sensitivity": 2})";
  }
  ContentStore store(root);
  SwordConfig config;
  ContentErrors errors;
  EXPECT_FALSE(SwordConfig::Load(store, "BrokenSword", config, errors));
  EXPECT_FLOAT_EQ(config.NearPositionZ(), 0.5f);
  EXPECT_FLOAT_EQ(config.Sensitivity(), 2.0f);
  EXPECT_FLOAT_EQ(config.FarPositionZ(), 0.0f) << "a mistyped value keeps its default";
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].path, "/farPositionZ");

  SwordConfig missing;
  ContentErrors missingErrors;
  EXPECT_FALSE(SwordConfig::Load(store, "NoSuchSword", missing, missingErrors));
  ASSERT_FALSE(missingErrors.empty());
  EXPECT_NE(missingErrors[0].file.find("NoSuchSword"), std::string::npos);
  std::filesystem::remove_all(root);
}

}  // namespace
