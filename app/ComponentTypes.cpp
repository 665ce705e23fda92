/*
 * Makes component types known by calling the registration function of each engine and game module
 * in turn. It holds no state and no type names of its own; every module decides what it registers.
 */
#include "app/ComponentTypes.h"

#include "engine/physics/RegisterComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/audio/RegisterAudioComponents.h"
#include "game/cheats/RegisterCheatComponents.h"
#include "game/combat/RegisterSwordComponents.h"
#include "game/core/components/CoreComponents.h"
#include "game/core/spline/SplinePathCreator.h"
#include "game/effects/RegisterEffectComponents.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/flow/RegisterLevelComponents.h"
#include "game/flow/RegisterTimeScaleComponents.h"
#include "game/pickups/RegisterPickupComponents.h"
#include "game/projectiles/RegisterProjectileComponents.h"
#include "game/player/RegisterCameraComponents.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/skins/RegisterSkinComponents.h"
#include "game/services/consent/RegisterConsentComponents.h"
#include "game/tutorial/RegisterTutorialComponents.h"
#include "game/ui/RegisterUIComponents.h"
#include "game/ui/currency/RegisterCurrencyComponents.h"
#include "game/ui/screens/RegisterScreenComponents.h"

namespace app {

// A module that gains its own registration function needs its header included above and a call in
// this list. Leave the call out and content that names its types fails to build, in the game and
// in validation alike. ValidateLevels calls this on every run, before it builds a level, so each
// function listed has to tolerate being called again in the same process.
void RegisterComponentTypes() {
  engine::physics::RegisterComponents();
  engine::render::RegisterComponents();
  engine::ui::RegisterComponents();
  // The core module has two entry points, this one and the spline path one below, and both are
  // needed.
  game::core::RegisterCoreComponents();
  game::core::RegisterSplinePathComponents();
  game::player::RegisterPathComponents();
  game::combat::RegisterSwordComponents();
  game::player::RegisterCameraComponents();
  game::player::RegisterPlayerComponents();
  game::flow::RegisterTimeScaleComponents();
  game::flow::RegisterLevelComponents();
  game::audio::RegisterAudioComponents();
  game::enemies::RegisterEnemyComponents();
  game::projectiles::RegisterProjectileComponents();
  game::pickups::RegisterPickupComponents();
  game::tutorial::RegisterTutorialComponents();
  game::skins::RegisterSkinComponents();
  game::effects::RegisterEffectComponents();
  game::ui::RegisterUIComponents();
  game::ui::currency::RegisterCurrencyComponents();
  game::ui::screens::RegisterScreenComponents();
  game::services::consent::RegisterConsentComponents();
  game::cheats::RegisterCheatComponents();
}

}  // namespace app
