#pragma once
// Switches level objects on and off as the player passes: each time a collider carrying the Player
// enters its trigger, the objects to enable are activated, then the objects to disable deactivated.
// Paths are looked up below the trigger's object first, then from the root of its hierarchy (the
// level).
//
//   { "type": "ActivateObjectTrigger", "m_objectsToEnable": ["Props/Bridge"],
//     "m_objectsToDisable": ["Props/Wall"] }
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::pickups {

class ActivateObjectTrigger : public engine::scene::Component {
 public:
  // Set by Awake from the template's paths, or by code.
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_objectsToEnable;
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_objectsToDisable;

  void Awake() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("m_objectsToEnable", enablePaths_);
    v("m_objectsToDisable", disablePaths_);
  }

 private:
  void Resolve(const std::vector<std::string>& paths, std::vector<engine::scene::Ref<engine::scene::GameObject>>& out,
               const char* field);

  std::vector<std::string> enablePaths_;
  std::vector<std::string> disablePaths_;
};

}  // namespace game::pickups
