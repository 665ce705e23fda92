#pragma once
// Every visible graphic under the world's root canvases in draw order (canvases by sortingOrder,
// then depth first in sibling order, a parent before its children), with what its ancestors decide
// for it: the canvas groups' alpha and flags and the clip rectangle of the masks above it. The screen
// corners of each element are worked out once here, for drawing and for hit tests alike.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"

namespace engine::scene {
class World;
class GameObject;
}  // namespace engine::scene

namespace engine::ui {

class Canvas;
class Graphic;

struct UiNode {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  std::array<glm::vec2, 4> corners{};  // screen pixels: bottom-left, top-left, top-right, bottom-right
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool visible = true;   // false for a mask's hidden graphic: it clips and is hit, but is not drawn
  bool clipped = false;
  Rect clip;             // screen pixels, when clipped
  // Screen point inside the element and inside every mask above it.
  bool Contains(const glm::vec2& screenPoint) const;
};

class UiTree {
 public:
  // Lays out every root canvas and lists its graphics; `nodes` is cleared first (its capacity kept).
  static void Collect(scene::World& world, std::vector<UiNode>& nodes);
  // The root canvases that are active, by sortingOrder (stable).
  static std::vector<Canvas*> RootCanvases(scene::World& world);

 private:
  // `parentRect` is the rectangle of the object's parent element, null when the parent is none.
  static void Walk(scene::GameObject& object, Canvas& canvas, UiNode state, const Rect* parentRect,
                   std::vector<UiNode>& nodes);
};

}  // namespace engine::ui
