// The real program, headless: a scripted finger holds the blade to the left of a row of thin poles
// beside the path, then swings it across them to the right, either over half a second or in a single
// frame. Both swings cut every pole, at 30 and at 60 frames per second: a blade that moves farther in
// one step than a pole is thick still meets it on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "HewnProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::ReadJson;
using scenario::RunHewn;
using scenario::TempFolder;
using scenario::WriteJson;

const fs::path kSwingFixtures = fs::path(HEWN_SCENARIO_FIXTURES) / "swing";

// Where the poles stand: across the gap between the blade held to the left and the blade at the end
// of the swing (and on its way home), and far enough ahead that the start of the ride does not reach
// them, so only the swing itself can cut them.
constexpr double kPoleXs[] = {0.03, 0.09, 0.15, 0.21};
constexpr double kPoleZ = 2.5;
// The ride is slowed to this speed so that the poles are within the blade's reach at the swing.
constexpr double kRideSpeed = 1.0;

// A thin pole, 4 cm square and 2.5 m tall, that the blade may cut.
json Pole(const std::string& name, double x) {
  json pole = json::parse(R"({"layer": "Default", "components": [
      {"type": "BoxCollider", "center": [0, 1.25, 0], "size": [0.04, 2.5, 0.04]}, {"type": "Slicable"}],
      "children": [{"name": "Shaft", "position": [0, 1.25, 0], "components": [
          {"type": "MeshFilter", "primitive": "Box", "size": [0.04, 2.5, 0.04]},
          {"type": "MeshRenderer", "materials": [{"shader": "Lit"}]}]}]})");
  pole["name"] = name;
  pole["position"] = {x, 0.0, kPoleZ};
  return pole;
}

// A straight path 5 m long over a wide ground, with the row of poles.
json PoleLevel() {
  json level = json::parse(R"({"name": "Level_1_", "components": [{"type": "LevelManager", "m_path": {"nodes": [
      {"position": [0, 0, 0], "handleOut": [0, 0, 2]}, {"position": [0, 0, 5], "handleOut": [0, 0, 2]}]}}],
      "children": [{"name": "Ground", "layer": "Level", "position": [0, -0.5, 5], "components": [
          {"type": "MeshFilter", "primitive": "Box", "size": [20, 1, 30]},
          {"type": "MeshRenderer", "materials": [{"shader": "Lit"}]},
          {"type": "BoxCollider", "size": [20, 1, 30]}]}]})");
  for (size_t i = 0; i < std::size(kPoleXs); ++i)
    level["children"].push_back(Pole("Pole_" + std::to_string(i), kPoleXs[i]));
  return level;
}

// The shipped content with the pole level as the only level and a slow ride.
fs::path MakeContent(const TempFolder& folder) {
  const fs::path content = folder.path() / "content";
  fs::copy(HEWN_CONTENT_DIR, content, fs::copy_options::recursive);
  WriteJson(content / "levels/Level_1_.json", PoleLevel());
  WriteJson(content / "config/LevelsOrderConfig.json",
            json::parse(R"({"androidLevelFunnels": [{"prefabsPath": "levels", "platformPostfix": "",
                "datas": [{"Name": "Level_1_", "Icon": "Normal", "Difficulty": "Easy"}]}]})"));
  for (const char* name : {"SplineMovementConfig", "PlayerSplineMovementConfig_FirstLevel"}) {
    const fs::path file = content / "config" / (std::string(name) + ".json");
    json movement = ReadJson(file);
    movement["defaultSpeed"] = kRideSpeed;
    WriteJson(file, movement);
  }
  return content;
}

struct SwingCase {
  const char* script;
  int fps;
};

class SwingScenario : public ::testing::TestWithParam<SwingCase> {};

TEST_P(SwingScenario, TheSwingCutsEveryThinPoleItCrosses) {
  const SwingCase& swing = GetParam();
  TempFolder folder;
  const fs::path content = MakeContent(folder);
  auto run =
      RunHewn({"--headless", "--fps", std::to_string(swing.fps), "--frames", std::to_string(30 * swing.fps), "--levels",
               "1", "--content", content.string(), "--data-dir", folder.file("data"), "--input-script",
               (kSwingFixtures / swing.script).string(), "--summary", folder.file("s.json"), "--log-level", "warning"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  json summary = ReadJson(folder.file("s.json"));
  ASSERT_TRUE(summary.is_object()) << run.output;
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
  ASSERT_EQ(summary["levels"].size(), 1u) << summary.dump();
  const json& level = summary["levels"][0];
  EXPECT_EQ(level["result"], "won") << level.dump();
  // Halves are on "SlicedPart", which the blade never touches: each cut is one pole.
  EXPECT_EQ(level["slices"], std::size(kPoleXs)) << level.dump();
}

INSTANTIATE_TEST_SUITE_P(Swings, SwingScenario,
                         ::testing::Values(SwingCase{"slow-swing.json", 60}, SwingCase{"fast-swing.json", 60},
                                           SwingCase{"slow-swing.json", 30}, SwingCase{"fast-swing.json", 30}),
                         [](const auto& info) {
                           const std::string script = info.param.script;
                           return script.substr(0, script.find('-')) + "_" + std::to_string(info.param.fps) + "fps";
                         });

}  // namespace
