/*
 * Gives the component a one-segment path centred on its transform's x and y when Awake finds none
 * created; calling CreatePath again replaces the path, edits included.
 */
#include "game/core/spline/SplinePathCreator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace game::core {

void SplinePathCreator::Awake() {
  if (!_pathCreated) CreatePath();
}

void SplinePathCreator::CreatePath() {
  glm::vec3 position = transform().position();
  path = SplinePath(glm::vec2(position.x, position.y));
  _pathCreated = true;
}

void RegisterSplinePathComponents() {
  engine::content::ComponentRegistry::Register<SplinePathCreator>("SplinePathCreator");
}

}  // namespace game::core
