#pragma once
// The player's template: it carries the Player component and everything the player needs.
#include <string>

namespace game::data {

struct PlayerFactoryConfig {
  std::string playerPrefab = "Player";  // template address

  template <class V>
  void Reflect(V& v) {
    v("playerPrefab", playerPrefab);
  }
};

}  // namespace game::data
