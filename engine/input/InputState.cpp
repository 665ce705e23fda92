/*
 * Turns raw press, release and move events into the state of one frame. Begin opens the frame for
 * each button and key by clearing its edges and showing a change held back from the last one;
 * Apply then folds in the events as they arrive, and the getters only read. BeginFrame has to run
 * before a frame's events are fed, or old edges stay visible and the mouse delta keeps growing.
 */
#include "engine/input/InputState.h"

namespace engine::input {

void InputState::Begin(Edge& edge) {
  edge.pressed = false;
  edge.released = false;
  // The two pending flags are never both set: Apply sets releasePending only while held and
  // pressPending only while not held.
  if (edge.releasePending) {
    edge.releasePending = false;
    edge.held = false;
    edge.released = true;
  } else if (edge.pressPending) {
    edge.pressPending = false;
    edge.held = true;
    edge.pressed = true;
  }
}

void InputState::Apply(Edge& edge, bool down) {
  if (down) {
    if (edge.releasePending) {
      // Pressed again before the held-back release showed: the button never visibly let go.
      edge.releasePending = false;
      return;
    }
    if (edge.held || edge.pressPending) return;
    if (edge.released) {
      edge.pressPending = true;  // it let go this frame; the new press shows next frame
      return;
    }
    edge.held = true;
    edge.pressed = true;
    return;
  }
  if (edge.pressPending) {
    edge.pressPending = false;  // the held-back press is undone before it ever showed
    return;
  }
  if (!edge.held) return;
  // For a tap within frame 1, held and pressed stay true for that frame, and Begin turns the
  // pending release into released in frame 2.
  if (edge.pressed) {
    edge.releasePending = true;
  } else {
    edge.held = false;
    edge.released = true;
  }
}

void InputState::BeginFrame() {
  frameStartPosition_ = position_;
  for (Edge& e : buttons_) Begin(e);
  for (Edge& e : keys_) Begin(e);
}

void InputState::Reset() {
  // Keeping the pointer and moving the frame start onto it makes mouseDelta zero, not a jump from
  // the origin. Held buttons and keys drop without a released edge.
  glm::vec2 keep = position_;
  *this = InputState{};
  position_ = frameStartPosition_ = keep;
}

void InputState::SetPointerPosition(const glm::vec2& pixels) { position_ = pixels; }

void InputState::SetPointerButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  Apply(buttons_[static_cast<size_t>(button)], down);
}

void InputState::SetKey(KeyCode key, bool down) {
  if (!Valid(key)) return;
  Apply(keys_[static_cast<size_t>(key)], down);
}

bool InputState::GetMouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return buttons_[static_cast<size_t>(button)].held;
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].pressed;
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].released;
}
bool InputState::GetKey(KeyCode key) const { return Valid(key) && keys_[static_cast<size_t>(key)].held; }
bool InputState::GetKeyDown(KeyCode key) const { return Valid(key) && keys_[static_cast<size_t>(key)].pressed; }
bool InputState::GetKeyUp(KeyCode key) const { return Valid(key) && keys_[static_cast<size_t>(key)].released; }

int InputState::touchCount() const {
  const Edge& primary = buttons_[0];
  // On the release frame held is already false, so released is tested too; otherwise GetTouch
  // could not report Ended.
  return primary.held || primary.released ? 1 : 0;
}

Touch InputState::GetTouch(int index) const {
  Touch touch;
  if (index != 0 || touchCount() == 0) {
    touch.phase = TouchPhase::Canceled;
    return touch;
  }
  const Edge& primary = buttons_[0];
  touch.position = position_;
  // Pressed and released are never both set, so Began cannot hide Ended. The delta stays zero even
  // if the pointer moved this frame.
  if (primary.pressed) {
    touch.phase = TouchPhase::Began;
    return touch;
  }
  touch.deltaPosition = mouseDelta();
  if (primary.released) {
    touch.phase = TouchPhase::Ended;
  } else {
    touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
  }
  return touch;
}

}  // namespace engine::input
