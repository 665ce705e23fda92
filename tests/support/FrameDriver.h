#pragma once
// A World and frame loop on a virtual clock, for tests that need frames to pass.
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace testing_support {

// One frame at 60 frames per second, in seconds.
inline constexpr float kFrame = 1.0f / 60.0f;

class FrameDriver {
 public:
  explicit FrameDriver(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds), loop_(world_) {
    engine::time::Time::Reset(&clock_);
  }
  ~FrameDriver() { engine::time::Time::Reset(nullptr); }

  // Advances the clock by one frame and runs the frame.
  void Frame() {
    clock_.Advance(frameSeconds_);
    loop_.Tick();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Runs frames until `seconds` of the virtual clock have passed.
  void RunFor(double seconds) {
    double end = clock_.Now() + seconds - 1e-9;
    while (clock_.Now() < end) Frame();
  }

  engine::scene::World& world() { return world_; }
  engine::loop::FrameLoop& loop() { return loop_; }
  engine::time::VirtualClock& clock() { return clock_; }
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

 private:
  double frameSeconds_;
  engine::time::VirtualClock clock_;
  engine::scene::World world_;
  engine::loop::FrameLoop loop_;
};

}  // namespace testing_support
