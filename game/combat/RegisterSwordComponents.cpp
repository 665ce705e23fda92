#include "game/combat/RegisterSwordComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordInputEnabler.h"

namespace game::combat {

void RegisterSwordComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<Sword>("Sword");
  ComponentRegistry::Register<SwordInputEnabler>("SwordInputEnabler");
}

}  // namespace game::combat
