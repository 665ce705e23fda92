#pragma once
// Anything the canvas draws: an image or a text label. A graphic fills its element's rectangle with
// triangles in the element's local space (pivot at the origin); the canvas pass moves them to the
// screen, multiplies in the canvas groups' alpha and batches them by texture and clip rectangle.
// `raycastTarget` graphics are what the pointer hits.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"

namespace engine::ui {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

class Graphic : public scene::Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
  // Multiplied into the colour when drawn; a button's colour block sets it for its state.
  glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

  glm::vec4 drawColor() const { return color * tint; }
  RectTransform* rectTransform() const;

  // The texture the triangles sample; null for plain white.
  virtual const UiTexture* texture() { return nullptr; }
  // Appends this graphic's triangles (three vertices each) in local space.
  virtual void Populate(std::vector<UiVertex>& out) = 0;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace engine::ui
