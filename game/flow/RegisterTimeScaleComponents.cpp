/*
 * Binds the three time-scale component classes to their template type names; the strings are the
 * content's side of the contract and stay fixed if a class is renamed.
 */
#include "game/flow/RegisterTimeScaleComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/flow/NoSlowMotionZone.h"
#include "game/flow/TimeScaleManager.h"
#include "game/flow/TrailRendererIgnoreTimeScale.h"

namespace game::flow {

void RegisterTimeScaleComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<TimeScaleManager>("TimeScaleManager");
  ComponentRegistry::Register<NoSlowMotionZone>("NoSlowMotionZone");
  ComponentRegistry::Register<TrailRendererIgnoreTimeScale>("TrailRendererIgnoreTimeScale");
}

}  // namespace game::flow
