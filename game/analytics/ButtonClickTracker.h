#pragma once
// Reports every tap on the button of its own object as the app event `m_eventName` (no parameters).
// It finds the button on its first frame.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game::analytics {

class ButtonClickTracker : public engine::scene::Component {
 public:
  std::string m_eventName = "click_unknown";
  engine::scene::Ref<engine::ui::Button> m_button;

  template <class V>
  void Reflect(V& v) {
    v("m_eventName", m_eventName);
  }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnClick();

  engine::ui::ClickEvent::ListenerId listener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::analytics
