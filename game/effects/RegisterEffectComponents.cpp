/*
 * Ties the effect component classes to the type strings that content templates carry, so those
 * strings must keep matching the templates even if a class is renamed.
 */
#include "game/effects/RegisterEffectComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/effects/FogOfWarEffect.h"
#include "game/effects/FogOfWarLightSource.h"
#include "game/effects/Vignette.h"

namespace game::effects {

void RegisterEffectComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<Vignette>("Vignette");
  ComponentRegistry::Register<FogOfWarEffect>("FogOfWarEffect");
  ComponentRegistry::Register<FogOfWarLightSource>("FogOfWarLightSource");
}

}  // namespace game::effects
