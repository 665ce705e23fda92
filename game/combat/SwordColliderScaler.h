#pragma once
// Stretches the blade's colliders to the equipped weapon's reach: each collider object's local z
// scale becomes its first-frame scale times WeaponData::colliderScale while that is positive (the
// laser reaches three times as far); with 0 the scales are left alone.
//
// On the sword, naming its colliders' objects by path below it:
//   { "type": "SwordColliderScaler", "m_colliders": ["Hitbox"] }
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::combat {

class SwordColliderScaler : public engine::scene::Component {
 public:
  // Set by Awake from the template's paths, or by code before the first frame.
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_colliders;
  const std::vector<glm::vec3>& OriginalScales() const { return m_originalScales; }

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_colliders", colliderPaths_);
  }

 private:
  std::vector<std::string> colliderPaths_;
  std::vector<glm::vec3> m_originalScales;
  bool scalesTaken_ = false;
};

}  // namespace game::combat
