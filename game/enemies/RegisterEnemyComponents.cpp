#include "game/enemies/RegisterEnemyComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/enemies/Enemy.h"

namespace game::enemies {

void RegisterEnemyComponents() { engine::content::ComponentRegistry::Register<Enemy>("Enemy"); }

}  // namespace game::enemies
