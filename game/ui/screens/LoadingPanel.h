#pragma once
// The start-up spinner: turns its rotation root by rotationAngles (degrees per second, Euler) on game
// time, one turn a second about the view axis by default. The game manager shows it while it waits
// for the user's answer to the consent notice.
//
//   { "type": "LoadingPanel", "rotationRoot": "Spinner", "rotationAngles": [0, 0, 360] }
#include <glm/vec3.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::ui::screens {

class LoadingPanel : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::scene::GameObject> rotationRoot;
  glm::vec3 rotationAngles{0.0f, 0.0f, 360.0f};

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("rotationRoot", rootPath_);
    v("rotationAngles", rotationAngles);
  }

 private:
  std::string rootPath_;
};

}  // namespace game::ui::screens
