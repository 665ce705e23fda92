#pragma once
// Runs the game in a desktop window: GLFW window, input, GL renderer, on the real clock at the target
// frame rate, until the window closes, the game quits, or the frame or level limit is reached. Writes
// the run summary as the headless runner does.
#include <string>

#include "app/RunOptions.h"

namespace app {

struct WindowOptions {
  int width = 540;   // portrait phone proportions
  int height = 960;
  std::string screenshotFile;  // write the last frame here as PNG (with a frame limit: frame N)
  bool testScene = false;      // add the renderer's showcase scene instead of playing the levels
};

// The process exit status: 0; 1 when the window, the GL context or the game cannot start, or the
// screenshot could not be written. Failures are printed with their reason.
int RunWindowed(const RunOptions& options, const WindowOptions& window);
// The window taken from the command line (windowWidth, windowHeight, screenshotFile).
int RunWindowed(const RunOptions& options);

}  // namespace app
