#pragma once
// A signed duration with millisecond resolution, split into day, hour, minute and second components
// the way clocks read them (components carry the span's sign).
#include <chrono>
#include <cstdint>

namespace game::core {

struct TimeSpan {
  int64_t totalMilliseconds = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::chrono::milliseconds span) : totalMilliseconds(span.count()) {}
  constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds)
      : totalMilliseconds((((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000) {}
  static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(std::chrono::milliseconds(ms)); }
  static constexpr TimeSpan FromSeconds(int64_t s) { return FromMilliseconds(s * 1000); }

  constexpr int64_t days() const { return totalMilliseconds / 86'400'000; }
  constexpr int hours() const { return static_cast<int>(totalMilliseconds / 3'600'000 % 24); }
  constexpr int minutes() const { return static_cast<int>(totalMilliseconds / 60'000 % 60); }
  constexpr int seconds() const { return static_cast<int>(totalMilliseconds / 1000 % 60); }
  constexpr int milliseconds() const { return static_cast<int>(totalMilliseconds % 1000); }
  constexpr double totalSeconds() const { return static_cast<double>(totalMilliseconds) / 1000.0; }

  friend constexpr bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

}  // namespace game::core
