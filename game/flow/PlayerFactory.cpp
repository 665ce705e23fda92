#include "game/flow/PlayerFactory.h"

#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"

namespace game::flow {

engine::scene::GameObject* PlayerFactory::Create() {
  std::string error;
  engine::content::TemplatePtr source = content_.LoadTemplate(_config.playerPrefab, error);
  if (!source) {
    engine::core::Log::Error("PlayerFactory: Create: " + error);
    return nullptr;
  }
  return engine::content::TemplateInstantiator::Instantiate(*source, world_);
}

}  // namespace game::flow
