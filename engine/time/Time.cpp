/*
 * Holds the game's single time state. BeginFrame turns the clock's advance into a clamped real
 * delta and a scaled one, and adds each to its own running total. Between BeginFixedStep and
 * EndFixedStep the two delta getters report the physics step instead of the frame.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine::time {
namespace {

struct TimeState {
  const IClock* clock = nullptr;
  double startReal = 0.0;
  double lastFrameReal = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

TimeState g_time;
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

}  // namespace

void Time::Reset(const IClock* clock) {
  // Time scale and physics step also return to their defaults here.
  g_time = TimeState{};
  g_time.clock = clock;
  g_time.startReal = clock ? clock->Now() : 0.0;
  g_time.lastFrameReal = g_time.startReal;
}

void Time::BeginFrame() {
  // Without a clock the delta is zero, but frames still count.
  double now = g_time.clock ? g_time.clock->Now() : g_time.lastFrameReal;
  float raw = static_cast<float>(now - g_time.lastFrameReal);
  // The unclamped reading is kept, so time cut from a stall is dropped and not carried into the
  // next frame.
  g_time.lastFrameReal = now;
  // A 2 s stall counts as 1/3 s; at time scale 0.5 game time then advances 1/6 s.
  g_time.unscaledDeltaTime = std::clamp(raw, 0.0f, kMaximumDeltaTime);
  g_time.deltaTime = g_time.unscaledDeltaTime * g_time.timeScale;
  g_time.unscaledTime += g_time.unscaledDeltaTime;
  g_time.time += g_time.deltaTime;
  ++g_time.frameCount;
}

void Time::BeginFixedStep() { g_time.inFixedStep = true; }
void Time::EndFixedStep() { g_time.inFixedStep = false; }

float Time::deltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.inFixedStep ? fixedUnscaledDeltaTime() : g_time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { g_time.fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::fixedUnscaledDeltaTime() {
  // A 0.02 s step at time scale 0.5 lasts 0.04 real seconds.
  return g_time.timeScale > 0.0f ? g_time.fixedDeltaTime / g_time.timeScale : 0.0f;
}
float Time::timeScale() { return g_time.timeScale; }
void Time::SetTimeScale(float scale) { g_time.timeScale = std::clamp(scale, 0.0f, 100.0f); }
double Time::time() { return g_time.time; }
double Time::unscaledTime() { return g_time.unscaledTime; }
double Time::realtimeSinceStartup() {
  // Not clamped, so after a stall this runs ahead of unscaledTime.
  return g_time.clock ? g_time.clock->Now() - g_time.startReal : g_time.unscaledTime;
}
int64_t Time::frameCount() { return g_time.frameCount; }
bool Time::inFixedTimeStep() { return g_time.inFixedStep; }
float Time::maximumDeltaTime() { return kMaximumDeltaTime; }

}  // namespace engine::time
