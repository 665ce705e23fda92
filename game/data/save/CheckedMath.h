#pragma once
// Balances come from a file the player's device keeps; adding to a damaged value must not overflow.
#include <cstdint>
#include <limits>

namespace game::data {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace game::data
