// The game configuration as shipped, its defaults, and what it checks of authored values.
#include <gtest/gtest.h>

#include "engine/content/ContentStore.h"
#include "game/data/configs/GameConfig.h"

namespace {

using game::data::GameConfig;
using game::data::WeaponType;

TEST(GameConfig, ShippedFileLoadsWithoutProblems) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  GameConfig config;
  engine::content::ContentErrors errors;
  EXPECT_TRUE(store.LoadRecord("config/GameConfig.json", config, errors));
  // Validation appends to the list that loading filled, so the single check for emptiness below
  // covers both steps, and a failure prints the joined messages.
  config.Validate("config/GameConfig.json", errors);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_EQ(config.m_weaponDataArray.size(), 3u);
  EXPECT_EQ(config.GetWeaponData(WeaponType::Laser).name, "Laser");
}

TEST(GameConfig, DefaultsOfANewConfiguration) {
  GameConfig c;
  EXPECT_EQ(c.levelToStartPlayerTakeDamage, 0);
  EXPECT_FLOAT_EQ(c.m_vibrationCooldown, 0.3f);
  EXPECT_EQ(c.m_vibrationSlice, sdk::haptics::HapticType::MediumImpact);
  EXPECT_EQ(c.m_vibrationHitBlocked, sdk::haptics::HapticType::HeavyImpact);
  EXPECT_FLOAT_EQ(c.m_loseScreenDelay, 1.0f);
  EXPECT_FLOAT_EQ(c.m_projectileSpawnDelay, 0.333f);
  EXPECT_FLOAT_EQ(c.m_projectileReflectForce, 10.0f);
  EXPECT_FLOAT_EQ(c.m_enemyRangeStartMove, 7.0f);
  EXPECT_FLOAT_EQ(c.m_sliceSoundDelay, 0.1f);
  EXPECT_FLOAT_EQ(c.m_sliceForceForward, 5.0f);
  EXPECT_EQ(c.m_coinsOnWin, 10);
  EXPECT_FLOAT_EQ(c.m_swordInputSpeedOnBlockedHit, 500.0f);
  EXPECT_FLOAT_EQ(c.m_killY, -10.0f);
  EXPECT_EQ(c.m_levelSkinStep, 10);
  EXPECT_EQ(c.m_droppedObjectsMin, 3);
  EXPECT_EQ(c.m_droppedObjectsMax, 6);
  EXPECT_EQ(c.m_numKeysForChestRoom, 3);
  EXPECT_EQ(c.m_floatingRewardCoinValues, (std::vector<int>{25, 50, 100, 150, 200}));
}

TEST(GameConfig, DamageStartsAtTheConfiguredLevelCount) {
  GameConfig c;
  c.levelToStartPlayerTakeDamage = 2;
  // The threshold is inclusive: with 2 configured, a level count of 1 is still harmless and 2
  // already hurts.
  for (auto [levelCount, hurts] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {7, true}}) {
    EXPECT_EQ(c.CanPlayerTakeDamage(levelCount), hurts) << levelCount;
  }
}

TEST(GameConfig, OverridesAndWrongValuesAreReadFieldByField) {
  GameConfig c;
  engine::content::ContentErrors errors;
  // Two values are good and two have the wrong type: "two" is no number and "yes" is no boolean.
  // Reading has to carry on past the first error, or the second would never be reported.
  auto json = engine::content::Json::parse(
      R"({"m_coinsOnWin": 25, "m_vibrationSlice": "LightImpact", "m_combos": [{"killCount": "two"}],
          "m_weaponDataArray": [{"name": "Sword", "killInstant": "yes"}]})");
  engine::content::JsonReader::ReadRecord(json, "GameConfig.json", "", c, errors);
  EXPECT_EQ(c.m_coinsOnWin, 25);
  EXPECT_EQ(c.m_vibrationSlice, sdk::haptics::HapticType::LightImpact);
  // This must be an ASSERT, since the lines below index the first two errors.
  ASSERT_EQ(errors.size(), 2u);
  // A path names the field, then the zero-based position in the list, then the field within that
  // entry.
  EXPECT_EQ(errors[0].path, "/m_combos/0/killCount");
  EXPECT_EQ(errors[1].path, "/m_weaponDataArray/0/killInstant");
  EXPECT_TRUE(c.m_combos.empty());  // a list with a broken entry keeps its default
}

TEST(GameConfig, ValidationNamesWhatTheGameCannotWorkWith) {
  GameConfig c;  // no combos, no weapons
  // The default minimum is 3 as well, so equal bounds are reported too: the maximum has to be
  // greater than the minimum.
  c.m_droppedObjectsMax = 3;
  engine::content::ContentErrors errors;
  c.Validate("GameConfig.json", errors);
  std::vector<std::string> paths;
  for (const auto& e : errors) paths.push_back(e.path);
  // Comparing the whole vector fixes the order of the reports as well as their number, so a new
  // check in Validate that a default configuration fails will show up here.
  EXPECT_EQ(paths, (std::vector<std::string>{"/m_combos", "/m_weaponDataArray", "/m_droppedObjectsMax"}));
}

TEST(GameConfig, AMissingWeaponEntryFallsBackToASword) {
  GameConfig c;
  // The weapon list of a new configuration is empty, so the lookup finds no entry for any type and
  // has to supply a usable weapon by itself.
  EXPECT_EQ(c.GetWeaponData(WeaponType::ThrowingKnife).name, "Sword");
}

}  // namespace
