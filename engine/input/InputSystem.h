#pragma once
// The frame system that updates input first thing in each frame: it starts the state's frame and
// lets every source (window, script, bot) feed its events.
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/input/InputState.h"
#include "engine/loop/FrameSystem.h"

namespace engine::input {

class InputSystem final : public loop::FrameSystem {
 public:
  // Feeds the shared state that Input reads, or `state` when given (tests).
  InputSystem();
  explicit InputSystem(InputState& state) : state_(&state) {}

  // Sources are polled in the order added; they must outlive their use here.
  void AddSource(IInputSource* source);
  void RemoveSource(IInputSource* source);

  void PollInput() override;
  InputState& state() { return *state_; }

 private:
  InputState* state_;
  std::vector<IInputSource*> sources_;
};

}  // namespace engine::input
