/*
 * Turns the figures of one run into a JSON object with a fixed key order and writes it to a file.
 */
#include "app/RunSummary.h"

#include "engine/platform/SafeFile.h"

namespace app {

nlohmann::ordered_json RunSummary::ToJson() const {
  nlohmann::ordered_json json;
  json["frames"] = frames;
  json["simulatedSeconds"] = simulatedSeconds;
  json["wallSeconds"] = wallSeconds;
  // An explicit array makes a run without stages print [] instead of null.
  json["stages"] = nlohmann::ordered_json::array();
  for (const Stage& stage : stages) json["stages"].push_back({{"name", stage.name}, {"atSeconds", stage.atSeconds}});
  json["levels"] = nlohmann::ordered_json::array();
  for (const auto& level : levels) json["levels"].push_back(level);
  json["errors"] = errors;
  // Merged last and at the top level, so a section named like a standard key, such as "errors",
  // replaces it.
  for (auto it = extra.begin(); it != extra.end(); ++it) json[it.key()] = it.value();
  return json;
}

bool RunSummary::Write(const std::string& file, std::string& error) const {
  return engine::platform::WriteFileAtomically(file, ToJson().dump(2) + "\n", error);
}

}  // namespace app
