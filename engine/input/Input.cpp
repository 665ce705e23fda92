/*
 * Holds the one InputState that Input and default-constructed InputSystems share.
 */
#include "engine/input/Input.h"

namespace engine::input {

InputState& Input::State() {
  static InputState state;
  return state;
}

}  // namespace engine::input
