#include "game/pickups/Collectable.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace game::pickups {

using engine::core::Log;
using engine::scene::GameObject;

void Collectable::CheckFields(engine::content::JsonReader& reader) {
  if (m_amount < 1) {
    reader.Error(reader.path() + "/m_amount", "must be at least 1, got " + std::to_string(m_amount));
    m_amount = 1;
  }
}

GameObject* Collectable::FindBelow(const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  if (engine::scene::Transform* found = transform().Find(path)) return &found->gameObject();
  Log::Warning("Collectable: Awake: " + std::string(field) + " \"" + path + "\" is not below " + gameObject().name());
  return nullptr;
}

void Collectable::Awake() {
  particle_ = FindBelow(m_particleOnColelct, "m_particleOnColelct");
  dropSpawn_ = FindBelow(m_droppedObjSpawnTrans, "m_droppedObjSpawnTrans");
}

}  // namespace game::pickups
