#pragma once
// The key slots on screen: as many shown as the keys saved (the key display manager's target) plus,
// while a level is played, the keys picked up in it so far.
//
//   { "type": "UIKeyDisplay", "m_keyObjs": ["Key0", "Key1", "Key2"] }
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::ui::currency {

class UIKeyDisplay : public engine::scene::Component {
 public:
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_keyObjs;

  // Keys to show now.
  static int64_t KeysToShow();

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_keyObjs", keyPaths_);
  }

 private:
  std::vector<std::string> keyPaths_;
};

}  // namespace game::ui::currency
