#pragma once
// Settings for a whole subtree: its alpha multiplies into everything drawn below it (groups inside
// groups multiply), `interactable` false turns off every button and toggle below, and
// `blocksRaycasts` false lets the pointer pass through everything below to what lies underneath.
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public scene::Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  template <class V>
  void Reflect(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace engine::ui
