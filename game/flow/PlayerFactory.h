#pragma once
// Makes the player object from its template, after every level load.
#include "engine/content/ContentStore.h"
#include "engine/scene/World.h"
#include "game/data/configs/PlayerFactoryConfig.h"

namespace game::player {
class Player;
}

namespace game::flow {

class PlayerFactory {
 public:
  PlayerFactory(data::PlayerFactoryConfig config, engine::content::ContentStore& content, engine::scene::World& world)
      : _config(std::move(config)), content_(content), world_(world) {}

  // The Player of a new player object; null (and a logged reason) when the template cannot be
  // loaded or carries no Player, in which case nothing is left in the scene.
  player::Player* Create();

 private:
  data::PlayerFactoryConfig _config;
  engine::content::ContentStore& content_;
  engine::scene::World& world_;
};

}  // namespace game::flow
