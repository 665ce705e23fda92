#pragma once
// Makes the player object from its template, after every level load.
#include "engine/content/ContentStore.h"
#include "engine/scene/World.h"
#include "game/data/configs/PlayerFactoryConfig.h"

namespace game::flow {

class PlayerFactory {
 public:
  PlayerFactory(data::PlayerFactoryConfig config, engine::content::ContentStore& content, engine::scene::World& world)
      : _config(std::move(config)), content_(content), world_(world) {}

  // A new player object; null (and a logged reason) when the template cannot be loaded.
  engine::scene::GameObject* Create();

 private:
  data::PlayerFactoryConfig _config;
  engine::content::ContentStore& content_;
  engine::scene::World& world_;
};

}  // namespace game::flow
