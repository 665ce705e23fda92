/*
 * Reads the steady clock as seconds in a double; RealClock subtracts the reading taken at its
 * construction.
 */
#include "engine/time/Clock.h"

#include <chrono>

namespace engine::time {

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RealClock::RealClock() : origin_(MonotonicSeconds()) {}

double RealClock::Now() const { return MonotonicSeconds() - origin_; }

}  // namespace engine::time
