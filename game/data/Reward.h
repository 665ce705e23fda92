#pragma once
// A reward offered by the chest room, the win screen, the keep-skin window or a settings link. Never
// stored. Like its original, a new Reward is Coins with amount 0 and skin index 0 until its creator
// fills it in.
#include <cstdint>

#include "game/data/RewardType.h"

namespace game::data {

class Reward {
 public:
  RewardType type = RewardType::Coins;
  int32_t currencyAmount = 0;  // coins, for Coins
  int32_t skinIndex = 0;       // catalogue index, for Skin; -1 when the reward is not a skin

  bool operator==(const Reward&) const = default;
};

}  // namespace game::data
