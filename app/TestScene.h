#pragma once
// The renderer's showcase scene: ground and path, bright low-poly primitives under a warm sun and a
// cool sky, fog into the distance, an outlined sphere, sparks, a trail on an orbiting ball, and a
// camera that drifts and follows a drag. Escape quits. Used by the window until levels draw
// themselves, and by the window smoke test, which looks for the probe objects by name.
#include "engine/scene/World.h"

namespace app {

class TestScene {
 public:
  static constexpr const char* kLitProbe = "RedBox";
  static constexpr const char* kOutlinedProbe = "OutlinedSphere";
  static constexpr const char* kCamera = "MainCamera";

  // Sets the render settings and adds the scene's objects; returns the camera's object.
  static engine::scene::GameObject* Build(engine::scene::World& world);
};

}  // namespace app
