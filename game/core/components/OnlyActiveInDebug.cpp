#include "game/core/components/OnlyActiveInDebug.h"

#include "engine/scene/World.h"

namespace game::core {

void OnlyActiveInDebug::ApplyBuildRule(bool developmentBuild) {
  // Marking the subtree at once keeps the object's other components from waking this frame.
  if (!developmentBuild) world().Destroy(&gameObject());
}

}  // namespace game::core
