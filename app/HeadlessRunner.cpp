/*
 * Steps a GameSession with a virtual clock that moves by a fixed amount per turn, so game time
 * does not depend on how long a turn takes. The signal handler only sets a flag, which the loop
 * reads between ticks, so an interrupted run still reaches the summary.
 */
#include "app/HeadlessRunner.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/task/BackgroundWork.h"
#include "engine/time/Clock.h"

namespace app {
namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) { g_interrupted = true; }

}  // namespace

int RunHeadless(const RunOptions& options) {
  RunOptions headless = options;
  headless.headless = true;
  GameSession session(headless);
  engine::time::VirtualClock clock;
  std::string error;
  if (!session.Start(clock, error)) {
    std::fprintf(stderr, "hewn: %s\n", error.c_str());
    return 1;
  }
  g_interrupted = false;
  auto previousInt = std::signal(SIGINT, OnInterrupt);
  auto previousTerm = std::signal(SIGTERM, OnInterrupt);

  // At 50 frames per second, each turn advances the clock by 0.02 s.
  const double frameSeconds = 1.0 / options.framesPerSecond;
  int64_t frame = 0;
  // An unset frame limit means no limit; a limit of 0 runs no tick.
  while (!g_interrupted && !session.quitRequested() && !session.levelLimitReached() &&
         (!options.frames || frame < *options.frames)) {
    if (!engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5))) {
      engine::core::Log::Warning("HeadlessRunner: background work is still running after 5 s; going on");
    }
    clock.Advance(frameSeconds);
    session.Tick();
    ++frame;
  }
  // The earlier handlers return before the summary is written.
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);

  RunSummary& summary = session.FinishSummary();
  if (!options.summaryFile.empty() && !summary.Write(options.summaryFile, error)) {
    std::fprintf(stderr, "hewn: cannot write the summary: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
