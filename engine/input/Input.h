#pragma once
// What the game reads: the pointer, the first touch and the keys of the current frame. A thin front
// over the shared InputState that the InputSystem fills at the start of each frame.
#include "engine/input/InputState.h"

namespace engine::input {

class Input {
 public:
  static InputState& State();

  static const glm::vec2& mousePosition() { return State().mousePosition(); }
  static glm::vec2 mouseDelta() { return State().mouseDelta(); }
  static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
  static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
  static bool GetKey(KeyCode key) { return State().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
  static bool BackPressed() { return State().BackPressed(); }
  static int touchCount() { return State().touchCount(); }
  static Touch GetTouch(int index) { return State().GetTouch(index); }
  static void ResetForTests() { State() = InputState{}; }
};

}  // namespace engine::input
