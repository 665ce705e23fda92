// The player's configuration per level: the choice by level index, the shipped files, and what a
// broken or dangling file reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/ContentStore.h"
#include "game/data/configs/PlayerToLevelsConfig.h"

namespace {

using game::data::PlayerConfig;
using game::data::PlayerToLevelConfig;
using game::data::PlayerToLevelsConfig;

// The speed serves as a label: each configuration gets a different one, so a test can tell from
// the speed which was chosen.
PlayerConfig WithSpeed(float speed) {
  PlayerConfig config;
  config.splineMovementConfig.defaultSpeed = speed;
  return config;
}

struct ChoiceCase {
  // Counts from zero, while the entries carry level numbers that count from one.
  int levelIndex;
  float speed;  // tells which configuration came back
};

// Works on configurations built in memory, so it needs none of the file set-up used further down.
class PlayerConfigChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The choice adds one to the index and takes the first entry with that number. Index 4 becomes
// level 5, for which two entries exist, and the one with speed 5 wins over the later 55. The
// entries are deliberately out of order, so the result can't depend on sorting or on position in
// the list.
TEST_P(PlayerConfigChoiceTest, TheEntryForTheLevelNumberElseTheDefault) {
  PlayerToLevelsConfig levels;
  levels.defaultPlayerConfig = WithSpeed(6.0f);
  levels.playerConfigs = {PlayerToLevelConfig{5, WithSpeed(5.0f)}, PlayerToLevelConfig{1, WithSpeed(1.0f)},
                          PlayerToLevelConfig{5, WithSpeed(55.0f)}};
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(GetParam().levelIndex).splineMovementConfig.defaultSpeed, GetParam().speed);
}

// Index 1 and index 5 are the telling rows: entries numbered 1 and 5 exist, and comparing without
// adding one would pick them. They stand for levels 2 and 6, which have no entry, so the default's
// 6 is expected. Index -1 becomes level 0 and takes the default as well.
INSTANTIATE_TEST_SUITE_P(Levels, PlayerConfigChoiceTest,
                         ::testing::Values(ChoiceCase{4, 5.0f},  // level 5: the first entry with it
                                           ChoiceCase{0, 1.0f}, ChoiceCase{1, 6.0f}, ChoiceCase{5, 6.0f},
                                           ChoiceCase{-1, 6.0f}));

// Reads the real content folder, so editing those files can fail this test. Index 7 must fall to
// the default, recognised by its address, while index 0 must have a configuration of its own with
// a lower speed.
TEST(PlayerConfigContent, TheShippedFilesLoadCleanlyAndTheFirstLevelRidesSlower) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  PlayerToLevelsConfig levels;
  engine::content::ContentErrors errors;
  EXPECT_TRUE(PlayerToLevelsConfig::Load(store, "PlayerToLevelsConfig", levels, errors))
      << engine::content::JoinErrors(errors);
  const PlayerConfig& first = levels.GetPlayerConfig(0);
  const PlayerConfig& later = levels.GetPlayerConfig(7);
  EXPECT_EQ(later.address, "PlayerConfig");
  EXPECT_NE(first.address, later.address);
  EXPECT_LT(first.splineMovementConfig.defaultSpeed, later.splineMovementConfig.defaultSpeed);
  EXPECT_FLOAT_EQ(later.deathAnimationConfig.targetCameraZRotation, 70.0f);
  EXPECT_EQ(later.deathAnimationConfig.rotationEasing, engine::anim::Ease::OutBounce);
}

// A content folder with one good set of player files; each case breaks one thing.
class PlayerConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the name, so each depends on TearDown having emptied it.
    root = std::filesystem::temp_directory_path() / ("hewn-player-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    // The files form a chain: PlayerToLevelsConfig names PlayerConfig and Slow, and these name
    // their ride and fall. The camera and vignette files are named by none of them, yet they are
    // read under these names, as the damage duration of 0.5 shows. An empty object leaves the
    // fields at their defaults.
    files = {
        {"PlayerToLevelsConfig",
         R"({"defaultPlayerConfig": "PlayerConfig", "playerConfigs": [{"levelCount": 2, "playerConfig": "Slow"}]})"},
        {"PlayerConfig", R"({"splineMovementConfig": "Ride", "deathAnimationConfig": "Fall"})"},
        {"Slow", R"({"splineMovementConfig": "SlowRide", "deathAnimationConfig": "Fall"})"},
        {"Ride", R"({"defaultSpeed": 7.0})"},
        {"SlowRide", R"({"defaultSpeed": 3.0})"},
        {"Fall", R"({"targetCameraHeight": 0.4, "heightEasing": "OutQuad"})"},
        {"EgoCameraConfig", "{}"},
        {"SmoothLookAtConfig", "{}"},
        {"PlayerVignetteFlashConfig", "{}"},
        {"PlayerVignetteDeathConfig", "{}"},
        {"PlayerVignetteDamageConfig", R"({"duration": 0.5})"},
    };
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // The files reach the disk only here, so a test edits the map first and then calls Load. Each
  // stream is a temporary that closes at the end of its statement, so the text is complete before
  // the store reads it. An entry erased from the map is simply never written.
  bool Load(PlayerToLevelsConfig& levels, engine::content::ContentErrors& errors) {
    for (const auto& [name, text] : files) std::ofstream(root / "config" / (name + ".json")) << text;
    engine::content::ContentStore store(root);
    return PlayerToLevelsConfig::Load(store, "PlayerToLevelsConfig", levels, errors);
  }

  std::filesystem::path root;
  // Maps a file's name without extension to its JSON text.
  std::map<std::string, std::string> files;
};

