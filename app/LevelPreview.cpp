/*
 * Builds one level in a world of its own, measures it, lays a path ribbon and end markers over it,
 * and saves one rendered frame as a picture. RunPreview drives the whole sequence: it checks the
 * level name and the display, opens a window, instantiates the template, gathers bounds from
 * meshes and path, and hands them to FrameBounds to place the camera. The content store and the
 * clock are installed as process-wide current objects while the world exists and are cleared after
 * it is gone. Failures go through Fail, which prints the reason and yields the exit status.
 */
#include "app/LevelPreview.h"

#include "app/ComponentTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <limits>

#include "app/GameSession.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/LevelManager.h"

#ifndef HEWN_DEFAULT_CONTENT_DIR
// Used when the build sets no path; being relative, it resolves against the working directory.
#define HEWN_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

constexpr float kPitchDegrees = 55.0f;
constexpr float kFieldOfView = 50.0f;
// Frames run before the picture: the level's first frame applies its lighting, the next one draws.
constexpr int kFramesBeforePicture = 2;

// Returning the status lets a caller report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "hewn preview: %s\n", message.c_str());
  return 1;
}

// A variable that is set but empty counts as no display, hence the test of the first character as
// well as the pointer.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// A template counts as a level when its root object itself carries a LevelManager component; one
// on a child does not count. A missing address, a failed load or a malformed root gives false, and
// the load error is dropped. RunPreview relies on the same rule when it fetches LevelManager from
// the root.
bool IsLevelTemplate(const engine::content::ContentStore& content, const std::string& address) {
  if (!content.HasAddress(address)) return false;
  std::string error;
  engine::content::TemplatePtr found = content.LoadTemplate(address, error);
  if (!found || !found->root.is_object()) return false;
  auto components = found->root.find("components");
  if (components == found->root.end() || !components->is_array()) return false;
  return std::any_of(components->begin(), components->end(), [](const engine::content::Json& component) {
    return component.is_object() && component.value("type", "") == "LevelManager";
  });
}

// The separator goes in only once there is text, so {"A", "B"} gives "A, B"; an empty list gives
// "none".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

