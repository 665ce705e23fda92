#pragma once
// Counts work running on other threads (SDK callbacks). The headless runner waits for it before each
// frame, so a worker's answer always reaches the main thread in the frame after it was asked for and
// headless runs stay repeatable; the window never waits.
#include <chrono>

namespace engine::task {

class BackgroundWork {
 public:
  static void Begin();
  static void End();
  // True when nothing runs any more; false if `timeout` passed first.
  static bool WaitIdle(std::chrono::milliseconds timeout);
  static int InFlight();
};

}  // namespace engine::task
