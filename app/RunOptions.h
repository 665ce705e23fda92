#pragma once
// The command line of the hewn program, parsed and checked.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // stop after this many frames
  uint64_t seed = 1;
  std::string dataDir;     // empty: the platform's data folder
  std::string contentDir;  // empty: the content folder that ships with the build
  std::string logLevel = "info";
  std::string summaryFile;  // empty: no summary
};

}  // namespace app
