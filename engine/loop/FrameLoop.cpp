/*
 * Runs one frame: Tick advances the clock, then calls the systems' hooks and the world's passes in
 * a fixed order.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine::loop {

using time::Time;

void FrameLoop::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

void FrameLoop::Tick() {
  // Comes before polling because InputSystem passes this frame's number and time to its sources.
  Time::BeginFrame();
  for (FrameSystem* s : systems_) s->PollInput();

  physicsAccumulator_ += Time::deltaTime();
  physicsStepsLastFrame_ = 0;
  const float step = Time::fixedDeltaTime();
  // A stall is already clamped by maximumDeltaTime, so this loop is bounded.
  while (physicsAccumulator_ >= step) {
    // The remainder carries over: with a step of 0.02 and 0.05 accumulated, two steps run and 0.01
    // waits for the next frame.
    physicsAccumulator_ -= step;
    ++physicsStepsLastFrame_;
    Time::BeginFixedStep();
    world_.RunFixedUpdate();
    for (FrameSystem* s : systems_) s->PhysicsStep(step);
    Time::EndFixedStep();
  }

  world_.RunUpdate();
  for (FrameSystem* s : systems_) s->AfterUpdate();
  world_.RunCoroutines();
  world_.RunLateUpdate();
  for (FrameSystem* s : systems_) s->AfterLateUpdate();
  for (FrameSystem* s : systems_) s->Render();
  world_.FlushDestroyed();
  for (FrameSystem* s : systems_) s->EndFrame();
}

}  // namespace engine::loop
