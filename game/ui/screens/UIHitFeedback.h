#pragma once
// A hit-combo marker ("DOUBLE!", "TRIPLE!") that the hit combo adds through the UI manager. It closes
// itself through the manager once it has shown for m_closeAfter real seconds (slow motion, which a
// combo starts, does not keep it up longer); 0 or less leaves the closing to something else.
//
//   { "type": "UIHitFeedback", "m_closeAfter": 1.2 }
#include "engine/content/JsonReader.h"
#include "game/core/Timer.h"
#include "game/ui/UIElement.h"

namespace game::ui::screens {

class UIHitFeedback : public ui::UIElement {
 public:
  float m_closeAfter = 1.0f;

  // Closes the marker through the UI manager (it is not unique, so it is removed and destroyed).
  void Close();

  void OnEnable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_closeAfter", m_closeAfter);
  }

 private:
  core::Timer closeTimer_;
};

}  // namespace game::ui::screens
