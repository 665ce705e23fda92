// The camera's post-processing in a real window: the same small scene is drawn plain, with the
// player's vignette on the camera but not playing, with a copy pass, with the vignette shader at full
// strength, and with the vignette playing its death look. Without an effect the picture is the plain
// one, pixel for pixel; a pass that copies changes nothing; the vignette tints the corners and leaves
// the centre alone. The plain and vignette pictures are written next to the program's output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "PictureCheck.h"
#include "engine/loop/FrameLoop.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/effects/Vignette.h"

namespace {

using window_check::Check;

struct Capture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // bottom row first

  // Mean colour of the size x size block whose bottom-left corner is (x, y).
  glm::vec3 Mean(int x, int y, int size) const {
    glm::vec3 sum(0.0f);
    for (int j = y; j < y + size; ++j) {
      for (int i = x; i < x + size; ++i) {
        const uint8_t* p = &rgba[(static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)) * 4];
        sum += glm::vec3(p[0], p[1], p[2]);
      }
    }
    return sum / static_cast<float>(size * size);
  }
  std::vector<glm::vec3> Corners(int size) const {
    return {Mean(0, 0, size), Mean(width - size, 0, size), Mean(0, height - size, size),
            Mean(width - size, height - size, size)};
  }
  glm::vec3 Centre(int size) const { return Mean(width / 2 - size / 2, height / 2 - size / 2, size); }
};

// Largest difference of one channel between two pictures of one size.
int MaxDifference(const Capture& a, const Capture& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    worst = std::max(worst, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  }
  return worst;
}

std::string Text(const glm::vec3& c) {
  return "(" + std::to_string(static_cast<int>(c.r)) + "," + std::to_string(static_cast<int>(c.g)) + "," +
         std::to_string(static_cast<int>(c.b)) + ")";
}

struct Rig {
  engine::platform::GlfwWindow window;
  engine::time::VirtualClock clock;
  engine::scene::World world;
  engine::loop::FrameLoop loop{world};
  std::unique_ptr<engine::render::Renderer> renderer;
  engine::scene::GameObject* cameraObject = nullptr;

