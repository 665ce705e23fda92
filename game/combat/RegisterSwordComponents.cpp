/*
 * Binds the type names used in content to the combat component classes and gives Sword its handler
 * lookup. Registration has to come before a template that uses one of these names is instantiated.
 */
#include "game/combat/RegisterSwordComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Protector.h"
#include "game/combat/Slicable.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/combat/SwordColliderScaler.h"
#include "game/combat/SwordInputEnabler.h"

namespace game::combat {

void RegisterSwordComponents() {
  using engine::content::ComponentRegistry;
  // These strings are the "type" values written in content, so renaming one breaks the templates
  // that use it.
  ComponentRegistry::Register<Sword>("Sword");
  ComponentRegistry::Register<SwordInputEnabler>("SwordInputEnabler");
  ComponentRegistry::Register<SwordCollisionHandler>("SwordCollisionHandler");
  ComponentRegistry::Register<SwordColliderScaler>("SwordColliderScaler");
  ComponentRegistry::Register<Slicable>("Slicable");
  ComponentRegistry::Register<HealthComponent>("HealthComponent");
  ComponentRegistry::Register<Protector>("Protector");
  // The sword finds its blade's handler on itself or below, inactive parts included.
  Sword::SetCollisionHandlerLookup([](engine::scene::GameObject& object) -> engine::scene::Component* {
    // Sword holds its handler as a plain Component, and this lookup is where the concrete type is
    // chosen.
    return object.GetComponentInChildren<SwordCollisionHandler>(true);
  });
}

}  // namespace game::combat
