#pragma once
// The price table of random unlocks in one category: entry n is the price when n skins of the
// category are already unlocked (the free default skins count). Past the end a random unlock is free.
#include <cstdint>
#include <vector>

namespace game::skins {

struct SkinUnlockRandomCosts {
  std::vector<int32_t> m_unlockRandomCosts;

  template <class V>
  void Reflect(V& v) {
    v("m_unlockRandomCosts", m_unlockRandomCosts);
  }
};

}  // namespace game::skins
