/*
 * Builds a fixed scene that shows lit meshes, an outline, fog, particles, a trail and a screen
 * effect in one view. Build fills the given world, attaches two small components that keep the
 * picture moving, and returns the camera object. Orbiter moves the ball in Update; TestSceneCamera
 * places the camera in LateUpdate from the pointer and the clock. The two share no state.
 */
#include "app/TestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"

namespace app {
namespace {

using engine::input::Input;
using engine::render::Material;
using engine::time::Time;

// Drifts the camera gently around its rest pose; a drag turns it; the back key quits.
class TestSceneCamera final : public engine::scene::Component {
 public:
  // Build uses the same two points when it first places the camera. Change them together, or the
  // view jumps at the first LateUpdate.
  glm::vec3 target{0.0f, 1.0f, 8.0f};
  glm::vec3 rest{0.0f, 3.4f, -2.5f};

  void LateUpdate() override {
    if (Input::BackPressed()) engine::platform::Application::Quit();
    if (Input::GetMouseButton(0)) {
      glm::vec2 d = Input::mouseDelta();
      // Drags add up and the turn stays after release. 100 pixels sideways turn the view by 15
      // degrees, so the limit of 35 is reached after about 233.
      yaw_ = std::clamp(yaw_ + d.x * 0.15f, -35.0f, 35.0f);
      pitch_ = std::clamp(pitch_ - d.y * 0.05f, -8.0f, 12.0f);
    }
    // Unscaled time keeps the drift going when game time is slowed or stopped.
    float t = static_cast<float>(Time::unscaledTime());
    // Swings 4 degrees to either side in about 18 seconds. It is added after the clamp, so the
    // total turn can reach 39 degrees.
    float sway = std::sin(t * 0.35f) * 4.0f;
    glm::quat turn = engine::scene::EulerToQuat({pitch_, yaw_ + sway, 0.0f});
    // Turning the offset (0, 2.4, -10.5) moves the camera around the target at a constant distance
    // of about 10.8; only the small bob added below changes that.
    glm::vec3 offset = turn * (rest - target);
    transform().SetPosition(target + offset + glm::vec3(0.0f, std::sin(t * 0.5f) * 0.15f, 0.0f));
    // Must follow SetPosition, because the direction depends on where the camera now stands.
    transform().LookAt(target);
  }

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

// Circles a point; carries the trail.
class Orbiter final : public engine::scene::Component {
 public:
  glm::vec3 centre{0.0f};
  float radius = 2.0f;
  float speed = 2.2f;  // radians per second
  void Update() override {
    // Scaling by the frame time makes the speed independent of the frame rate; a full circle takes
    // about 2.9 seconds.
    angle_ += speed * Time::deltaTime();
    // The doubled angle makes the object rise and fall twice per circle, by 0.4 either way.
    transform().SetPosition(centre + glm::vec3(std::cos(angle_) * radius, 0.4f * std::sin(angle_ * 2.0f), std::sin(angle_) * radius));
  }

