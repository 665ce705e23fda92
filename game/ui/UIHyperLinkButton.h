#pragma once
// Opens an address in the platform's browser when the button on its object is clicked. An empty
// address opens nothing; the platform opens plain https addresses only.
//
//   { "type": "UIHyperLinkButton", "m_URL": "https://example.com/privacy" }
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game::ui {

class UIHyperLinkButton : public engine::scene::Component {
 public:
  std::string m_URL;

  template <class V>
  void Reflect(V& v) {
    v("m_URL", m_URL);
  }

  void OnClick();
  void Awake() override;

 private:
  engine::scene::Ref<engine::ui::Button> m_button;
};

}  // namespace game::ui
