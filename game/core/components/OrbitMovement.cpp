/*
 * Looks the pivot up once at Start, then each frame reads its current position and rotates around
 * it, so a moving pivot is followed.
 */
#include "game/core/components/OrbitMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace game::core {

using engine::scene::Transform;

void OrbitMovement::Start() {
  // A pivot already set by code wins over the path.
  if (!m_pivot && !m_pivotPath.empty()) ResolvePivot();
}

void OrbitMovement::ResolvePivot() {
  Transform* root = transform().root();
  Transform* found = root ? root->Find(m_pivotPath) : nullptr;
  // The scene-wide lookup runs only when the object's own hierarchy has no match.
  if (!found) {
    if (engine::scene::GameObject* object = world().Find(m_pivotPath)) found = &object->transform();
  }
  if (found) m_pivot = &found->gameObject();
}

void OrbitMovement::Update() {
  engine::scene::GameObject* pivot = m_pivot.Get();
  if (!pivot) {
    // Warns once per component, not every frame; the path is not looked up again here.
    if (!_warned) {
      engine::core::Log::Warning("OrbitMovement: Update: " + gameObject().name() + " has no pivot" +
                                 (m_pivotPath.empty() ? std::string() : " (\"" + m_pivotPath + "\" not found)"));
      _warned = true;
    }
    return;
  }
  float seconds = m_unscaledTime ? engine::time::Time::unscaledDeltaTime() : engine::time::Time::deltaTime();
  transform().RotateAround(pivot->transform().position(), m_rotationAxis, m_speed * seconds);
}

}  // namespace game::core