 private:
  float angle_ = 0.0f;
};

engine::render::MaterialPtr MakeMaterial(const glm::vec4& color, const char* shader = "Lit") {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->name = shader;
  m->SetColor("_Color", color);
  return m;
}

// Each call makes its own material, so the outline or colour of one object can be changed through
// its renderer without affecting others.
engine::scene::GameObject* AddMesh(engine::scene::World& world, const char* name, engine::mesh::MeshPtr mesh,
                                   const glm::vec3& position, const glm::vec4& color, const glm::vec3& euler = glm::vec3(0.0f)) {
  engine::scene::GameObject* object = world.CreateGameObject(name);
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles(euler);
  object->AddComponent<engine::render::MeshFilter>()->mesh = std::move(mesh);
  object->AddComponent<engine::render::MeshRenderer>()->materials.push_back(MakeMaterial(color));
  return object;
}

}  // namespace

engine::scene::GameObject* TestScene::Build(engine::scene::World& world) {
  using engine::mesh::ProceduralMeshes;
  engine::render::RenderSettings& settings = engine::render::RenderSettings::Current();
  settings.skyTopColor = {0.22f, 0.50f, 0.95f, 1.0f};
  settings.skyHorizonColor = {0.99f, 0.86f, 0.72f, 1.0f};
  settings.ambientMode = engine::render::AmbientMode::Trilight;
  settings.ambientSkyColor = {0.42f, 0.52f, 0.80f, 1.0f};
  settings.ambientEquatorColor = {0.46f, 0.44f, 0.55f, 1.0f};
  settings.ambientGroundColor = {0.32f, 0.28f, 0.30f, 1.0f};
  settings.ambientIntensity = 0.7f;
  settings.fog = true;
  // Fog in the horizon's colour lets distant objects fade into the sky instead of standing out
  // against it.
  settings.fogColor = settings.skyHorizonColor;
  settings.fogStart = 18.0f;
  settings.fogEnd = 65.0f;

  engine::scene::GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({48.0f, -35.0f, 0.0f});
  auto* light = sun->AddComponent<engine::render::Light>();
  light->color = {1.0f, 0.88f, 0.70f, 1.0f};
  light->intensity = 0.95f;

  AddMesh(world, "Ground", ProceduralMeshes::Plane(120.0f, 120.0f, 1), {0, 0, 30}, {0.36f, 0.74f, 0.36f, 1});
  // The path is 0.1 high and centred at 0.05, so its top lies at 0.1, above the ground plane at 0.
  // Two surfaces at the same height would flicker.
  AddMesh(world, "Path", ProceduralMeshes::Box({3.2f, 0.1f, 70.0f}), {0, 0.05f, 30}, {0.92f, 0.70f, 0.45f, 1});

  // The cube is 1.4 high, so a centre at 0.8 rests it on the path's top at 0.1.
  AddMesh(world, kLitProbe, ProceduralMeshes::Box({1.4f, 1.4f, 1.4f}), {-1.5f, 0.8f, 6.0f}, {0.95f, 0.22f, 0.18f, 1}, {0, 25, 0});
  engine::scene::GameObject* outlined =
      AddMesh(world, kOutlinedProbe, ProceduralMeshes::FlatShaded(*ProceduralMeshes::Sphere(0.8f, 14, 9)), {1.7f, 1.0f, 7.0f},
              {0.20f, 0.55f, 1.0f, 1});
  auto* outlineRenderer = outlined->GetComponent<engine::render::MeshRenderer>();
  outlineRenderer->outlineEnabled = true;
  outlineRenderer->outlineColor = {1.0f, 0.92f, 0.10f, 1.0f};
  outlineRenderer->outlineWidth = 0.07f;

  AddMesh(world, "Capsule", ProceduralMeshes::Capsule(0.45f, 1.8f, 14, 8), {-2.6f, 0.9f, 12.0f}, {0.70f, 0.35f, 0.95f, 1});
  AddMesh(world, "Cone", ProceduralMeshes::FlatShaded(*ProceduralMeshes::Cone(0.7f, 1.6f, 8)), {2.8f, 0.8f, 13.0f}, {1.0f, 0.55f, 0.12f, 1});
  AddMesh(world, "Cylinder", ProceduralMeshes::Cylinder(0.5f, 1.2f, 10), {0.0f, 0.6f, 16.0f}, {0.15f, 0.80f, 0.70f, 1});
  // Scattered blocks that fade into the fog, so depth reads at a glance.
  for (int i = 0; i < 10; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    float z = 10.0f + static_cast<float>(i) * 5.0f;
    // The remainder runs through 0, 2, 4, 1, 3, giving heights of 1.0, 2.2, 3.4, 1.6 and 2.8 and
    // then repeating. The blocks look irregular, yet come out the same in every run.
    float h = 1.0f + static_cast<float>((i * 7) % 5) * 0.6f;
    glm::vec4 color = i % 3 == 0 ? glm::vec4(1.0f, 0.42f, 0.45f, 1) : i % 3 == 1 ? glm::vec4(0.98f, 0.78f, 0.25f, 1) : glm::vec4(0.45f, 0.60f, 1.0f, 1);
    // Half the height as y puts the base on the ground, and 5 to 7 units sideways keeps the blocks
    // off the path. Block 4, for example, stands at (-6, 1.4, 30), is 2.8 high and is turned by 68
    // degrees.
    AddMesh(world, "Block", ProceduralMeshes::Box({1.2f, h, 1.2f}), {side * (5.0f + static_cast<float>(i % 3)), h * 0.5f, z}, color,
            {0, static_cast<float>(i) * 17.0f, 0});
  }

  engine::scene::GameObject* sparks = world.CreateGameObject("Sparks");
  sparks->transform().SetPosition({0.0f, 0.3f, 9.5f});
  auto* particles = sparks->AddComponent<engine::render::ParticleSystem>();
  particles->looping = true;
  particles->duration = 1.0f;
  particles->burstCount = 12;
  // At 30 a second with a lifetime of 0.9 seconds, the steady stream keeps about 27 particles
  // alive, besides the bursts.
  particles->emissionRate = 30.0f;
  particles->startSpeed = 3.0f;
  particles->startLifetime = 0.9f;
  particles->startSize = 0.22f;
  particles->startColor = {1.0f, 0.85f, 0.30f, 1.0f};
  particles->gravity = 6.0f;

  engine::scene::GameObject* ball = AddMesh(world, "TrailBall", ProceduralMeshes::Sphere(0.22f, 12, 8), {0, 1.6f, 10}, {1, 1, 1, 1});
  auto* orbit = ball->AddComponent<Orbiter>();
  orbit->centre = {0.0f, 1.6f, 10.0f};
  auto* trail = ball->AddComponent<engine::render::TrailRenderer>();
  // In half a second the ball covers 1.1 radians, so the trail spans roughly a sixth of the
  // circle.
  trail->time = 0.5f;
  trail->startWidth = 0.3f;
  trail->startColor = {0.55f, 0.95f, 1.0f, 0.9f};
  // The same colour with zero alpha, so the tail fades out without changing hue.
  trail->endColor = {0.55f, 0.95f, 1.0f, 0.0f};

  engine::scene::GameObject* cameraObject = world.CreateGameObject(kCamera);
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::render::Camera>();
  camera->fieldOfView = 60.0f;
  cameraObject->AddComponent<TestSceneCamera>();
  cameraObject->transform().SetPosition({0.0f, 3.4f, -2.5f});
  cameraObject->transform().LookAt({0.0f, 1.0f, 8.0f});
  auto* vignette = cameraObject->AddComponent<engine::render::PostEffect>();
  vignette->material->SetColor("_Color", {0.06f, 0.04f, 0.16f, 1.0f});
  vignette->material->SetFloat("_Falloff", 0.3f);
  return cameraObject;
}

}  // namespace app
