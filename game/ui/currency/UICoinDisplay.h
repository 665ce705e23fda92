#pragma once
// A coin counter on screen: shows the coin display manager's value with group separators, and is
// where coin flyers go (the counter updated last wins, so flyers head for the one on screen).
//
//   { "type": "UICoinDisplay", "m_textCoins": "Count", "m_flyerEndPoint": "Icon" }
//
// Paths below this object: the Text, and the object the flyers fly to.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game::ui::currency {

class UICoinDisplay : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> m_textCoins;
  engine::scene::Ref<engine::scene::GameObject> m_flyerEndPoint;

  void Awake() override { Resolve(); }
  void OnEnable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_textCoins", textPath_);
    v("m_flyerEndPoint", endPointPath_);
  }

 private:
  void Refresh();
  void Resolve();  // when first needed, as its window may refresh it before it wakes
  bool resolved_ = false;

  std::string textPath_;
  std::string endPointPath_;
};

}  // namespace game::ui::currency
