#pragma once
// The stress level, built in code and never listed among the levels the game plays: a straight path
// 240 m long with 60 enemies of the shipped kinds beside it and 200 slicable props of six shapes
// along it, within the blade's reach. The stress benchmark plays it, and a scenario test checks that
// it builds and runs. Header only, so both can use it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hewn_stress {

inline constexpr const char* kStressLevelName = "Level_Stress_";
inline constexpr int kStressEnemies = 60;
inline constexpr int kStressProps = 200;
inline constexpr float kStressPathLength = 240.0f;
inline const std::vector<std::string> kStressEnemyKinds = {"EnemyGrunt", "EnemyShooter", "EnemySwordsman",
                                                           "EnemyShielded"};
inline const std::vector<std::string> kStressPropKinds = {"Barrel",     "Crate",  "Pillar",
                                                          "Watermelon", "Orange", "Statue"};
// How high each kind stands off the ground, about: its middle then meets the blade's usual height.
inline const std::vector<float> kStressPropRaise = {0.7f, 0.75f, 0.0f, 0.8f, 1.0f, 0.0f};

// Small deterministic numbers in [0, 1), so every run builds the same level.
struct StressRandom {
  uint32_t state = 2024;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

inline nlohmann::json StressLevelJson() {
  using nlohmann::json;
  json level = {{"name", kStressLevelName}};
  json path = json::array();
  for (int i = 0; i <= 3; ++i) {
    path.push_back({{"position", {0, 0, kStressPathLength * static_cast<float>(i) / 3.0f}}, {"handleOut", {0, 0, 20}}});
  }
  level["components"] = json::array({{{"type", "LevelManager"}, {"m_path", {{"nodes", path}}}}});
  json children = json::array();
  children.push_back({{"name", "Sun"},
                      {"tag", "DirectionalLight"},
                      {"rotation", {40, -30, 0}},
                      {"components", json::array({{{"type", "Light"}}})}});
  const float groundLength = kStressPathLength + 40.0f;
  children.push_back(
      {{"name", "Ground"},
       {"layer", "Level"},
       {"position", {0, -0.5, kStressPathLength / 2.0f}},
       {"components", json::array({{{"type", "MeshFilter"}, {"primitive", "Box"}, {"size", {60, 1, groundLength}}},
                                   {{"type", "MeshRenderer"}, {"materials", json::array({{{"shader", "Lit"}}})}},
                                   {{"type", "BoxCollider"}, {"size", {60, 1, groundLength}}}})}});
  StressRandom random;
  // Props on and beside the path from 12 m on, one every 0.9 m, within the blade's reach (0.8 m to
  // either side), the small ones raised to the blade's height as if on shelves.
  for (int i = 0; i < kStressProps; ++i) {
    const size_t kind = static_cast<size_t>(i) % kStressPropKinds.size();
    const float x = (random.Next() - 0.5f) * 1.6f;
    const float y = kStressPropRaise[kind] * (0.8f + 0.4f * random.Next());
    const float z = 12.0f + 0.9f * static_cast<float>(i);
    children.push_back({{"template", "props/" + kStressPropKinds[kind]},
                        {"name", kStressPropKinds[kind] + "_" + std::to_string(i)},
                        {"position", {x, y, z}},
                        {"rotation", {0, (random.Next() - 0.5f) * 60.0f, 0}}});
  }
  // Enemies from 15 m on, one every 3 m, on alternate sides 1.2 to 2.5 m from the path: near enough to
  // walk into the rider and to be cut, clear of the path where they stand.
  for (int i = 0; i < kStressEnemies; ++i) {
    const std::string& kind = kStressEnemyKinds[static_cast<size_t>(i) % kStressEnemyKinds.size()];
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float x = side * (1.2f + 1.3f * random.Next());
    const float z = 15.0f + 3.0f * static_cast<float>(i);
    children.push_back(
        {{"template", "enemies/" + kind}, {"name", kind + "_" + std::to_string(i)}, {"position", {x, 0, z}}});
  }
  level["children"] = children;
  return level;
}

inline void WriteStressJson(const std::filesystem::path& file, const nlohmann::json& value) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << value.dump(1) << "\n";
}

inline nlohmann::json ReadStressJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Copies the shipped content into `folder` with the stress level in it and the player's hits
// switched off (a crowd of enemies would end the ride in seconds). The level list is the shipped
// first level, then the stress level, when `afterFirstLevel` (the first level of a game is its
// tutorial, where enemies stand still; a save that has finished one level plays the stress level),
// else the stress level alone. Returns the content folder.
inline std::filesystem::path WriteStressContent(const std::filesystem::path& shippedContent,
                                                const std::filesystem::path& folder, bool afterFirstLevel) {
  namespace fs = std::filesystem;
  const fs::path content = folder / "content";
  fs::remove_all(content);
  fs::create_directories(folder);
  fs::copy(shippedContent, content, fs::copy_options::recursive);
  WriteStressJson(content / "levels" / (std::string(kStressLevelName) + ".json"), StressLevelJson());
  nlohmann::json datas = nlohmann::json::array();
  if (afterFirstLevel) datas.push_back({{"Name", "Level_1_"}, {"Icon", "Normal"}, {"Difficulty", "Easy"}});
  datas.push_back({{"Name", kStressLevelName}, {"Icon", "Normal"}, {"Difficulty", "Hard"}});
  WriteStressJson(content / "config/LevelsOrderConfig.json",
                  {{"androidLevelFunnels", {{{"prefabsPath", "levels"}, {"platformPostfix", ""}, {"datas", datas}}}}});
  const fs::path gameConfig = content / "config/GameConfig.json";
  nlohmann::json config = ReadStressJson(gameConfig);
  config["levelToStartPlayerTakeDamage"] = 1000000;
  WriteStressJson(gameConfig, config);
  return content;
}

}  // namespace hewn_stress
