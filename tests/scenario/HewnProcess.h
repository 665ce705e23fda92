#pragma once
// Runs the hewn program with arguments, in a fresh data folder, and collects its output and status.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

struct HewnRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

HewnRun RunHewn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// A JSON file the run wrote (a summary, a level list); a missing or broken file reads as discarded.
nlohmann::json ReadJson(const std::filesystem::path& file);
// Writes `value` indented, for fixtures a test changes before the run.
void WriteJson(const std::filesystem::path& file, const nlohmann::json& value);

// A new empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace scenario
