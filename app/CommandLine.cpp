/*
 * Turns the program's arguments into RunOptions, or into a text and an exit code when the program
 * should not run. The CLI library matches flags and subcommands and fills either the options
 * directly or local strings. After that the strings are checked and converted by the helpers here,
 * which throw the library's own validation error. Library errors and local ones therefore reach
 * the same handler and come out in the same form.
 */
#include "app/CommandLine.h"

#include <cctype>

#include <CLI/CLI.hpp>

#include "app/SaveCommand.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Refuses empty text, signs, spaces and decimal points. Callers choose maxLength so that the
// number conversion that follows cannot overflow.
bool AllDigits(const std::string& text, size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "WxH" with each side between 64 and 8192 pixels; throws a validation error naming `flag`.
void ParseSize(const std::string& text, const std::string& flag, int& width, int& height) {
  // Without an x both halves become empty and fail the digit test, so one message covers every
  // malformed size. "540x960x2" splits at the first x into "540" and "960x2", and the second half
  // is refused.
  size_t x = text.find('x');
  std::string w = x == std::string::npos ? "" : text.substr(0, x);
  std::string h = x == std::string::npos ? "" : text.substr(x + 1);
  if (!AllDigits(w, 5) || !AllDigits(h, 5)) {
    throw CLI::ValidationError(flag, "expected WxH, e.g. 540x960, got '" + text + "'");
  }
  int parsedWidth = std::stoi(w), parsedHeight = std::stoi(h);
  if (parsedWidth < 64 || parsedHeight < 64 || parsedWidth > 8192 || parsedHeight > 8192) {
    throw CLI::ValidationError(flag, "each side must be between 64 and 8192 pixels");
  }
  // Written after every check has passed, so a throw leaves the caller's values as they were.
  width = parsedWidth;
  height = parsedHeight;
}

// "T,B": two whole numbers of pixels that together leave some of the `height` pixels of the window.
void ParseInsets(const std::string& text, const std::string& flag, int height, int& top, int& bottom) {
  // Split like a size: a missing comma leaves both halves empty, and the digit test below refuses
  // them.
  size_t comma = text.find(',');
  std::string t = comma == std::string::npos ? "" : text.substr(0, comma);
  std::string b = comma == std::string::npos ? "" : text.substr(comma + 1);
  if (!AllDigits(t, 5) || !AllDigits(b, 5)) {
    throw CLI::ValidationError(flag, "expected top and bottom insets T,B in pixels, e.g. 120,60, got '" + text + "'");
  }
  int parsedTop = std::stoi(t), parsedBottom = std::stoi(b);
  // With a height of 960, "120,60" takes 180 pixels and passes, while "500,460" takes all 960 and
  // is refused.
  if (parsedTop + parsedBottom >= height) {
    throw CLI::ValidationError(flag, "the insets " + text + " leave nothing of a window " + std::to_string(height) +
                                         " pixels high");
  }
  top = parsedTop;
  bottom = parsedBottom;
}

// Ignores case, so "Shot.PNG" passes. At least one character must stand before the extension, so
// ".png" alone does not.
bool EndsWithPng(const std::string& file) {
  if (file.size() < 5) return false;
  std::string tail = file.substr(file.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  // A reference into the result: the library writes through the variables bound below while it
  // parses, so they all have to outlive cli.parse.
  RunOptions& o = result.options;
  CLI::App cli{"Hewn: run along the path and cut everything in your way.", "hewn"};
  cli.set_help_flag("-h,--help", "Show this help and exit");

  // Numbers are read as text first. An empty string then means the option was not given and the
  // default in RunOptions stands, and a bad value gets a message written here.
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
  cli.add_option("--demo", o.demo,
                 "Show a demo scene: slice (drag to cut objects that then fall) or ui (the UI canvas on a phone screen)")
      ->check(CLI::IsMember({"slice", "ui"}));
  std::string safeArea;
  cli.add_option("--safe-area", safeArea, "Simulate a notch: top and bottom insets T,B in pixels (default 0,0)");
  cli.add_option("--locale", o.locale, "Language of the privacy notice, e.g. de-DE (default: LC_ALL or LANG)");
  cli.add_flag("--consent-notice", o.consentNotice, "Show the privacy notice on a first run even when unattended");
  cli.add_option("--input-script", o.inputScript, "Play scripted pointer and key events from a JSON file")
      ->check(CLI::ExistingFile);
  cli.add_option("--sdk-script", o.sdkScriptFile,
                 "How the SDK stand-ins answer (ads, consent, network, remote configuration): a JSON file, "
                 "e.g. content/sdk/SdkOfflineFirstRun.json (default: every answer prompt, every ad filled)");
  // The callback runs during parsing, so the flag is already set when the checks after cli.parse
  // look at the options.
  cli.add_subcommand("validate", "Check the whole content tree and exit (non-zero on errors)")
      ->callback([&o] { o.validate = true; });
  AddSaveCommand(cli, o);

  // Autoplay, the level limit and the level preview.
  std::string autoplay;
  // The braces give the value a bare flag takes: --autoplay yields "fight", --autoplay=passive
  // yields "passive", and leaving it out keeps the string empty.
  cli.add_flag("--autoplay{fight}", autoplay,
               "Let the bot play, through the pointer as a person would (window or headless); "
               "--autoplay=passive starts each level and then never swings")
      ->check(CLI::IsMember({"fight", "passive"}));
  std::string levels;
  cli.add_option("--levels", levels, "Stop after N finished levels, won or lost (a whole number of at least 1)");
  std::string previewSize;
  CLI::App* preview = cli.add_subcommand("preview", "Render an overview picture of a level with its path and exit");
  preview->add_option("--level", o.previewLevel, "The level to show, by name (e.g. Level_1_)")->required();
  preview->add_option("--out", o.previewOut, "The PNG file to write")->required();
  preview->add_option("--size", previewSize, "Picture size WxH in pixels (default 1024x768)");
  preview->callback([&o] { o.preview = true; });
  // Lets options of the main command follow the subcommand, as in "preview --level Level_1_
  // --log-level error".
  preview->fallthrough();

  // The library's vector overload of parse takes arguments from the back, so they must be handed
  // over in reverse order.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
    if (!frames.empty()) {
      // Twelve digits fit a long long, and the digit test runs first, so stoll never sees text it
      // would throw on.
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
      // Nineteen digits stay below the limit of an unsigned 64-bit number, about 1.8 times ten to
      // the nineteenth; twenty digits could pass it.
      if (!AllDigits(seed, 19)) {
        throw CLI::ValidationError("--seed", "expected a whole number of at least 0, got '" + seed + "'");
      }
      o.seed = std::stoull(seed);
    }
    if (!o.sdkScriptFile.empty()) {
      engine::content::ContentErrors problems;
      // Loaded here instead of at first use, so a broken script ends in a usage error before the
      // run begins.
      if (!sdk::SdkScript::LoadFile(o.sdkScriptFile, o.sdkScript, problems)) {
        throw CLI::ValidationError("--sdk-script", "cannot use the SDK script: " + engine::content::JoinErrors(problems));
      }
    }
    o.autoplay = !autoplay.empty();
    // Passive play sets both flags, so autoplay alone does not tell which of the two kinds was
    // asked for.
    o.autoplayPassive = autoplay == "passive";
    if (!window.empty()) ParseSize(window, "--window", o.windowWidth, o.windowHeight);
    // Has to come after the window size, because the insets are measured against the final window
    // height.
    if (!safeArea.empty()) ParseInsets(safeArea, "--safe-area", o.windowHeight, o.safeAreaTop, o.safeAreaBottom);
    if (!o.screenshotFile.empty() && o.headless) {
      throw CLI::ValidationError("--screenshot", "needs a window to render in; it cannot be used with --headless");
    }
    if (!levels.empty()) {
      // Nine digits at most, 999999999, fit an int.
      if (!AllDigits(levels, 9) || std::stoi(levels) < 1) {
        throw CLI::ValidationError("--levels", "expected a whole number of levels of at least 1, got '" + levels + "'");
      }
      o.levels = std::stoi(levels);
    }
    // These rules apply to the preview subcommand alone; an ordinary run leaves previewOut empty
    // and would fail the PNG test.
    if (o.preview) {
      if (!previewSize.empty()) ParseSize(previewSize, "--size", o.previewWidth, o.previewHeight);
      if (!EndsWithPng(o.previewOut)) {
        throw CLI::ValidationError("--out", "the picture is written as PNG; name a .png file, got '" + o.previewOut + "'");
      }
      if (o.headless) throw CLI::ValidationError("preview", "renders in a window; it cannot be used with --headless");
    }
  } catch (const CLI::CallForHelp&) {
    // A help request is itself a ParseError, so this handler must stand before the general one.
    // The exit code keeps its default of 0.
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
