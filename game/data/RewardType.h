#pragma once
// What a Reward grants. The numbers are part of the screens' authored data, so they stay fixed.
#include <cstdint>

namespace game::data {

enum class RewardType : int32_t { None = -1, Coins = 0, Skin = 1 };

}  // namespace game::data
