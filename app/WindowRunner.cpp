#include "app/WindowRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameSession.h"
#include "app/TestScene.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiInputRouter.h"

namespace app {
namespace {

int Fail(const std::string& what, const std::string& reason) {
  engine::core::Log::Error("WindowRunner: " + what + ": " + reason);
  std::fprintf(stderr, "hewn: %s: %s\n", what.c_str(), reason.c_str());
  return 1;
}

}  // namespace

int RunWindowed(const RunOptions& options) {
  WindowOptions window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.screenshotFile = options.screenshotFile;
  return RunWindowed(options, window);
}

int RunWindowed(const RunOptions& options, const WindowOptions& windowOptions) {
  engine::platform::GlfwWindow window;
  std::string error;
  engine::platform::GlfwWindowOptions open;
  open.width = windowOptions.width;
  open.height = windowOptions.height;
  if (!window.Open(open, error)) return Fail("open the window", error);

  engine::render::RegisterComponents();
  RunOptions sessionOptions = options;
  sessionOptions.headless = false;
  GameSession session(sessionOptions);
  engine::time::RealClock clock;
  if (!session.Start(clock, error)) return Fail("start the game", error);

  engine::render::Renderer renderer(session.world(), window);
  if (!renderer.Initialize(error)) return Fail("start the renderer", error);
  engine::core::Log::Info("WindowRunner: OpenGL " + renderer.glVersion());

  session.input().AddSource(&window);
  if (autoplay::AutoplayBot* bot = session.autoplay()) {
    // The bot's finger comes after the mouse, so the game reads the bot.
    session.input().RemoveSource(bot);
    session.input().AddSource(bot);
  }
  window.SetWorld(&session.world());
  session.loop().AddSystem(&renderer);
  if (windowOptions.testScene && options.demo.empty()) TestScene::Build(session.world());

  // Without a frame limit a screenshot is taken of the frame drawn when the window closes... which
  // cannot be read back any more, so a screenshot run always has a limit.
  std::optional<int64_t> limit = options.frames;
  if (!windowOptions.screenshotFile.empty() && !limit) limit = 60;

  int rate = engine::platform::Application::targetFrameRate();
  auto frameTime = std::chrono::duration<double>(1.0 / (rate > 0 ? rate : 60));
  auto next = std::chrono::steady_clock::now();
  int64_t frames = 0;
  while (!window.ShouldClose() && !session.quitRequested() && !session.levelLimitReached()) {
    if (limit && frames >= *limit) break;
    if (!windowOptions.screenshotFile.empty() && limit && frames == *limit - 1) {
      renderer.RequestScreenshot(windowOptions.screenshotFile);
    }
    session.Tick();
    ++frames;
    // Escape is the phone's back key. Unless the UI took it, it leaves the game.
    if (engine::input::Input::BackPressed()) {
      engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current();
      if (!router || !router->backHandledThisFrame()) break;
    }
    // Vsync usually paces the loop; this keeps to the target where it does not (software GL, a
    // minimised window).
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
    auto now = std::chrono::steady_clock::now();
    if (next > now) {
      std::this_thread::sleep_until(next);
    } else if (now - next > std::chrono::milliseconds(250)) {
      next = now;  // after a stall, do not race to catch up
    }
  }
  session.loop().RemoveSystem(&renderer);
  session.input().RemoveSource(&window);
  window.SetWorld(nullptr);
  // The summary of a window run is written as a headless run writes it.
  RunSummary& summary = session.FinishSummary();
  if (!options.summaryFile.empty() && !summary.Write(options.summaryFile, error)) return Fail("write the summary", error);
  if (!windowOptions.screenshotFile.empty() && !renderer.screenshotWritten()) {
    return Fail("write the screenshot", windowOptions.screenshotFile + " was not written (the window closed early?)");
  }
  return 0;
}

}  // namespace app
