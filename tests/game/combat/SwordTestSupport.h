#pragma once
// A player with a camera and a sword, driven frame by frame with a scripted finger through the real
// input system. The camera sits at the origin looking along +z on a 540 x 960 screen; the sword is a
// child of the player with a blade (one renderer on an inactive child), a hitbox collider carrying a
// stand-in collision handler, and two trails (one on an inactive child); the near and far markers
// are children of the player.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordConfig.h"
#include "support/FrameDriver.h"

namespace sword_test {

using engine::scene::GameObject;
using game::combat::Sword;
using game::combat::SwordConfig;

constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr glm::vec2 kCentre{270.0f, 480.0f};
const glm::vec3 kRestPosition{0.3f, -0.4f, 1.0f};

// Where the finger is; fed to the input state at the start of each frame.
class Finger final : public engine::input::IInputSource {
 public:
  glm::vec2 position{kCentre};
  bool down = false;
  void Poll(engine::input::InputState& state, int64_t, double) override {
    state.SetPointerPosition(position);
    state.SetPointerButton(0, down);
  }
};

// Stands in for the blade's collision handler.
class FakeCollisionHandler : public engine::scene::Component {};

// Easy arithmetic: the points reach their targets within the frame (t clamps to 1), sensitivity 2,
// the near plane moves half as far as the far one, 2D limit 200 px.
inline SwordConfig SnappyConfig() {
  SwordConfig c;
  c.nearPositionZ = 1.0f;
  c.farPositionZ = 4.0f;
  c.factorNear = 0.5f;
  c.factorFar = 1.0f;
  c.maxDistance2D = 200.0f;
  c.shouldUseLerp = true;
  c.lerpSpeedNear = 1000.0f;
  c.lerpSpeedFar = 1000.0f;
  c.angleLerpSpeed = 1000.0f;
  c.sensitivity = 2.0f;
  return c;
}

class SwordFixture : public ::testing::Test {
 protected:
  SwordFixture() {
    engine::input::Input::ResetForTests();
    Sword::ResetStaticsForTests();
    engine::time::Time::SetTimeScale(1.0f);
    Sword::SetLevelStateQuery([this] { return levelState; });
    Sword::SetCollisionHandlerLookup(
        [](GameObject& object) { return object.GetComponentInChildren<FakeCollisionHandler>(true); });
    input.AddSource(&finger);
    driver.loop().AddSystem(&input);

    auto& world = driver.world();
    player = world.CreateGameObject("Player");
    GameObject* cameraObject = world.CreateGameObject("MainCamera", player);
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::render::Camera>();
    camera->pixelWidth = static_cast<int>(kScreen.x);
    camera->pixelHeight = static_cast<int>(kScreen.y);
    nearMarker = world.CreateGameObject("Near", player);
    farMarker = world.CreateGameObject("Far", player);

    swordObject = world.CreateGameObject("Sword", player);
    swordObject->SetActive(false);
    swordObject->transform().SetLocalPosition(kRestPosition);
    blade = world.CreateGameObject("Blade", swordObject);
    bladeRenderer = blade->AddComponent<engine::render::MeshRenderer>();
    GameObject* tip = world.CreateGameObject("Tip", blade);
    tip->SetActive(false);
    tipRenderer = tip->AddComponent<engine::render::MeshRenderer>();
    hitbox = world.CreateGameObject("Hitbox", swordObject);
    hitbox->AddComponent<engine::physics::BoxCollider>();
    handler = hitbox->AddComponent<FakeCollisionHandler>();
    trail = world.CreateGameObject("Trail", swordObject)->AddComponent<engine::render::TrailRenderer>();
    GameObject* spare = world.CreateGameObject("SpareTrail", swordObject);
    spare->SetActive(false);
    spareTrail = spare->AddComponent<engine::render::TrailRenderer>();
  }
  ~SwordFixture() override {
    driver.loop().RemoveSystem(&input);
    Sword::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::time::Time::SetTimeScale(1.0f);
  }

  // Adds the sword with `config` (plus whatever `extra` adds beside it) and wakes it; its first
  // frame has not run yet.
  Sword* MakeSword(const SwordConfig& config) {
    sword = swordObject->AddComponent<Sword>();
    sword->SetConfig(config);
    sword->near = nearMarker;
    sword->far = farMarker;
    sword->mesh = blade;
    sword->colliders.emplace_back(hitbox->GetComponent<engine::physics::Collider>());
    return sword;
  }
  void Activate() { swordObject->SetActive(true); }
  Sword* StartSword(const SwordConfig& config) {
    MakeSword(config);
    Activate();
    return sword;
  }

  void Frame() { driver.Frame(); }
  void Frames(int count) { driver.Frames(count); }
  // Finger down at `at` (one frame), then at rest there.
  void Press(glm::vec2 at = kCentre) {
    finger.position = at;
    finger.down = true;
    Frame();
  }
  // Moves the held finger by `step` each frame for `frames` frames.
  void Drag(glm::vec2 step, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      finger.position += step;
      Frame();
    }
  }
  void Release() {
    finger.down = false;
    Frame();
  }

  glm::vec3 WorldPoint(glm::vec2 pos2D, float z) const {
    const glm::vec2 screen = pos2D + kCentre;
    return camera->ScreenToWorldPoint({screen.x, screen.y, z});
  }
  bool CollidersOn() const { return hitbox->activeSelf(); }
  bool BladeVisible() const { return bladeRenderer->enabled() && tipRenderer->enabled(); }
  bool BladeHidden() const { return !bladeRenderer->enabled() && !tipRenderer->enabled(); }
  bool TrailsOn() const { return trail->enabled() && spareTrail->enabled(); }
  bool TrailsOff() const { return !trail->enabled() && !spareTrail->enabled(); }

  game::flow::LevelState levelState = game::flow::LevelState::UserInput;
  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  Finger finger;
  GameObject* player = nullptr;
  engine::render::Camera* camera = nullptr;
  GameObject* nearMarker = nullptr;
  GameObject* farMarker = nullptr;
  GameObject* swordObject = nullptr;
  GameObject* blade = nullptr;
  engine::render::MeshRenderer* bladeRenderer = nullptr;
  engine::render::MeshRenderer* tipRenderer = nullptr;
  GameObject* hitbox = nullptr;
  FakeCollisionHandler* handler = nullptr;
  engine::render::TrailRenderer* trail = nullptr;
  engine::render::TrailRenderer* spareTrail = nullptr;
  Sword* sword = nullptr;
};

inline ::testing::AssertionResult Near2(const glm::vec2& got, const glm::vec2& want, float tolerance = 1e-3f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y
                                       << ") within " << tolerance;
}
inline ::testing::AssertionResult Near3(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance &&
      std::abs(got.z - want.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ") within " << tolerance;
}
#define EXPECT_VEC2(got, ...) EXPECT_TRUE(::sword_test::Near2((got), __VA_ARGS__))
#define EXPECT_VEC3(got, ...) EXPECT_TRUE(::sword_test::Near3((got), __VA_ARGS__))

}  // namespace sword_test
