#pragma once
// The command line of the hewn program, parsed and checked.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // stop after this many frames
  int framesPerSecond = 60;       // rate of the virtual clock of headless runs
  uint64_t seed = 1;
  std::string dataDir;     // empty: the platform's data folder
  std::string contentDir;  // empty: the content folder that ships with the build
  std::string logLevel = "info";
  std::string summaryFile;  // empty: no summary
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshotFile;  // write the last frame as PNG (window only)
  bool validate = false;       // check the content tree and exit
  std::string demo;            // "slice": the cutting demo instead of the game's first scene extras
  std::string inputScript;     // scripted pointer and key events that replace the device
  std::string saveCommand;     // "dump" or "new": `hewn save` on saveFile, then exit
  std::string saveFile;
};

}  // namespace app
