#pragma once
// A backend or service that takes part in every frame (input, physics, tweens, renderer, content
// loads). Each hook runs at a fixed point of FrameLoop::Tick; all are optional.
namespace engine::loop {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollInput() {}
  // After the components' FixedUpdate of one physics step: step the simulation, deliver contacts.
  virtual void PhysicsStep(float /*stepSeconds*/) {}
  // After every Update, before coroutines resume: complete loads, run things Update produced.
  virtual void AfterUpdate() {}
  // After LateUpdate: tweens, animators.
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  // After destroyed objects have been removed.
  virtual void EndFrame() {}
};

}  // namespace engine::loop