// Needs a filter with a mesh, which the caller checks. All eight corners are transformed because a
// rotated box no longer has its extremes at the old minimum and maximum: a cube with extents of 1
// turned 45 degrees about y reaches about 1.41 in x and z. The result encloses the transformed
// box, so it can be looser than the mesh itself.
engine::mesh::Bounds WorldBoundsOf(const engine::render::MeshFilter& filter) {
  engine::mesh::Bounds local = filter.mesh->bounds();
  glm::mat4 toWorld = filter.transform().localToWorldMatrix();
  // Starting from reversed limits makes the first corner replace both values.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the counter choose the signs of x, y and z; corner 5 (binary 101) is
    // (+, -, +).
    glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    glm::vec3 p = glm::vec3(toWorld * glm::vec4(local.center + local.extents * sign, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return engine::mesh::Bounds::FromMinMax(lo, hi);
}

engine::scene::GameObject* AddShape(engine::scene::World& world, engine::scene::GameObject* parent, const char* name,
                                    engine::mesh::MeshPtr mesh, const glm::vec4& color) {
  engine::scene::GameObject* object = world.CreateGameObject(name, parent);
  object->AddComponent<engine::render::MeshFilter>()->mesh = std::move(mesh);
  auto* renderer = object->AddComponent<engine::render::MeshRenderer>();
  auto material = std::make_shared<engine::render::Material>();
  // An unlit material keeps the overlay colour independent of the level's lighting.
  material->shader = "Unlit";
  material->SetColor("_Color", color);
  renderer->materials = {material};
  renderer->castShadows = false;
  return object;
}

}  // namespace

// Works in camera axes relative to the centre of the box. With the camera a distance d behind the
// centre, a corner at (x, y, z) lies at depth d + z and fits when |x| <= tanH * (d + z) and |y| <=
// tanV * (d + z). Solving for d gives the two candidates in the loop, and the largest over the
// corners wins.
PreviewFraming FrameBounds(const engine::mesh::Bounds& bounds, glm::vec3 heading, float pitchDegrees, float fovDegrees,
                           float aspect, float fill) {
  // Only the horizontal direction matters; a zero or purely vertical heading would have no length
  // to normalize, so it becomes +z.
  heading.y = 0.0f;
  heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
  // The upper clamp keeps the view off straight down, where the cross product with the vertical
  // axis would vanish and leave no right vector.
  const float pitch = glm::radians(std::clamp(pitchDegrees, 5.0f, 89.0f));
  const glm::vec3 forward = glm::normalize(heading * std::cos(pitch) - glm::vec3(0.0f, std::sin(pitch), 0.0f));
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  const glm::vec3 up = glm::cross(forward, right);
  // Scaling the tangent by fill narrows the frustum used for fitting, which leaves a margin in the
  // real picture: 0.9 keeps the corners within the middle 90 percent of each axis.
  const float tanV = std::tan(glm::radians(fovDegrees) * 0.5f) * fill;
  const float tanH = tanV * std::max(aspect, 1e-3f);

  // The nearest distance from the centre at which each corner lies inside the picture.
  float distance = 1.0f;
  float depthMin = 0.0f, depthMax = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    glm::vec3 q = bounds.extents * sign;
    float x = glm::dot(q, right), y = glm::dot(q, up), z = glm::dot(q, forward);
    // With tanH = 1, a corner at x = 3, z = -1 asks for 3 + 1 = 4. A corner nearer to the camera
    // has a negative z and so pushes it further back.
    distance = std::max({distance, std::abs(x) / tanH - z, std::abs(y) / tanV - z});
    depthMin = std::min(depthMin, z);
    depthMax = std::max(depthMax, z);
  }
  PreviewFraming framing;
  framing.forward = forward;
  framing.position = bounds.center - forward * distance;
  // The clip planes bracket the box with room to spare. For distance 4 and depths from -1 to 1,
  // near is (4 - 1) * 0.5 = 1.5 and far is (4 + 1) * 1.5 + 10 = 17.5. The floor of 0.1 keeps the
  // near plane positive.
  framing.nearClip = std::max(0.1f, (distance + depthMin) * 0.5f);
  framing.farClip = (distance + depthMax) * 1.5f + 10.0f;
  return framing;
}

// Samples the path at even distances and places a left and a right vertex at each sample, then
// joins neighbouring pairs with quads. Vertices 2i and 2i + 1 belong to sample i, and the index
// loop depends on that layout.
engine::mesh::MeshPtr PathRibbon(const engine::spline::BezierSpline& path, float width, float lift) {
  auto mesh = std::make_shared<engine::mesh::Mesh>();
  mesh->name = "PathRibbon";
  mesh->submeshes.emplace_back();
  const float length = path.Length();
  // Written as negated comparisons so that NaN is turned away too; the caller then gets a mesh
  // with one empty submesh, not null.
  if (!(length > 0.0f) || !(width > 0.0f)) return mesh;
  // About one step per 0.25 units: a path of length 10 gets 40 steps, 41 samples and 82 vertices.
  // Past length 500 the cap of 2000 holds and the steps grow longer.
  const int steps = std::clamp(static_cast<int>(length / 0.25f), 1, 2000);
  for (int i = 0; i <= steps; ++i) {
    engine::spline::CurveSample sample =
        path.GetSampleAtDistance(length * static_cast<float>(i) / static_cast<float>(steps));
    glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), sample.tangent);
    // Where the path runs straight up or down, the cross product is near zero, so the strip takes
    // +x as its side.
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 centre = sample.location + glm::vec3(0.0f, lift, 0.0f);
    mesh->positions.push_back(centre - side * (width * 0.5f));
    mesh->positions.push_back(centre + side * (width * 0.5f));
    mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
    mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
  }
  auto& indices = mesh->submeshes.front();
  for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Both windings, so the strip shows from above and below.
    for (uint32_t index : {a, c, b, b, c, d, a, b, c, b, d, c}) indices.push_back(index);
  }
  mesh->version = 1;
  return mesh;
}

