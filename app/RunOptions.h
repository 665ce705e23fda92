#pragma once
// The command line of the hewn program, parsed and checked.
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/SdkScript.h"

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
  int safeAreaTop = 0;     // simulated notch: pixels the UI keeps clear at the top of the screen
  int safeAreaBottom = 0;  // and at the bottom (a home bar)
  std::string screenshotFile;  // write the last frame as PNG (window only)
  bool validate = false;       // check the content tree and exit
  std::string demo;            // "slice": the cutting demo; "ui": the UI demo screen
  std::string inputScript;     // scripted pointer and key events that replace the device
  std::string sdkScriptFile;   // --sdk-script: how the SDK stand-ins answer; empty: the prompt script
  sdk::SdkScript sdkScript;    // read from sdkScriptFile when the command line is parsed
  std::string locale;          // the privacy notice's language ("de-DE"); empty: LC_ALL / LANG
  bool consentNotice = false;  // show the privacy notice also in a run nobody watches (see Unattended)

  // Headless, scripted, played by the bot or stopped after a count of frames: nobody is there to
  // accept the privacy notice, so a first run counts as accepted unless consentNotice asks for it.
  bool Unattended() const {
    return headless || frames.has_value() || !screenshotFile.empty() || !inputScript.empty() || autoplay;
  }

  // Autoplay, the level limit and the level preview.
  bool autoplay = false;        // the bot plays, through the pointer as a person would
  bool autoplayPassive = false;  // --autoplay=passive: the bot starts each level and then never swings
  std::optional<int> levels;    // stop after this many finished levels (won or lost)
  bool preview = false;         // `hewn preview`: draw a level's overview picture and exit
  std::string previewLevel;     // the level's name, e.g. "Level_1_"
  std::string previewOut;       // the PNG file to write
  int previewWidth = 1024;
  int previewHeight = 768;

  // `hewn save dump|new FILE`.
  std::string saveCommand;     // "dump" or "new": `hewn save` on saveFile, then exit
  std::string saveFile;
};

}  // namespace app
