// What outlines and the post pass cost: the same 300 lit objects drawn with an outline each and a
// vignette pass, and without either, measured alternately in one run so the ratio compares like with
// like. Draw calls per frame are reported as counters; the headless twin's collection cost is the
// floor under both.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/mesh/ProceduralMeshes.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// If the window or the renderer fails to start, the constructor returns early with renderer null,
// the scene empty and post still null. SetExtras and Frame use those pointers unchecked, so test
// renderer first, as Ready does. Members are destroyed in reverse order, so the renderer goes
// before the world and window it was built on.
struct Scene {
  platform::GlfwWindow window;
  scene::World world;
  std::unique_ptr<render::Renderer> renderer;
  std::vector<render::MeshRenderer*> renderers;
  render::PostEffect* post = nullptr;
  std::string error;

  Scene() {
    platform::GlfwWindowOptions options;
    options.visible = false;
    // With vsync on, a frame could wait for the display and the timings would measure that wait.
    options.vsync = false;
    options.samples = 0;
    if (!window.Open(options, error)) return;
    renderer = std::make_unique<render::Renderer>(world, window);
    if (!renderer->Initialize(error)) {
      // A null renderer is the one sign of failure that Ready looks for, so a half-started one
      // must not stay.
      renderer.reset();
      return;
    }
    auto camera = world.CreateGameObject("Camera");
    camera->AddComponent<render::Camera>();
    camera->transform().SetPosition({0, 8, -12});
    camera->transform().LookAt({0, 0, 12});
    post = camera->AddComponent<render::PostEffect>();
    post->material->SetFloat("_Falloff", 0.4f);
    world.CreateGameObject("Sun")->AddComponent<render::Light>()->transform().SetEulerAngles({50, -30, 0});
    auto box = mesh::ProceduralMeshes::Box();
    auto sphere = mesh::ProceduralMeshes::Sphere(0.5f, 12, 8);
    for (int i = 0; i < 300; ++i) {
      auto* object = world.CreateGameObject("Object");
      // Twenty columns along x and fifteen rows along z: object 0 stands at x -10, z 0 and object
      // 299 at x 9, z 22.4.
      object->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 1.6f});
      object->AddComponent<render::MeshFilter>()->mesh = i % 2 ? box : sphere;
      auto* r = object->AddComponent<render::MeshRenderer>();
      // Each object has a material of its own, with red rising from 0.3 to 0.898, while the two
      // meshes are shared by 150 objects each.
      auto material = std::make_shared<render::Material>();
      material->SetColor("_Color", {0.3f + 0.002f * static_cast<float>(i), 0.5f, 0.9f, 1.0f});
      r->materials.push_back(material);
      renderers.push_back(r);
    }
  }
  // The setting stays in the shared scene after a benchmark ends, so each benchmark sets it before
  // it measures.
  void SetExtras(bool on) {
    for (auto* r : renderers) r->outlineEnabled = on;
    post->SetEnabled(on);
  }
  // Returns wall-clock seconds for one frame. Finish lies inside the timed span, so its cost
  // counts too.
  double Frame() {
    auto start = std::chrono::steady_clock::now();
    renderer->Render();
    renderer->Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

// Built on the first call and kept until the program exits, so all benchmarks use one window and
// one set of objects.
Scene& Shared() {
  static Scene scene;
  return scene;
}

// On false the benchmark is already marked as skipped, and the caller must return before touching
// the scene.
bool Ready(benchmark::State& state) {
  if (Shared().renderer) return true;
  state.SkipWithError(("no GL context: " + Shared().error).c_str());
  return false;
}

void FrameWith(benchmark::State& state, bool extras) {
  if (!Ready(state)) return;
  Scene& s = Shared();
  s.SetExtras(extras);
  for (auto _ : state) s.Frame();
  state.counters["draw_calls"] = s.renderer->lastStats().drawCalls;
  state.counters["outline_draws"] = s.renderer->lastStats().outlineDraws;
  state.counters["post_passes"] = s.renderer->lastStats().postPasses;
}

void BM_Frame300LitOutlinedWithPost(benchmark::State& state) { FrameWith(state, true); }
void BM_Frame300LitPlain(benchmark::State& state) { FrameWith(state, false); }

// Both frames in each iteration; the ratio is full / plain over the whole run.
void BM_OutlineAndPostCostRatio(benchmark::State& state) {
  if (!Ready(state)) return;
  Scene& s = Shared();
  double full = 0.0, plain = 0.0;
  int fullCalls = 0, plainCalls = 0;
  for (auto _ : state) {
    // Switching happens outside Frame's own clock, so the ratio leaves it out; the iteration time
    // that the library reports includes it.
    s.SetExtras(true);
    full += s.Frame();
    fullCalls = s.renderer->lastStats().drawCalls;
    s.SetExtras(false);
    plain += s.Frame();
    plainCalls = s.renderer->lastStats().drawCalls;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["full_ms"] = full / n * 1e3;
  state.counters["plain_ms"] = plain / n * 1e3;
  state.counters["ratio_full_over_plain"] = plain > 0.0 ? full / plain : 0.0;
  state.counters["draw_calls_full"] = fullCalls;
  state.counters["draw_calls_plain"] = plainCalls;
}

// Gathering the frame without drawing it: the CPU floor shared by both.
void BM_HeadlessCollect300(benchmark::State& state) {
  // The twin needs no window, but the shared scene is only filled once the window and renderer
  // have started.
  if (!Ready(state)) return;
  Scene& s = Shared();
  // The ratio benchmark leaves the extras off, so they are turned on again here.
  s.SetExtras(true);
  render::HeadlessRenderer twin(s.world);
  for (auto _ : state) twin.Render();
  state.counters["draw_calls"] = twin.lastStats().drawCalls;
}

BENCHMARK(BM_Frame300LitOutlinedWithPost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300LitPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineAndPostCostRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessCollect300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