  bool Open(int width, int height, std::string& error) {
    engine::platform::GlfwWindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    // Software GL reports a multisampled window that it draws unsmoothed, while the offscreen scene
    // target would smooth: without multisampling both paths draw alike and compare pixel for pixel.
    options.samples = 0;
    if (!window.Open(options, error)) return false;
    engine::time::Time::Reset(&clock);
    renderer = std::make_unique<engine::render::Renderer>(world, window);
    if (!renderer->Initialize(error)) return false;
    loop.AddSystem(renderer.get());
    return true;
  }
  void BuildScene() {
    cameraObject = world.CreateGameObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::render::Camera>()->fieldOfView = 60.0f;
    cameraObject->transform().SetPosition({0.0f, 2.0f, -6.0f});
    cameraObject->transform().LookAt({0.0f, 1.0f, 4.0f});
    world.CreateGameObject("Sun")->AddComponent<engine::render::Light>()->transform().SetEulerAngles({50, -30, 0});
    const glm::vec4 colours[] = {{0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 3; ++i) {
      auto* box = world.CreateGameObject("Box");
      box->transform().SetPosition({static_cast<float>(i - 1) * 2.2f, 1.0f, 4.0f});
      box->AddComponent<engine::render::MeshFilter>()->mesh = engine::mesh::ProceduralMeshes::Box({1.6f, 1.6f, 1.6f});
      auto material = std::make_shared<engine::render::Material>();
      material->SetColor("_Color", colours[i]);
      box->AddComponent<engine::render::MeshRenderer>()->materials.push_back(material);
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(1.0 / 60.0);
      loop.Tick();
    }
  }
  // One more frame, read back (and written to `png` when given).
  Capture Grab(const std::string& png = "") {
    if (png.empty()) {
      renderer->RequestCapture();
    } else {
      renderer->RequestScreenshot(png);
    }
    Frames(1);
    if (!png.empty()) Check(renderer->screenshotWritten(), "wrote " + png);
    return {renderer->lastCaptureWidth(), renderer->lastCaptureHeight(), renderer->lastCapture()};
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = ".";
  int width = 360, height = 640;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out-dir" && i + 1 < argc)
      outDir = argv[++i];
    else if (a == "--window" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
  }
  Rig rig;
  std::string error;
  if (!rig.Open(width, height, error)) {
    std::fprintf(stderr, "post effect check: %s\n", error.c_str());
    return 1;
  }
  rig.BuildScene();
  rig.Frames(3);

  const Capture plain = rig.Grab(outDir + "/post_plain.png");
  Check(rig.renderer->lastStats().postPasses == 0, "no effect: no post pass");
  const int block = std::max(4, std::min(plain.width, plain.height) / 40);

  // The player's vignette, on the camera but not playing: nothing changes.
  auto* vignette = rig.cameraObject->AddComponent<game::effects::Vignette>();
  const game::data::VignetteConfig death{{0.45f, 0.0f, 0.0f, 1.0f}, 0.3f, 1.0f, true};
  vignette->Init(death, death, death);
  const Capture idle = rig.Grab();
  Check(rig.renderer->lastStats().postPasses == 0, "vignette not playing: no post pass");
  Check(MaxDifference(idle, plain) == 0, "vignette not playing: the picture is the plain one (max difference " +
                                             std::to_string(MaxDifference(idle, plain)) + ")");

  // A pass that only copies goes through the offscreen targets and changes nothing.
  auto* copy = rig.cameraObject->AddComponent<engine::render::PostEffect>();
  copy->material->shader = "Copy";
  const Capture copied = rig.Grab();
  Check(rig.renderer->lastStats().postPasses == 1, "copy: one post pass");
  // One step of rounding is allowed between the two paths.
  Check(MaxDifference(copied, plain) <= 1, "copy pass: the picture is the plain one (max difference " +
                                               std::to_string(MaxDifference(copied, plain)) + ")");

  // The vignette shader at full strength: the corners take its colour, the centre keeps the scene.
  copy->material->shader = "Vignette";
  copy->material->SetColor("_Color", {0.6f, 0.0f, 0.0f, 1.0f});
  copy->material->SetFloat("_Falloff", 1.0f);
  copy->material->SetVector("_Aspect", {static_cast<float>(width) / static_cast<float>(height), 1.0f, 0.0f, 0.0f});
  const Capture full = rig.Grab(outDir + "/post_vignette_full.png");
  const glm::vec3 red(153.0f, 0.0f, 0.0f);
  const auto plainCorners = plain.Corners(block);
  const auto fullCorners = full.Corners(block);
  for (size_t i = 0; i < 4; ++i) {
    Check(glm::distance(fullCorners[i], red) < 20.0f && glm::distance(plainCorners[i], red) > 60.0f,
          "full vignette: corner " + std::to_string(i) + " " + Text(fullCorners[i]) + " is the vignette's red, was " +
              Text(plainCorners[i]));
  }
  Check(glm::distance(full.Centre(block), plain.Centre(block)) < 3.0f,
        "full vignette: the centre " + Text(full.Centre(block)) + " keeps the scene " + Text(plain.Centre(block)));
  copy->SetEnabled(false);

  // The player's death look, played and held: corners tinted towards its dark red, centre unchanged.
  vignette->PlayEffect(game::effects::VignetteEffectType::Death);
  rig.Frames(30);
  const Capture dying = rig.Grab(outDir + "/post_vignette_death.png");
  Check(rig.renderer->lastStats().postPasses == 1, "death look: one post pass");
  const glm::vec3 darkRed = glm::vec3(death.color) * 255.0f;
  const auto dyingCorners = dying.Corners(block);
  for (size_t i = 0; i < 4; ++i) {
    Check(glm::distance(dyingCorners[i], darkRed) + 40.0f < glm::distance(plainCorners[i], darkRed),
          "death look: corner " + std::to_string(i) + " " + Text(dyingCorners[i]) + " is tinted towards " +
              Text(darkRed) + " from " + Text(plainCorners[i]));
  }
  Check(glm::distance(dying.Centre(block), plain.Centre(block)) < 3.0f,
        "death look: the centre " + Text(dying.Centre(block)) + " keeps the scene");

  rig.loop.RemoveSystem(rig.renderer.get());
  return window_check::Failures() == 0 ? 0 : 1;
}
