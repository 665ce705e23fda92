#pragma once
// The reloader of things to cut in a slice tutorial: it outlines them while the hint shows and, when
// the player dies during the tutorial, returns the enemy among them to its idle animation and every
// health component to its maximum. Paths are looked up below this object first, then from the root
// of its hierarchy (the level); each outline path names an object whose renderers (its own and those
// below it) get the outline.
//
//   { "type": "SliceTutorialSliceObjectReloader", "enemy": "Grunt_0",
//     "outlines": ["Crate_0", "Crate_1"], "healthComponents": ["Statue_0"] }
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "game/combat/HealthComponent.h"
#include "game/tutorial/SliceTutorialObjectReloader.h"

namespace game::enemies {
class Enemy;
}

namespace game::tutorial {

class SliceTutorialSliceObjectReloader : public SliceTutorialObjectReloader {
 public:
  // Set by Awake from the template's paths, or by code.
  engine::scene::Ref<enemies::Enemy> enemy;
  std::vector<engine::scene::Ref<engine::render::MeshRenderer>> outlines;
  std::vector<engine::scene::Ref<combat::HealthComponent>> healthComponents;

  void ShowTutorialView() override;
  void HideTutorialView() override { _isTutorialViewEnabled = false; }
  void ReloadObject() override;

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("enemy", enemyPath_);
    v("outlines", outlinePaths_);
    v("healthComponents", healthPaths_);
  }

 private:
  engine::scene::GameObject* Find(const std::string& path, const char* field);

  std::string enemyPath_;
  std::vector<std::string> outlinePaths_;
  std::vector<std::string> healthPaths_;
  bool _isTutorialViewEnabled = false;
};

}  // namespace game::tutorial
