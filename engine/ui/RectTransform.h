#pragma once
// The layout of a UI element: a rectangle placed inside its parent's rectangle by anchors, a pivot,
// an offset and a size delta. The element's Transform stays the source of rotation and scale; the
// rectangle drives the x and y of its local position, so the usual transform queries (world position,
// lossy scale) read the laid-out pivot.
//
//   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot position  = lerp(parent anchor min corner, parent anchor max corner, pivot) + anchoredPosition
//
// An element without a parent rectangle lays out against a zero-sized parent (size = sizeDelta) and
// keeps its authored position, unless it carries a Canvas, which sizes and places it for the screen.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

// A rectangle by its minimum corner and size, as UI code reads it.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
};

class RectTransform : public scene::Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent rectangle, (0, 0) its bottom-left
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};             // fraction of this rectangle
  glm::vec2 anchoredPosition{0.0f, 0.0f};  // pivot offset from the anchor reference point, parent units
  glm::vec2 sizeDelta{100.0f, 100.0f};     // size beyond the anchors' span, parent units

  // This element's rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  // The same for a caller walking down the tree that has the parent element's rectangle at hand
  // (null: the parent object is no element).
  Rect rectIn(const Rect* parent) const;
  // Where the pivot sits in the parent's local space (x, y); z is the authored local z.
  glm::vec3 localPivotPosition() const;
  // The rectangle of the nearest parent element, or an empty one at the origin for a top element.
  Rect parentRect() const;
  // The RectTransform of the parent object; null for a top element.
  RectTransform* parentRectTransform() const;

  // Writes the laid-out local positions into the Transforms of this element's ancestors (top first),
  // itself and its descendants, so that world queries are current after fields changed.
  void ForceUpdateRectTransforms();
  // World position of the pivot, after bringing the layout up to date.
  glm::vec3 pivotWorldPosition();
  // The four corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners();

  // Casts the screen point onto the element's plane: without a camera straight along +z (screen
  // space overlay, where world units are pixels), with one along the camera's ray through the point.
  // False when the plane cannot be hit (edge-on, or behind the camera).
  static bool ScreenPointToWorldPointInRectangle(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                                 const render::Camera* camera, glm::vec3& worldPoint);
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                                 const render::Camera* camera, glm::vec2& localPoint);
  // The screen point lies inside the element's rectangle (edges included).
  static bool RectangleContainsScreenPoint(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                           const render::Camera* camera = nullptr);

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

 private:
  void ApplyLocalLayout();
  // Lays out this element and everything below it, top down: `parent` is the parent element's
  // rectangle (null without a parent element), so each rectangle is worked out once.
  void ApplySubtree(const Rect* parent);
};

}  // namespace engine::ui
