/*
 * Opens each input frame and has the registered sources write into one InputState.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine::input {

InputSystem::InputSystem() : state_(&Input::State()) {}

void InputSystem::AddSource(IInputSource* source) {
  // Null is ignored, and so is a duplicate, which would otherwise be polled twice a frame.
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void InputSystem::RemoveSource(IInputSource* source) { std::erase(sources_, source); }

void InputSystem::PollInput() {
  // Must precede the polling, since it would clear edges the sources had just fed.
  state_->BeginFrame();
  int64_t frame = time::Time::frameCount();
  double seconds = time::Time::unscaledTime();
  for (IInputSource* source : sources_) source->Poll(*state_, frame, seconds);
}

}  // namespace engine::input
