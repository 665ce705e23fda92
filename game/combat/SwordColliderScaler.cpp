/*
 * Awake turns paths into object references, Start records their scales, and Update rewrites the
 * scales from those records, so a change of weapon shows at the next update.
 */
#include "game/combat/SwordColliderScaler.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"

namespace game::combat {

using engine::core::Log;

void SwordColliderScaler::Awake() {
  for (const std::string& path : colliderPaths_) {
    if (engine::scene::Transform* found = transform().Find(path)) {
      m_colliders.emplace_back(&found->gameObject());
    } else {
      Log::Warning("SwordColliderScaler: Awake: m_colliders \"" + path + "\" is not below " + gameObject().name());
    }
  }
}

void SwordColliderScaler::Start() {
  m_originalScales.clear();
  for (const auto& collider : m_colliders) {
    // A dead reference still gets an entry, so an index means the same collider in both lists.
    m_originalScales.push_back(collider ? collider->transform().localScale() : glm::vec3(1.0f));
  }
  scalesTaken_ = true;
}

void SwordColliderScaler::Update() {
  if (!scalesTaken_) return;
  const float scale = CombatServices::EquippedWeaponData().colliderScale;
  // Negated so that NaN is turned away too.
  if (!(scale > 0.0f)) return;
  for (size_t i = 0; i < m_colliders.size() && i < m_originalScales.size(); ++i) {
    if (engine::scene::GameObject* collider = m_colliders[i].Get()) {
      const glm::vec3& original = m_originalScales[i];
      // Multiplying the recorded z, not the current one, stops repeated updates compounding: 2 at
      // scale 3 stays 6.
      collider->transform().SetLocalScale({original.x, original.y, original.z * scale});
    }
  }
}

}  // namespace game::combat
