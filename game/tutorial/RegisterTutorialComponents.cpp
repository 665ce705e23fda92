#include "game/tutorial/RegisterTutorialComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/tutorial/SliceTutorialTrigger.h"

namespace game::tutorial {

void RegisterTutorialComponents() {
  engine::content::ComponentRegistry::Register<SliceTutorialTrigger>("SliceTutorialTrigger");
}

}  // namespace game::tutorial
