#pragma once
// A marker elsewhere in the UI (the lobby's shop button) that lights up when the shop has something
// to offer now: a random sword unlock, or a locked skin the balance can buy.
//
//   { "type": "HintSkinSelection", "m_objToEnable": "Dot" }   (path below the hint's object)
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::ui::screens {

class HintSkinSelection : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::scene::GameObject> m_objToEnable;

  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_objToEnable", path_);
  }

 private:
  std::string path_;
};

}  // namespace game::ui::screens
