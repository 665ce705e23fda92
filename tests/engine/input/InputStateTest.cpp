/*
 * Checks how raw pointer and key events turn into what the game reads in one frame. BeginFrame
 * opens a frame, the setters deliver events, and the getters then tell press, hold, release and
 * movement apart; mouse button 0 is also shown as the first touch. Button changes that crowd into
 * one frame are partly held back, so a quick tap is still seen as a press and then a release. The
 * last test runs the whole chain, from a source through the input system to a component's Update.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using engine::input::InputState;
using engine::input::KeyCode;
using engine::input::TouchPhase;

// What the pointer reads in one frame.
struct PointerReading {
  // `down` lasts as long as the button is held, while `pressed` and `released` are true for a
  // single frame.
  bool down, pressed, released;
  int touches;
  TouchPhase phase;
};

PointerReading ReadPointer(const InputState& s) {
  return {s.GetMouseButton(0), s.GetMouseButtonDown(0), s.GetMouseButtonUp(0), s.touchCount(), s.GetTouch(0).phase};
}

void ExpectRead(const InputState& s, const PointerReading& want, int frame) {
  PointerReading got = ReadPointer(s);
  EXPECT_EQ(got.down, want.down) << "frame " << frame;
  EXPECT_EQ(got.pressed, want.pressed) << "frame " << frame;
  EXPECT_EQ(got.released, want.released) << "frame " << frame;
  EXPECT_EQ(got.touches, want.touches) << "frame " << frame;
  // Without a touch the phase is not compared, so the Canceled in those rows merely fills the
  // field.
  if (want.touches > 0) {
    EXPECT_EQ(got.phase, want.phase) << "frame " << frame;
  }
}

TEST(InputState, PointerGoesThroughPressHoldRelease) {
  InputState s;
  // Per frame: what arrives, then what the game reads.
  struct Frame {
    // A row with 0 sends no button event, so a held button has to stay held by itself. The frame
    // of the release still counts one touch, in phase Ended, and the touch is gone in the next.
    int event;  // 1 down, -1 up, 0 nothing
    glm::vec2 move;
    PointerReading read;
  } frames[] = {
      {0, {0, 0}, {false, false, false, 0, TouchPhase::Canceled}},
      {1, {0, 0}, {true, true, false, 1, TouchPhase::Began}},
      {0, {0, 0}, {true, false, false, 1, TouchPhase::Stationary}},
      {0, {5, 2}, {true, false, false, 1, TouchPhase::Moved}},
      {-1, {0, 0}, {false, false, true, 1, TouchPhase::Ended}},
      {0, {0, 0}, {false, false, false, 0, TouchPhase::Canceled}},
  };
  glm::vec2 position(100, 100);
  for (int f = 0; f < static_cast<int>(std::size(frames)); ++f) {
    // Comes before the frame's events, because it ends the last frame's press and release and sets
    // the point that movement is measured from.
    s.BeginFrame();
    position += frames[f].move;
    // Sent even when nothing moved: Stationary must follow from the distance, not from the absence
    // of a call.
    s.SetPointerPosition(position);
    if (frames[f].event != 0) s.SetPointerButton(0, frames[f].event > 0);
    ExpectRead(s, frames[f].read, f);
  }
}

TEST(InputState, ATapWithinOneFrameShowsItsPressThenItsRelease) {
  InputState s;
  s.BeginFrame();
  s.SetPointerButton(0, true);
  s.SetPointerButton(0, false);
  ExpectRead(s, {true, true, false, 1, TouchPhase::Began}, 0);
  // Nothing new arrives in this frame; the release shown is the one kept back from the tap.
  s.BeginFrame();
  ExpectRead(s, {false, false, true, 1, TouchPhase::Ended}, 1);
  s.BeginFrame();
  ExpectRead(s, {false, false, false, 0, TouchPhase::Canceled}, 2);
  // Down, up, down inside one frame: one press, and it never visibly let go.
  s.BeginFrame();
  s.SetPointerButton(0, true);
  s.SetPointerButton(0, false);
  s.SetPointerButton(0, true);
  ExpectRead(s, {true, true, false, 1, TouchPhase::Began}, 3);
  s.BeginFrame();
  ExpectRead(s, {true, false, false, 1, TouchPhase::Stationary}, 4);
  // Held, then up and down again inside one frame: the release shows first, the new press next.
  s.BeginFrame();
  s.SetPointerButton(0, false);
  s.SetPointerButton(0, true);
  ExpectRead(s, {false, false, true, 1, TouchPhase::Ended}, 5);
  s.BeginFrame();
  ExpectRead(s, {true, true, false, 1, TouchPhase::Began}, 6);
  // Up, down, up inside one frame: just the release.
  s.BeginFrame();
  s.SetPointerButton(0, false);
  s.SetPointerButton(0, true);
  s.SetPointerButton(0, false);
  ExpectRead(s, {false, false, true, 1, TouchPhase::Ended}, 7);
  s.BeginFrame();
  ExpectRead(s, {false, false, false, 0, TouchPhase::Canceled}, 8);
}

// Movement is the difference from the position at BeginFrame, however many moves arrive. From (10,
// 10) by way of (15, 12) to (20, 30) it is (10, 20).
TEST(InputState, DeltaIsTheMovementSinceTheFrameStarted) {
  InputState s;
  s.SetPointerPosition({10, 10});
  s.BeginFrame();
  s.SetPointerPosition({15, 12});
  s.SetPointerPosition({20, 30});
  EXPECT_EQ(s.mouseDelta(), glm::vec2(10, 20));
  // The mouse has already moved in this frame, yet the new touch must report no movement of its
  // own.
  s.SetPointerButton(0, true);
  EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(0, 0)) << "a touch that just began has not moved";
  s.BeginFrame();
  EXPECT_EQ(s.mouseDelta(), glm::vec2(0, 0));
  s.SetPointerPosition({25, 30});
  EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(5, 0));
  EXPECT_EQ(s.GetTouch(0).position, glm::vec2(25, 30));
  EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Canceled) << "the mouse is only ever the first touch";
}

TEST(InputState, EscapeAndBackspaceAreTheBackKeyForOneFrame) {
  for (KeyCode key : {KeyCode::Escape, KeyCode::Backspace}) {
    InputState s;
    s.BeginFrame();
    s.SetKey(key, true);
    EXPECT_TRUE(s.BackPressed());
    EXPECT_TRUE(s.GetKey(key));
    s.BeginFrame();
    EXPECT_FALSE(s.BackPressed()) << "held is not pressed again";
    EXPECT_TRUE(s.GetKey(key));
    // Released in the same frame it is read in, with no BeginFrame between: a key shows its
    // release at once.
    s.SetKey(key, false);
    EXPECT_TRUE(s.GetKeyUp(key));
  }
  InputState s;
  s.BeginFrame();
  s.SetKey(KeyCode::Space, true);
  EXPECT_FALSE(s.BackPressed());
  s.SetKey(KeyCode::Count, true);  // out of range: ignored, not a crash
  EXPECT_FALSE(s.GetKey(KeyCode::Count));
}

TEST(InputState, ResetReleasesEverythingButKeepsThePointerWhereItIs) {
  InputState s;
  s.BeginFrame();
  s.SetPointerPosition({40, 50});
  s.SetPointerButton(0, true);
  s.SetKey(KeyCode::A, true);
  s.Reset();
  EXPECT_FALSE(s.GetMouseButton(0));
  EXPECT_FALSE(s.GetKey(KeyCode::A));
  EXPECT_EQ(s.touchCount(), 0);
  EXPECT_EQ(s.mousePosition(), glm::vec2(40, 50));
  // Keeping the position while clearing the movement means the pointer does not seem to jump after
  // a reset.
  EXPECT_EQ(s.mouseDelta(), glm::vec2(0, 0));
}

// A source that presses on the frame it is told to, to see the system polls it at frame start.
class PressOnFrame final : public engine::input::IInputSource {
 public:
  int64_t frame = 2;
  // Records each call, so both a skipped frame and a double poll would show.
  std::vector<int64_t> polledFrames;
  void Poll(InputState& state, int64_t f, double) override {
    polledFrames.push_back(f);
    if (f == frame) state.SetPointerButton(0, true);
  }
};

class SeesPress final : public engine::scene::Component {
 public:
  // Stays -1 if no press is ever seen. Later presses overwrite it, so a press that lasted more
  // than one frame would leave a higher number.
  int pressedAtFrame = -1;
  void Update() override {
    if (engine::input::Input::GetMouseButtonDown(0)) pressedAtFrame = static_cast<int>(engine::time::Time::frameCount());
  }
};

TEST(InputSystem, FeedsTheSharedStateBeforeUpdateRuns) {
  // The input state is shared by the whole process, so it is reset here and again at the end, to
  // keep this test's press from reaching others.
  engine::input::Input::ResetForTests();
  engine::time::VirtualClock clock;
  engine::time::Time::Reset(&clock);
  engine::scene::World world;
  engine::loop::FrameLoop loop(world);
  engine::input::InputSystem input;
  PressOnFrame source;
  input.AddSource(&source);
  input.AddSource(&source);  // twice is once
  loop.AddSystem(&input);
  auto* watcher = world.CreateGameObject("Watcher")->AddComponent<SeesPress>();
  for (int i = 0; i < 4; ++i) {
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  // The source presses in frame 2 and Update sees it in frame 2, not 3, so polling comes before
  // the components update.
  EXPECT_EQ(watcher->pressedAtFrame, 2);
  // Frames count from 1, and each one appears once although the source was added twice.
  EXPECT_EQ(source.polledFrames, (std::vector<int64_t>{1, 2, 3, 4}));
  engine::input::Input::ResetForTests();
}

}  // namespace
