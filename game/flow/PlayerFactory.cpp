/*
 * Builds the player object from the configured template and hands back its Player component.
 * Loading, instantiation and the component lookup run in turn, and a failure at any of them is
 * logged and ends in null.
 */
#include "game/flow/PlayerFactory.h"

#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "game/player/Player.h"

namespace game::flow {

player::Player* PlayerFactory::Create() {
  std::string error;
  engine::content::TemplatePtr source = content_.LoadTemplate(_config.playerPrefab, error);
  if (!source) {
    engine::core::Log::Error("PlayerFactory: Create: " + error);
    return nullptr;
  }
  // The player's own store resolves the templates it places (the weapon's skins), whatever store is current.
  engine::content::ContentErrors problems;
  engine::scene::GameObject* made =
      engine::content::TemplateInstantiator::Instantiate(*source, world_, nullptr, problems, &content_);
  // Problems are logged but do not stop creation; only a missing root object does.
  for (const auto& problem : problems) engine::core::Log::Error("PlayerFactory: Create: " + problem.ToString());
  if (!made) {
    engine::core::Log::Error("PlayerFactory: Create: the template " + _config.playerPrefab + " has no root object");
    return nullptr;
  }
  auto* player = made->GetComponent<player::Player>();
  if (!player) {
    engine::core::Log::Error("PlayerFactory: Create: the template " + _config.playerPrefab +
                             " has no Player on its root; it is not used");
    // The object exists in the world by now, so it is destroyed here; player is null and the
    // return below passes that on.
    world_.Destroy(made);
  }
  return player;
}

}  // namespace game::flow
