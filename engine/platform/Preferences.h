#pragma once
// A small persistent key-value store (int, float, string per key) in one file of the data folder.
// Values live in memory and reach the disk on Save(), written to a temporary file and renamed, so a
// crash never leaves half a file. A file that cannot be read is kept aside, not overwritten.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine::platform {

class Preferences {
 public:
  // Loads `file` if it exists. A corrupt file is renamed to "<file>.corrupt" and the store starts empty.
  explicit Preferences(std::filesystem::path file);

  // The store of the game, in the data folder ("prefs.json"); made on first use.
  static Preferences& Shared();
  // Drops the shared store so the next Shared() reads the data folder again (tests, --data-dir).
  static void ResetShared();

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // A key holds one type; reading it as another type gives the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Writes the file; false (and a logged error naming the file) when it could not.
  bool Save();
  const std::filesystem::path& file() const { return file_; }

  // Parses the stored format; false for anything malformed. Exposed for the fuzz target.
  static bool Parse(const std::string& text, std::map<std::string, std::variant<int, float, std::string>>& out);

 private:
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
};

}  // namespace engine::platform
