/*
 * Resolves authored paths to objects when it wakes, then switches those objects whenever the
 * player's collider enters.
 */
#include "game/pickups/ActivateObjectTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"

namespace game::pickups {

using engine::core::Log;
using engine::scene::GameObject;

void ActivateObjectTrigger::Resolve(const std::vector<std::string>& paths,
                                    std::vector<engine::scene::Ref<GameObject>>& out, const char* field) {
  for (const std::string& path : paths) {
    engine::scene::Transform* found = transform().Find(path);
    if (!found) found = transform().root()->Find(path);
    if (found) {
      // Appends, so objects that code put in the list before Awake are kept.
      out.emplace_back(&found->gameObject());
    } else {
      Log::Warning("ActivateObjectTrigger: Awake: " + std::string(field) + " \"" + path + "\" not found from " +
                   gameObject().name());
    }
  }
}

void ActivateObjectTrigger::Awake() {
  Resolve(enablePaths_, m_objectsToEnable, "m_objectsToEnable");
  Resolve(disablePaths_, m_objectsToDisable, "m_objectsToDisable");
}

void ActivateObjectTrigger::OnTriggerEnter(engine::physics::Collider& other) {
  // The Player must sit on the collider's own object; a collider on a child object without one is
  // ignored.
  if (!other.gameObject().GetComponent<player::Player>()) return;
  for (const auto& object : m_objectsToEnable) {
    if (GameObject* target = object.Get()) target->SetActive(true);
  }
  // Runs second, so an object in both lists ends up inactive.
  for (const auto& object : m_objectsToDisable) {
    // References that no longer resolve to an object are skipped.
    if (GameObject* target = object.Get()) target->SetActive(false);
  }
}

}  // namespace game::pickups
