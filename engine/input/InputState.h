#pragma once
// The pointer, touch and key state of one frame. A backend (the window, a script, a bot) feeds events
// between two BeginFrame calls; the game reads the result through Input. Positions are in pixels of
// the framebuffer with the origin at the bottom-left corner and y up, as the camera's screen points.
//
// A button or key shows at most one edge per frame: a press and a release that arrive within one
// frame are kept apart (the second shows the next frame), so a quick tap is never lost between two
// reads and a release never hides behind a new press.
#include <array>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero when the touch began
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  // Starts a frame: this frame's edges are cleared, the delta restarts, releases held back from the
  // previous frame take effect.
  void BeginFrame();
  // Forgets everything (a lost focus releases whatever was held).
  void Reset();

  // Feeding, from a backend.
  void SetPointerPosition(const glm::vec2& pixels);
  void SetPointerButton(int button, bool down);
  void SetKey(KeyCode key, bool down);

  // Reading.
  const glm::vec2& mousePosition() const { return position_; }
  glm::vec2 mouseDelta() const { return position_ - frameStartPosition_; }
  // Down now (a tap within one frame reads as down for that frame).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // Escape or Backspace went down this frame (the phone's back key).
  bool BackPressed() const { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Backspace); }
  // The primary button acts as the first finger: 1 while it is down and on the frame it lifts.
  int touchCount() const;
  // The touch at `index`; a default touch (phase Canceled) when there is none.
  Touch GetTouch(int index) const;

 private:
  struct Edge {
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool releasePending = false;  // released in the frame it was pressed; shows next frame
    bool pressPending = false;    // pressed in the frame it was released; shows next frame
  };
  static void Apply(Edge& edge, bool down);
  static void Begin(Edge& edge);
  static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

  glm::vec2 position_{0.0f};
  glm::vec2 frameStartPosition_{0.0f};
  std::array<Edge, kMouseButtons> buttons_{};
  std::array<Edge, kKeyCount> keys_{};
};

}  // namespace engine::input
