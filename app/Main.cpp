// hewn: the game. Opens the window when there is a display, or runs headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/HeadlessRunner.h"
#include "app/LevelPreview.h"
#include "app/SaveCommand.h"
#include "app/WindowRunner.h"

namespace {
// A variable that is set but empty counts as no display, so the first character is tested as well
// as the pointer.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(arguments);
  if (!parsed.run) {
    // A parse that ends the run with status 0 prints to stdout; any other status sends its text to
    // stderr.
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  app::RunOptions options = parsed.options;
  // These one-shot modes return before the display check, so neither that check nor its switch to
  // headless applies to them.
  if (options.validate) return app::ValidateContent(options);
  if (options.preview) return app::RunPreview(options);
  if (!options.saveCommand.empty()) return app::RunSaveCommand(options);

  if (!options.headless && !HasDisplay()) {
    // Falling back to headless would silently drop the picture that was asked for, so this case
    // fails instead.
    if (!options.screenshotFile.empty()) {
      std::fputs("hewn: --screenshot needs a display (run it under xvfb-run on a machine without one)\n", stderr);
      return 1;
    }
    std::puts("hewn: no display found; running headless.");
    options.headless = true;
  }
  if (!options.headless) return app::RunWindowed(options);
  return app::RunHeadless(options);
}
