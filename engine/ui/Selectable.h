#pragma once
// The base of what the pointer operates: buttons and toggles. The input router tells it when the
// pointer enters, leaves, presses and releases; it tints the graphic on its object by the colour of
// its state. It takes input only while interactable, active, and not inside a canvas group that
// turned interaction off.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void Reflect(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

class Selectable : public scene::Component {
 public:
  bool interactable = true;
  ColorBlock colors;

  // Interactable, active and enabled, and no enabled canvas group above (or on) it says otherwise.
  bool IsInteractable() const;
  SelectionState currentState() const;
  // Writes the state's colour into the tint of the graphic on this object.
  void ApplyTint() const;
  Graphic* targetGraphic() const;

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Where the press that is (or was last) held on this element began, in screen pixels.
  const glm::vec2& pressPosition() const { return pressPosition_; }

  // Called by the input router.
  void PointerEnter() { pointerInside_ = true; }
  void PointerExit() { pointerInside_ = false; }
  void PointerDown(const glm::vec2& screenPoint);
  void PointerUp() { pointerDown_ = false; }
  // A release over this element after a press on it.
  virtual void PointerClick() {}

  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("interactable", interactable);
    v("colors", colors);
  }

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  glm::vec2 pressPosition_{0.0f};
};

}  // namespace engine::ui
