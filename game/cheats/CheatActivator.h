#pragma once
// Development builds only: the hidden tap target of the cheats menu. Every tap on its button raises
// OnClick once.
#ifdef HEWN_DEV_BUILD
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game::cheats {

class CheatActivator : public engine::scene::Component {
 public:
  std::vector<std::function<void()>> OnClick;

  void Awake() override {
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
      button->onClick.AddListener([this] { Raise(); });
    }
  }
  void Raise() {
    for (const auto& callback : std::vector<std::function<void()>>(OnClick)) {
      if (callback) callback();
    }
  }
};

}  // namespace game::cheats
#endif
