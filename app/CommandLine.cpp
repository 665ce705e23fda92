#include "app/CommandLine.h"

#include <cctype>

#include <CLI/CLI.hpp>

#include "app/SaveCommand.h"
#include "engine/core/Log.h"

namespace app {
namespace {

bool AllDigits(const std::string& text, size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  RunOptions& o = result.options;
  CLI::App cli{"Hewn: run along the path and cut everything in your way.", "hewn"};
  cli.set_help_flag("-h,--help", "Show this help and exit");

  std::string frames;
  std::string window;
  cli.add_flag("--headless", o.headless, "Run without window or sound, on the virtual clock");
  cli.add_option("--frames", frames, "Stop after N frames (a whole number of at least 1)");
  std::string fps;
  cli.add_option("--fps", fps, "Frames per second of the virtual clock in headless runs: 30 or 60 (default 60)");
  std::string seed;
  cli.add_option("--seed", seed, "Seed of the random source, a whole number (default 1)");
  cli.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
  cli.add_option("--content", o.contentDir, "Content folder to load")->check(CLI::ExistingDirectory);
  cli.add_option("--log-level", o.logLevel, "Lowest level printed: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  cli.add_option("--summary", o.summaryFile, "Write a JSON summary of the run to FILE");
  cli.add_option("--window", window, "Window size WxH in pixels (default 540x960)");
  cli.add_option("--screenshot", o.screenshotFile, "Write the last rendered frame to FILE.png (needs a window)");
  cli.add_option("--demo", o.demo, "Show a demo scene: slice (drag to cut objects that then fall)")
      ->check(CLI::IsMember({"slice"}));
  cli.add_option("--input-script", o.inputScript, "Play scripted pointer and key events from a JSON file")
      ->check(CLI::ExistingFile);
  cli.add_subcommand("validate", "Check the whole content tree and exit (non-zero on errors)")
      ->callback([&o] { o.validate = true; });
  AddSaveCommand(cli, o);

  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
    if (!frames.empty()) {
      if (!AllDigits(frames, 12) || std::stoll(frames) < 1) {
        throw CLI::ValidationError("--frames", "expected a whole number of frames of at least 1, got '" + frames + "'");
      }
      o.frames = std::stoll(frames);
    }
    if (!fps.empty()) {
      if (fps != "30" && fps != "60") {
        throw CLI::ValidationError("--fps", "expected 30 or 60 frames per second, got '" + fps + "'");
      }
      o.framesPerSecond = std::stoi(fps);
    }
    if (!seed.empty()) {
      if (!AllDigits(seed, 19)) {
        throw CLI::ValidationError("--seed", "expected a whole number of at least 0, got '" + seed + "'");
      }
      o.seed = std::stoull(seed);
    }
    if (!window.empty()) {
      size_t x = window.find('x');
      std::string width = x == std::string::npos ? "" : window.substr(0, x);
      std::string height = x == std::string::npos ? "" : window.substr(x + 1);
      if (!AllDigits(width, 5) || !AllDigits(height, 5)) {
        throw CLI::ValidationError("--window", "expected WxH, e.g. 540x960, got '" + window + "'");
      }
      o.windowWidth = std::stoi(width);
      o.windowHeight = std::stoi(height);
      if (o.windowWidth < 64 || o.windowHeight < 64 || o.windowWidth > 8192 || o.windowHeight > 8192) {
        throw CLI::ValidationError("--window", "each side must be between 64 and 8192 pixels");
      }
    }
    if (!o.screenshotFile.empty() && o.headless) {
      throw CLI::ValidationError("--screenshot", "needs a window to render in; it cannot be used with --headless");
    }
  } catch (const CLI::CallForHelp&) {
    result.output = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.output = std::string("hewn: ") + e.what() + "\n\n" + cli.help();
    return result;
  }
  result.run = true;
  return result;
}

}  // namespace app
