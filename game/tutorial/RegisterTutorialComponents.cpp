/*
 * Enters the tutorial's component classes in the engine's component registry, each under the name
 * that templates use for it.
 */
#include "game/tutorial/RegisterTutorialComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/tutorial/SliceTutorialEnemyShootReloader.h"
#include "game/tutorial/SliceTutorialObjectReloader.h"
#include "game/tutorial/SliceTutorialSliceObjectReloader.h"
#include "game/tutorial/SliceTutorialTrigger.h"
#include "game/tutorial/SliceTutorialView.h"

namespace game::tutorial {

void RegisterTutorialComponents() {
  using engine::content::ComponentRegistry;
  // Each string must match the "type" value written in the templates, whatever the C++ class is
  // called; if a class is renamed, keep its string or change the templates with it.
  ComponentRegistry::Register<SliceTutorialTrigger>("SliceTutorialTrigger");
  ComponentRegistry::Register<SliceTutorialObjectReloader>("SliceTutorialObjectReloader");
  ComponentRegistry::Register<SliceTutorialSliceObjectReloader>("SliceTutorialSliceObjectReloader");
  ComponentRegistry::Register<SliceTutorialEnemyShootReloader>("SliceTutorialEnemyShootReloader");
  ComponentRegistry::Register<SliceTutorial>("SliceTutorial");
  ComponentRegistry::Register<SliceTutorialView>("SliceTutorialView");
}

}  // namespace game::tutorial
