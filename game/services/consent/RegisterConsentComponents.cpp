/*
 * Ties the two component classes of the notice to the type names that content uses.
 */
#include "game/services/consent/RegisterConsentComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/services/consent/GDPRWindowController.h"
#include "game/services/consent/HindiBlockController.h"

namespace game::services::consent {

void RegisterConsentComponents() {
  using engine::content::ComponentRegistry;
  // The string must equal the "type" value in the authored data.
  ComponentRegistry::Register<GDPRWindowController>("GDPRWindowController");
  ComponentRegistry::Register<HindiBlockController>("HindiBlockController");
}

}  // namespace game::services::consent
