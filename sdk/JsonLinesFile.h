#pragma once
// An append-only log of JSON lines in the data folder, one per SDK stand-in that sends data away
// (analytics, revenue, attribution, app activation), so that a run's traffic can be read back. Each
// line is written with one append and cut off again if the write fails, so a line is whole or absent.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/analytics/IGameAnalytics.h"

namespace sdk {

class JsonLinesFile {
 public:
  // `fileName` inside engine::platform::Application::persistentDataPath(), read at each write.
  explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

  std::filesystem::path path() const;
  // Appends `line` (one object, written on one line) stamped with "t", the real time. False, logged,
  // when it could not be written.
  bool Append(nlohmann::ordered_json line) const;

  // Typed parameters in order: [{"name", "type": "integer"|"double"|"boolean"|"string", "value"}].
  static nlohmann::ordered_json ParametersJson(const analytics::Parameters& parameters);

 private:
  std::string fileName_;
};

}  // namespace sdk
