/*
 * Ties component types to the string names under which the content registry knows them, all in one
 * call.
 */
#include "game/core/components/CoreComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/AutoDestroyParticle.h"
#include "game/core/DestroyTimer.h"
#include "game/core/components/BasicRotator.h"
#include "game/core/components/DisableMeshRenderer.h"
#include "game/core/components/OnlyActiveInDebug.h"
#include "game/core/components/OrbitMovement.h"

namespace game::core {

void RegisterCoreComponents() {
  using engine::content::ComponentRegistry;
  // The string is independent of the class name: renaming a class can leave it alone, while
  // changing the string breaks templates that still use the old one.
  ComponentRegistry::Register<BasicRotator>("BasicRotator");
  ComponentRegistry::Register<OrbitMovement>("OrbitMovement");
  ComponentRegistry::Register<DisableMeshRenderer>("DisableMeshRenderer");
  ComponentRegistry::Register<OnlyActiveInDebug>("OnlyActiveInDebug");
  ComponentRegistry::Register<DestroyTimer>("DestroyTimer");
  ComponentRegistry::Register<AutoDestroyParticle>("AutoDestroyParticle");
}

}  // namespace game::core
