#include "game/enemies/Enemy.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace game::enemies {

using engine::core::Log;
using engine::scene::GameObject;

combat::CombatEvent<Enemy&>& Enemy::OnEnemyDied() {
  static combat::CombatEvent<Enemy&> event;
  return event;
}

void Enemy::CheckFields(engine::content::JsonReader& reader) {
  const engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!m_onRemovePrefabToSpawn.empty() && store && !store->HasAddress(m_onRemovePrefabToSpawn)) {
    reader.Error(reader.path() + "/m_onRemovePrefabToSpawn",
                 "no content with address \"" + m_onRemovePrefabToSpawn + "\"");
    m_onRemovePrefabToSpawn.clear();
  }
}

void Enemy::Awake() {
  if (m_projectileTargetTrans.empty()) return;
  if (engine::scene::Transform* found = transform().Find(m_projectileTargetTrans)) {
    projectileTarget_ = &found->gameObject();
  } else {
    Log::Warning("Enemy: Awake: m_projectileTargetTrans \"" + m_projectileTargetTrans + "\" is not below " +
                 gameObject().name() + "; projectiles aim at the enemy itself");
  }
}

glm::vec3 Enemy::GetProjectileTargetPos() const {
  if (GameObject* target = projectileTarget_.Get()) return target->transform().position();
  return transform().position();
}

bool Enemy::AnyBossUnder(GameObject& root) {
  bool found = false;
  root.VisitDepthFirst(/*includeInactive=*/false, [&found](GameObject& object) {
    // components() rather than GetComponents: an enemy whose object is being destroyed still counts.
    for (const auto& component : object.components()) {
      const auto* enemy = dynamic_cast<const Enemy*>(component.get());
      if (enemy && enemy->IsBoss()) {
        found = true;
        break;
      }
    }
    return !found;
  });
  return found;
}

}  // namespace game::enemies
