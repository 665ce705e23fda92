#pragma once
// Where input comes from: the window, a script, or a C++ driver such as the autoplay bot. Each frame
// the InputSystem asks every source, in order, to feed its events for that frame into the state.
#include <cstdint>

namespace engine::input {

class InputState;

class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // `frame` is Time::frameCount() and `seconds` Time::unscaledTime() of the frame being started.
  virtual void Poll(InputState& state, int64_t frame, double seconds) = 0;
};

}  // namespace engine::input
