#pragma once
// Frame time for the whole game: scaled game time (slowed by slow motion), unscaled real time, and
// the physics step. The frame loop feeds it once per frame from a clock; everything else reads it.
#include <cstdint>

namespace engine::time {

class IClock;

class Time {
 public:
  // Resets every value and reads real time from `clock` (which must outlive its use).
  static void Reset(const IClock* clock);

  // Called by the frame loop at the start of a frame.
  static void BeginFrame();
  // Called by the frame loop around each physics step, so deltaTime reads the step inside it.
  static void BeginFixedStep();
  static void EndFixedStep();

  // Scaled seconds of this frame (the scaled physics step inside FixedUpdate).
  static float deltaTime();
  // Real seconds of this frame (the unscaled physics step inside FixedUpdate).
  static float unscaledDeltaTime();
  // The physics step in game seconds; physics steps happen every fixedDeltaTime of scaled time.
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // The physics step in real seconds: fixedDeltaTime / timeScale (0 while time stands still).
  static float fixedUnscaledDeltaTime();
  static float timeScale();
  // Clamped to [0, 100]; 0 stops game time, physics and scaled waits.
  static void SetTimeScale(float scale);
  // Scaled seconds since start-up.
  static double time();
  // Unscaled seconds since start-up, as of the start of this frame.
  static double unscaledTime();
  // Real seconds since start-up, read live from the clock.
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static bool inFixedTimeStep();
  // Longest frame that counts: a stall (a breakpoint, a suspended app) is not simulated in one step.
  static float maximumDeltaTime();
};

}  // namespace engine::time
