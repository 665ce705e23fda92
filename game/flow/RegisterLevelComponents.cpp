/*
 * Binds four level component classes to the type names that templates use; each string must match
 * the authored content, so renaming a class does not mean changing its string.
 */
#include "game/flow/RegisterLevelComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/flow/BonusLevel.h"
#include "game/flow/CameraTarget.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPrefabLoader.h"

namespace game::flow {

void RegisterLevelComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<LevelManager>("LevelManager");
  ComponentRegistry::Register<LevelPrefabLoader>("LevelPrefabLoader");
  ComponentRegistry::Register<CameraTarget>("CameraTarget");
  ComponentRegistry::Register<BonusLevel>("BonusLevel");
}

}  // namespace game::flow
