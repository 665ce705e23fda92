// The real program, headless, played by the bot on small levels with the shipped enemies: a cut enemy
// slows the game for a second of real time and leaves the camera a target where it fell, and a
// boomerang the blade sends back kills the enemy that threw it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "HewnProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::RunHewn;
using scenario::TempFolder;

using scenario::ReadJson;
using scenario::WriteJson;

// A straight level 60 m long on a wide ground, holding `enemies`.
json Level(const json& enemies) {
  json ground = json::parse(R"({"name": "Ground", "layer": "Level", "position": [0, -0.5, 30], "components": [
      {"type": "MeshFilter", "primitive": "Box", "size": [30, 1, 80]},
      {"type": "MeshRenderer", "materials": [{"shader": "Lit"}]},
      {"type": "BoxCollider", "size": [30, 1, 80]}]})");
  json level = json::parse(R"({"name": "Level_1_", "components": [{"type": "LevelManager", "m_path": {"nodes": [
      {"position": [0, 0, 0], "handleOut": [0, 0, 10]}, {"position": [0, 0, 60], "handleOut": [0, 0, 10]}]}}]})");
  level["children"] = json::array({ground});
  for (const json& enemy : enemies) level["children"].push_back(enemy);
  return level;
}

// The shipped content with `level` as the only level.
fs::path MakeContent(const TempFolder& folder, const std::string& tag, const json& level) {
  const fs::path content = folder.path() / ("content-" + tag);
  fs::copy(HEWN_CONTENT_DIR, content, fs::copy_options::recursive);
  WriteJson(content / "levels/Level_1_.json", level);
  WriteJson(content / "config/LevelsOrderConfig.json",
            json::parse(R"({"androidLevelFunnels": [{"prefabsPath": "levels", "platformPostfix": "",
                "datas": [{"Name": "Level_1_", "Icon": "Normal", "Difficulty": "Easy"}]}]})"));
  return content;
}

struct Played {
  json level;       // the summary's record of the level
  std::string log;  // what the program said
};

Played Autoplay(const TempFolder& folder, const std::string& tag, const fs::path& content) {
  auto run = RunHewn({"--headless", "--autoplay", "--levels", "1", "--seed", "1", "--frames", "3600", "--content",
                      content.string(), "--data-dir", folder.file("data-" + tag), "--summary",
                      folder.file(tag + ".json"), "--log-level", "info"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  json summary = ReadJson(folder.file(tag + ".json"));
  EXPECT_TRUE(summary.is_object()) << run.output;
  if (!summary.is_object()) return {};
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  EXPECT_EQ(summary["levels"].size(), 1u) << summary.dump();
  return {summary["levels"].empty() ? json() : summary["levels"][0], run.output};
}

TEST(EnemyScenario, ACutEnemySlowsTheGameForASecondOfRealTimeAndLeavesACameraTarget) {
  TempFolder folder;
  const json grunt = json::parse(R"({"template": "enemies/EnemyGrunt", "name": "Grunt", "position": [0, 0, 16]})");
  const fs::path slowed = MakeContent(folder, "slowed", Level(json::array({grunt})));
  // The same level, the same play, but a death without slow motion.
  const fs::path plain = MakeContent(folder, "plain", Level(json::array({grunt})));
  json quiet = ReadJson(plain / "templates/enemies/EnemyGrunt.json");
  ASSERT_EQ(quiet["components"][0]["type"], "Enemy");
  const double slowSeconds = quiet["components"][0].value("m_slowMotionDurationAfterDeath", 1.0);
  ASSERT_NEAR(slowSeconds, 1.0, 1e-9) << "the shipped grunt slows the game for a second";
  quiet["components"][0]["m_slowMotionDurationAfterDeath"] = 0;
  WriteJson(plain / "templates/enemies/EnemyGrunt.json", quiet);

  Played withSlowMotion = Autoplay(folder, "slowed", slowed);
  Played without = Autoplay(folder, "plain", plain);
  for (const Played* run : {&withSlowMotion, &without}) {
    ASSERT_TRUE(run->level.is_object());
    EXPECT_EQ(run->level["result"], "won") << run->level.dump();
    EXPECT_EQ(run->level["kills"], 1) << "the bot cut the grunt: " << run->level.dump();
    EXPECT_NE(run->log.find("Enemy: OnDeath: Grunt died"), std::string::npos);
  }
  // The ride runs on game time: the slowed run reaches the end later by what the slow motion took,
  // which for a second of real time along the shipped curve is well under a second (a second of
  // slowed game time would cost several).
  const double lost = withSlowMotion.level["seconds"].get<double>() - without.level["seconds"].get<double>();
  EXPECT_GT(lost, 0.3) << "the death slowed the game";
  EXPECT_LT(lost, 1.0) << "for a second of real time";
  // The camera keeps looking at the spot where it fell.
  EXPECT_NE(withSlowMotion.log.find("Enemy: OnDeath: Grunt: the camera looks at its spot for 1 s"), std::string::npos)
      << withSlowMotion.log;
}

TEST(EnemyScenario, AProjectileTheBladeSendsBackKillsItsThrower) {
  TempFolder folder;
  // A shooter beside the path, out of the blade's reach, throwing a boomerang that homes on the player.
  const json thrower =
      json::parse(R"({"template": "enemies/EnemyThrower", "name": "Thrower", "position": [3, 0, 45]})");
  const fs::path content = MakeContent(folder, "thrower", Level(json::array({thrower})));
  json shooter = ReadJson(content / "templates/enemies/EnemyShooter.json");
  shooter["name"] = "EnemyThrower";
  for (json& component : shooter["components"]) {
    if (component["type"] == "ProjectileSpawner") component["m_projectilePrefabs"] = {"HomingBoomerang"};
  }
  WriteJson(content / "templates/enemies/EnemyThrower.json", shooter);
  json boomerang = ReadJson(content / "templates/projectiles/Boomerang.json");
  ASSERT_EQ(boomerang["components"][0]["type"], "Projectile");
  ASSERT_EQ(boomerang["components"][0]["m_type"], "ReflectBackToAttacker");
  boomerang["name"] = "HomingBoomerang";
  boomerang["components"][0]["m_guidedMissile"] = true;
  boomerang["components"][0]["m_guidedMissileCurve"] =
      json::parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.4}, {"time": 1, "value": 0}]})");
  WriteJson(content / "templates/projectiles/HomingBoomerang.json", boomerang);

  Played run = Autoplay(folder, "thrower", content);
  ASSERT_TRUE(run.level.is_object());
  EXPECT_EQ(run.level["result"], "won") << run.level.dump();
  EXPECT_EQ(run.level["kills"], 1) << run.level.dump();
  const size_t sentBack = run.log.find("Projectile: ReflectBackToOwner: HomingBoomerang flies back to Thrower");
  const size_t died = run.log.find("Enemy: OnDeath: Thrower died");
  ASSERT_NE(sentBack, std::string::npos) << run.log;
  ASSERT_NE(died, std::string::npos) << run.log;
  EXPECT_LT(sentBack, died) << "sent back first, then the thrower died of it";
  EXPECT_EQ(run.log.find("Player: TakeDamage"), std::string::npos) << "the boomerang never reached the player";
}

}  // namespace
