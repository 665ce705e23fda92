// Renders the test scene in a real window and checks the picture: the sky gradient at the top, the
// lit red box where the camera projects it, the outline colour around the outlined sphere, and that
// the GL renderer issued exactly the draws its headless twin counted. With --es it instead opens an
// OpenGL ES 3.0 context and builds every shader as GLSL ES 3.00.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "PictureCheck.h"

#include "app/TestScene.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

struct Image : window_check::Picture {
  // Mean of blue minus red over a row span, the "how sky-blue" measure.
  float Blueness(int y, int x0, int x1) const {
    float sum = 0;
    for (int x = x0; x < x1; ++x) sum += static_cast<float>(At(x, y)[2]) - static_cast<float>(At(x, y)[0]);
    return sum / static_cast<float>(std::max(x1 - x0, 1));
  }
};

using window_check::Check;

std::string Rgb(const unsigned char* p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

}  // namespace

// Checks a picture that the hewn program wrote with --screenshot: a sky gradient at the top and a
// lit scene below it (many colours, not one flat fill).
int CheckPicture(const std::string& file) {
  Image image;
  if (!image.Load(file)) {
    std::fprintf(stderr, "window smoke: cannot read %s\n", file.c_str());
    return 1;
  }
  int w = image.width, h = image.height;
  Check(image.Blueness(h - 2, 0, w) > image.Blueness(h * 6 / 10, 0, w), "sky is bluer at the top than towards the horizon");
  std::vector<int> seen;
  for (int y = 0; y < h; y += 7) {
    for (int x = 0; x < w; x += 7) {
      const unsigned char* p = image.At(x, y);
      int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  }
  Check(seen.size() > 40, "the picture shows a scene (" + std::to_string(seen.size()) + " colour buckets)");
  return window_check::Failures() == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check-picture") return CheckPicture(argv[2]);
  std::string out = "window_smoke.png";
  int frames = 60, width = 540, height = 960;
  bool es = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (a == "--window" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--es") es = true;
  }

  engine::platform::GlfwWindow window;
  engine::platform::GlfwWindowOptions options;
  options.width = width;
  options.height = height;
  options.openGlEs = es;
  options.vsync = false;
  std::string error;
  if (!window.Open(options, error)) {
    std::fprintf(stderr, "window smoke: %s\n", error.c_str());
    return 1;
  }
  engine::scene::World world;
  engine::loop::FrameLoop loop(world);
  engine::time::VirtualClock clock;
  engine::time::Time::Reset(&clock);
  engine::input::InputSystem input;
  input.AddSource(&window);
  window.SetWorld(&world);
  engine::render::Renderer renderer(world, window);
  if (!renderer.Initialize(error, es ? engine::render::ShaderDialect::GlslEs300 : engine::render::ShaderDialect::Glsl330)) {
    std::fprintf(stderr, "window smoke: %s\n", error.c_str());
    return 1;
  }
  std::printf("GL: %s\n", renderer.glVersion().c_str());
  engine::render::HeadlessRenderer twin(world, window.framebufferWidth(), window.framebufferHeight());
  loop.AddSystem(&input);
  loop.AddSystem(&renderer);
  loop.AddSystem(&twin);
  app::TestScene::Build(world);

  for (int f = 0; f < frames; ++f) {
    if (!es && f == frames - 1) renderer.RequestScreenshot(out);
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  const auto& gpu = renderer.lastStats();
  const auto& counted = twin.lastStats();
  Check(gpu.drawCalls == counted.drawCalls && gpu.meshDraws == counted.meshDraws && gpu.outlineDraws == counted.outlineDraws &&
            gpu.postPasses == counted.postPasses,
        "GL draw calls " + std::to_string(gpu.drawCalls) + " match the headless count " + std::to_string(counted.drawCalls));
  Check(gpu.outlineDraws == 1 && gpu.postPasses == 1 && gpu.trailDraws == 1 && gpu.particleDraws == 1,
        "one outline, one post pass, one trail and one particle draw");
  if (es) {
    loop.RemoveSystem(&renderer);
    return window_check::Failures() == 0 ? 0 : 1;
  }
  Check(renderer.screenshotWritten(), "screenshot written to " + out);

  Image image;
  if (!image.Load(out)) {
    Check(false, "decode " + out);
    return 1;
  }
  Check(image.width == window.framebufferWidth() && image.height == window.framebufferHeight(), "PNG has the framebuffer's size");

  auto* camera = world.Find(app::TestScene::kCamera)->GetComponent<engine::render::Camera>();
  const int w = image.width, h = image.height;

  // Sky: the top rows are bluer than the sky just above the horizon.
  glm::vec3 flatForward = camera->transform().forward();
  flatForward.y = 0;
  glm::vec3 horizon = camera->WorldToScreenPoint(camera->transform().position() + glm::normalize(flatForward) * 250.0f);
  int horizonY = static_cast<int>(horizon.y) + 8;
  float top = image.Blueness(h - 3, w / 3, 2 * w / 3), nearHorizon = image.Blueness(horizonY, w / 3, 2 * w / 3);
  Check(horizonY > 0 && horizonY < h - 20, "horizon is on screen at y=" + std::to_string(horizonY));
  Check(top > nearHorizon + 30.0f, "sky gradient: top blueness " + std::to_string(top) + " > horizon " + std::to_string(nearHorizon));

  // The red box, lit: red dominates where its centre projects.
  glm::vec3 box = camera->WorldToScreenPoint(world.Find(app::TestScene::kLitProbe)->transform().position());
  const unsigned char* p = image.At(static_cast<int>(box.x), static_cast<int>(box.y));
  Check(p[0] > 120 && p[0] > p[1] + 50 && p[0] > p[2] + 50, "red box at " + std::to_string(static_cast<int>(box.x)) + "," +
                                                                   std::to_string(static_cast<int>(box.y)) + " reads red " + Rgb(p));

  // The outlined sphere: walking out from its centre, yellow outline pixels come before the
  // background in most directions.
  engine::scene::GameObject* sphere = world.Find(app::TestScene::kOutlinedProbe);
  glm::vec3 centre = camera->WorldToScreenPoint(sphere->transform().position());
  glm::vec3 edge = camera->WorldToScreenPoint(sphere->transform().position() + camera->transform().right() * 0.8f);
  int radius = static_cast<int>(std::abs(edge.x - centre.x));
  const unsigned char* mid = image.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  Check(mid[2] > mid[0] + 40, "outlined sphere centre reads blue " + Rgb(mid));
  int found = 0;
  const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : dirs) {
    for (int r = radius / 2; r < radius * 2; ++r) {
      const unsigned char* q = image.At(static_cast<int>(centre.x) + d[0] * r, static_cast<int>(centre.y) + d[1] * r);
      if (q[0] > 170 && q[1] > 150 && q[2] < 110) {
        ++found;
        break;
      }
    }
  }
  Check(found >= 3, "outline colour found around the sphere in " + std::to_string(found) + " of 4 directions");
  loop.RemoveSystem(&renderer);
  return window_check::Failures() == 0 ? 0 : 1;
}
