#pragma once
// Clips the element's children to its rectangle (drawn with a scissor, so a rotated mask clips to the
// screen box around it); the pointer only reaches children inside it. showMaskGraphic false hides the
// mask's own graphic while it still clips.
#include "engine/scene/Component.h"

namespace engine::ui {

class Mask : public scene::Component {
 public:
  bool showMaskGraphic = true;

  template <class V>
  void Reflect(V& v) {
    v("showMaskGraphic", showMaskGraphic);
  }
};

}  // namespace engine::ui
