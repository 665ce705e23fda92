#pragma once
// One frame of the game, in this order:
//   1. input is polled (window or script)
//   2. physics: scaled time is accumulated; for each whole fixedDeltaTime, FixedUpdate runs, then the
//      physics world steps and delivers trigger and contact events
//   3. Start for new components, then Update
//   4. systems' AfterUpdate (async loads complete), then coroutines resume
//   5. LateUpdate, then tweens and animators
//   6. render (skipped headless)
//   7. destroyed objects are removed
#include <vector>

#include "engine/loop/FrameSystem.h"
#include "engine/scene/World.h"

namespace engine::loop {

class FrameLoop {
 public:
  explicit FrameLoop(scene::World& world) : world_(world) {}

  // Systems run in the order they were added. They must outlive the loop's use of them.
  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);

  void Tick();
  int physicsStepsLastFrame() const { return physicsStepsLastFrame_; }

 private:
  scene::World& world_;
  std::vector<FrameSystem*> systems_;
  double physicsAccumulator_ = 0.0;
  int physicsStepsLastFrame_ = 0;
};

}  // namespace engine::loop