// Lists names in the order of the level funnels, each once, and keeps those whose template passes
// IsLevelTemplate. Load errors are dropped, and the configs are then used as LoadRecord left them.
std::vector<std::string> KnownLevels(const engine::content::ContentStore& content) {
  engine::content::ContentErrors ignored;
  game::data::GameConfig config;
  content.LoadRecord("config/GameConfig.json", config, ignored);
  game::data::LevelsOrderConfig order;
  content.LoadRecord("config/" + config.LevelsOrderConfig + ".json", order, ignored);
  order.Init();
  std::vector<std::string> names;
  for (const auto& funnel : order.LevelFunnels()) {
    for (const auto& level : funnel.datas) {
      if (std::find(names.begin(), names.end(), level.Name) == names.end() && IsLevelTemplate(content, level.Name)) {
        names.push_back(level.Name);
      }
    }
  }
  return names;
}

// The level is checked before the display, so a mistyped name is reported with the known levels
// even on a machine that cannot render.
int RunPreview(const RunOptions& options) {
  engine::core::LogLevel level = engine::core::LogLevel::Warning;
  engine::core::Log::ParseLevel(options.logLevel, level);
  engine::core::Log::SetMinimumLevel(level);
  std::string contentDir = options.contentDir.empty() ? HEWN_DEFAULT_CONTENT_DIR : options.contentDir;
  engine::content::ContentStore content(contentDir);
  if (!IsLevelTemplate(content, options.previewLevel)) {
    return Fail("unknown level '" + options.previewLevel + "' (levels: " + Joined(KnownLevels(content)) + ")");
  }
  if (!HasDisplay()) return Fail("needs a display to render in (run it under xvfb-run on a machine without one)");

  engine::platform::GlfwWindow window;
  engine::platform::GlfwWindowOptions open;
  open.width = options.previewWidth;
  open.height = options.previewHeight;
  open.title = "Hewn preview: " + options.previewLevel;
  open.vsync = false;
  open.resizable = false;
  std::string error;
  if (!window.Open(open, error)) return Fail("cannot open the window: " + error);

  engine::time::VirtualClock clock;
  // The clock, the current content store and the component types are set up before the world is
  // built, because instantiating the level and ticking it come next.
  engine::time::Time::Reset(&clock);
  engine::content::ContentStore::SetCurrent(&content);
  RegisterComponentTypes();
  int status = 0;
  {
    // This scope ends before the globals are cleared below. Locals go in reverse order, so the
    // renderer, physics and loop are destroyed before the world they were given, and the window
    // and content outlive them all.
    engine::scene::World world;
    engine::loop::FrameLoop loop(world);
    engine::physics::PhysicsWorld physics(world);
    physics.LoadLayers(content);
    engine::render::Renderer renderer(world, window);
    if (!renderer.Initialize(error)) {
      status = Fail("cannot start the renderer: " + error);
    } else {
      loop.AddSystem(&content);
      loop.AddSystem(&renderer);
      engine::content::TemplatePtr found = content.LoadTemplate(options.previewLevel, error);
      engine::scene::GameObject* root =
          found ? engine::content::TemplateInstantiator::Instantiate(*found, world) : nullptr;
      // The error text may be empty when the template loaded but gave no usable root, so the
      // message adds it only if there is one.
      auto* levelManager = root ? root->GetComponent<game::flow::LevelManager>() : nullptr;
      if (!levelManager) {
        status = Fail("cannot build the level '" + options.previewLevel + "'" + (error.empty() ? "" : ": " + error));
      } else {
        const engine::spline::BezierSpline& path = levelManager->Spline();
        engine::mesh::Bounds bounds;
        bool any = false;
        for (auto* filter : root->GetComponentsInChildren<engine::render::MeshFilter>()) {
          if (!filter->mesh || filter->mesh->positions.empty()) continue;
          engine::mesh::Bounds part = WorldBoundsOf(*filter);
          // The first part replaces the default box; otherwise the origin would count as part of a
          // level that lies far from it.
          if (!any) bounds = part;
          bounds.Encapsulate(part.min());
          bounds.Encapsulate(part.max());
          any = true;
        }
        const float length = path.Length();
        // The path joins the bounds through 65 evenly spaced points, both ends included, so it
        // stays in view where it runs beyond the meshes. An empty path adds nothing.
        for (int i = 0; i <= 64 && length > 0.0f; ++i) {
          glm::vec3 p = path.GetSampleAtDistance(length * static_cast<float>(i) / 64.0f).location;
          if (!any) bounds = {p, glm::vec3(0.0f)};
          bounds.Encapsulate(p);
          any = true;
        }
        // Half-sizes of at least 1 keep a flat or single-point level from collapsing the box.
        bounds.extents = glm::max(bounds.extents, glm::vec3(1.0f));
        const float extent = std::max(bounds.extents.x, bounds.extents.z) * 2.0f;
        // The ribbon scales with the level so it stays visible in a wide view: a horizontal extent
        // of 100 gives 1.2, while anything below about 29 gets the floor of 0.35.
        const float ribbonWidth = std::max(0.35f, extent * 0.012f);

        engine::scene::GameObject* overlay = world.CreateGameObject("PreviewOverlay");
        AddShape(world, overlay, "Path", PathRibbon(path, ribbonWidth, 0.25f), PreviewColors::kPath);
        // Without a length there is no start or end to mark. Both balls share one mesh and differ
        // in material.
        if (length > 0.0f) {
          auto marker = engine::mesh::ProceduralMeshes::Sphere(ribbonWidth * 1.6f);
          AddShape(world, overlay, "Start", marker, PreviewColors::kStart)
              ->transform()
              .SetPosition(path.GetSampleAtDistance(0.0f).location + glm::vec3(0.0f, ribbonWidth, 0.0f));
          AddShape(world, overlay, "End", marker, PreviewColors::kEnd)
              ->transform()
              .SetPosition(path.GetSampleAtDistance(length).location + glm::vec3(0.0f, ribbonWidth, 0.0f));
        }

        // Looking from the start towards the end puts the start nearer to the camera. When both
        // ends coincide the difference is zero and FrameBounds falls back to +z.
        glm::vec3 heading = length > 0.0f
                                ? path.GetSampleAtDistance(length).location - path.GetSampleAtDistance(0.0f).location
                                : glm::vec3(0.0f, 0.0f, 1.0f);
        // The aspect comes from the framebuffer, which can differ from the requested window size;
        // the height is held at 1 or more to avoid dividing by zero.
        const float aspect =
            static_cast<float>(window.framebufferWidth()) / static_cast<float>(std::max(window.framebufferHeight(), 1));
        PreviewFraming framing = FrameBounds(bounds, heading, kPitchDegrees, kFieldOfView, aspect);
        engine::scene::GameObject* cameraObject = world.CreateGameObject("PreviewCamera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<engine::render::Camera>();
        camera->fieldOfView = kFieldOfView;
        camera->nearClipPlane = framing.nearClip;
        camera->farClipPlane = framing.farClip;
        cameraObject->transform().SetPosition(framing.position);
        cameraObject->transform().LookAt(framing.position + framing.forward);

        // Runs three ticks, numbered 0 to 2, and requests the screenshot just before the last. Fog
        // is switched off ahead of every tick because the level's own lighting is applied during a
        // frame and may turn it on again.
        for (int frame = 0; frame <= kFramesBeforePicture; ++frame) {
          // The level's lighting stays; its fog would hide the far half of an overview.
          engine::render::RenderSettings::Current().fog = false;
          if (frame == kFramesBeforePicture) renderer.RequestScreenshot(options.previewOut);
          clock.Advance(1.0 / 60.0);
          loop.Tick();
        }
        if (!renderer.screenshotWritten()) status = Fail("cannot write the picture " + options.previewOut);
      }
      // Both systems leave the loop while they still exist, as the renderer is destroyed before
      // the loop.
      loop.RemoveSystem(&renderer);
      loop.RemoveSystem(&content);
    }
  }
  engine::content::ContentStore::SetCurrent(nullptr);
  engine::time::Time::Reset(nullptr);
  if (status == 0) std::printf("hewn preview: wrote %s\n", options.previewOut.c_str());
  return status;
}

}  // namespace app