// Index 0 is level 1, which has no entry, so it rides at the default's 7; index 1 is level 2,
// which gets Slow and its 3. Both name the same Fall, so a part can be shared between
// configurations.
TEST_F(PlayerConfigFiles, EveryNamedPartIsRead) {
  PlayerToLevelsConfig levels;
  engine::content::ContentErrors errors;
  ASSERT_TRUE(Load(levels, errors)) << engine::content::JoinErrors(errors);
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(0).splineMovementConfig.defaultSpeed, 7.0f);
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(1).splineMovementConfig.defaultSpeed, 3.0f);
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(1).deathAnimationConfig.targetCameraHeight, 0.4f);
  EXPECT_EQ(levels.GetPlayerConfig(1).deathAnimationConfig.heightEasing, engine::anim::Ease::OutQuad);
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(0).vignetteDamageConfig.duration, 0.5f);
}

struct BrokenCase {
  const char* name;
  const char* file;  // the file replaced ("" to remove `removed`)
  // Replaces the whole text of the file, so keys that are not repeated here fall back to their
  // defaults.
  const char* text;
  const char* removed;  // a file taken away, or ""
  // With reportedPath, says where the error must point. For a missing file that is the file and
  // field naming it, not the absent file itself.
  const char* reportedFile;
  const char* reportedPath;
  float levelTwoSpeed;  // what level 2 rides with afterwards
};

// Starts each case from the good set of files and adds the one thing to break.
class PlayerConfigBrokenTest : public PlayerConfigFiles, public ::testing::WithParamInterface<BrokenCase> {};

// Load must return false and still leave a configuration that can be used. Other errors may be
// reported too; the loop only asks that one of them has both the expected file and the expected
// path.
TEST_P(PlayerConfigBrokenTest, NamesTheFileAndFieldAndKeepsAUsableConfiguration) {
  const BrokenCase& c = GetParam();
  // An empty string means that this kind of change is not wanted, so a case can replace a file,
  // remove one or do both.
  if (*c.file) files[c.file] = c.text;
  if (*c.removed) files.erase(c.removed);
  PlayerToLevelsConfig levels;
  engine::content::ContentErrors errors;
  EXPECT_FALSE(Load(levels, errors));
  bool named = false;
  for (const auto& e : errors) named = named || (e.file == c.reportedFile && e.path == c.reportedPath);
  EXPECT_TRUE(named) << engine::content::JoinErrors(errors);
  // Index 1 is level 2, the level with its own entry in the good files, so the speed shows how far
  // the damage spread.
  EXPECT_FLOAT_EQ(levels.GetPlayerConfig(1).splineMovementConfig.defaultSpeed, c.levelTwoSpeed);
}

// The speed tells which configuration survived. It is 3 where Slow and its ride are untouched by
// the fault, and 7 where level 2 loses its entry and falls to PlayerConfig. It is 6, a value found
// in none of the files, where the ride or the default can't be read and the built-in value
// remains. In RepeatedLevelNumber the second entry is the one reported, and the first stays in
// force.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerConfigBrokenTest,
    ::testing::Values(BrokenCase{"DanglingPart", "Slow", R"({"splineMovementConfig": "NoSuchRide"})", "",
                                 "config/Slow.json", "/splineMovementConfig", 6.0f},
                      BrokenCase{"LevelConfigMissing", "", "", "Slow", "config/PlayerToLevelsConfig.json",
                                 "/playerConfigs/0/playerConfig", 7.0f},
                      BrokenCase{"UnknownEasing", "Fall", R"({"heightEasing": "Wobbly"})", "", "config/Fall.json",
                                 "/heightEasing", 3.0f},
                      BrokenCase{"NegativeFallTime", "Fall", R"({"animationTime": -1})", "", "config/Fall.json",
                                 "/animationTime", 3.0f},
                      BrokenCase{"NegativeRideSpeed", "SlowRide", R"({"defaultSpeed": -3})", "", "config/SlowRide.json",
                                 "/defaultSpeed", -3.0f},
                      BrokenCase{"VignetteColourOutOfRange", "PlayerVignetteDamageConfig", R"({"color": [2, 0, 0, 1]})",
                                 "", "config/PlayerVignetteDamageConfig.json", "/color", 3.0f},
                      BrokenCase{"LevelNumberZero", "PlayerToLevelsConfig",
                                 R"({"playerConfigs": [{"levelCount": 0, "playerConfig": "Slow"}]})", "",
                                 "config/PlayerToLevelsConfig.json", "/playerConfigs/0/levelCount", 7.0f},
                      BrokenCase{"RepeatedLevelNumber", "PlayerToLevelsConfig",
                                 R"({"playerConfigs": [{"levelCount": 2, "playerConfig": "Slow"},
                                         {"levelCount": 2, "playerConfig": "PlayerConfig"}]})",
                                 "", "config/PlayerToLevelsConfig.json", "/playerConfigs/1/levelCount", 3.0f},
                      BrokenCase{"DefaultMissing", "PlayerToLevelsConfig", R"({"defaultPlayerConfig": "Gone"})", "",
                                 "config/PlayerToLevelsConfig.json", "/defaultPlayerConfig", 6.0f},
                      BrokenCase{"UnknownKey", "PlayerConfig", R"({"splineMovementConfig": "Ride", "speed": 4})", "",
                                 "config/PlayerConfig.json", "/speed", 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
