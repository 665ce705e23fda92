/*
 * Flattens the canvases into a list of nodes in draw order, each with what its ancestors decide
 * for it. Collect sorts the root canvases, updates the layout of each and walks its objects depth
 * first. Walk takes its state by value, so what a group or mask changes reaches its own subtree
 * and not its siblings. Nodes hold raw pointers, so the list must be collected again once objects
 * in it are destroyed.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 ToScreen(const Canvas& canvas, const glm::vec3& world) {
  if (render::Camera* camera = canvas.eventCamera()) return glm::vec2(camera->WorldToScreenPoint(world));
  return glm::vec2(world);
}

Rect Bounds(const std::array<glm::vec2, 4>& corners) {
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give a size of 0, not a negative one: x from 0 to 10 and from 20
  // to 30 give x0 = 20 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

bool UiNode::Contains(const glm::vec2& p) const {
  if (clipped && !clip.Contains(p)) return false;
  // Inside the convex quad: on the same side of all four edges (either winding, edges included).
  bool negative = false, positive = false;
  for (size_t i = 0; i < 4; ++i) {
    // The sign tells the side. With corners (0,0), (0,2), (2,2), (2,0), the point (1,1) gives -2
    // four times and is inside; (3,1) gives -6 at the first edge and 2 at the third, so it is
    // outside.
    float side = Cross(corners[(i + 1) % 4] - corners[i], p - corners[i]);
    if (side < -1e-4f) negative = true;
    if (side > 1e-4f) positive = true;
  }
  return !(negative && positive);
}

std::vector<Canvas*> UiTree::RootCanvases(scene::World& world) {
  // Where each canvas stands in the scene, as a depth-first search meets it: its root's place among
  // the world's roots, then its sibling index at each level down.
  struct Found {
    Canvas* canvas;
    std::vector<size_t> place;
  };
  std::vector<Found> found;
  const std::vector<scene::GameObject*>& worldRoots = world.rootObjects();
  for (Canvas* canvas : Canvas::Enabled()) {
    if (&canvas->world() != &world || !canvas->isRootCanvas()) continue;
    std::vector<size_t> place;
    const scene::Transform* t = &canvas->transform();
    for (; t->parent(); t = t->parent()) place.push_back(t->GetSiblingIndex());
    const auto root = std::find(worldRoots.begin(), worldRoots.end(), &t->gameObject());
    place.push_back(static_cast<size_t>(root - worldRoots.begin()));
    // Gathered from the canvas upwards, so turned round to start at the root: child 2 of world
    // root 1 is collected as {2, 1} and becomes {1, 2}.
    std::reverse(place.begin(), place.end());
    found.push_back({canvas, std::move(place)});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // Vectors compare element by element and a prefix comes first, so {0, 5} precedes {1}, and {1}
    // precedes {1, 2}.
    return a.place < b.place;
  });
  std::vector<Canvas*> roots;
  roots.reserve(found.size());
  for (const Found& f : found) roots.push_back(f.canvas);
  return roots;
}

void UiTree::Collect(scene::World& world, std::vector<UiNode>& nodes) {
  nodes.clear();
  for (Canvas* canvas : RootCanvases(world)) {
    RectTransform* rect = canvas->rectTransform();
    if (!rect) continue;
    // Layout comes before the walk, which reads the resulting rectangles and matrices.
    rect->ForceUpdateRectTransforms();
    Walk(canvas->gameObject(), *canvas, UiNode{}, nullptr, nodes);
  }
}

void UiTree::Walk(scene::GameObject& object, Canvas& canvas, UiNode state, const Rect* parentRect,
                  std::vector<UiNode>& nodes) {
  if (!object.activeInHierarchy()) return;
  if (CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. The two flags can be taken away by
    // a group but not given back by one further down.
    state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  RectTransform* rt = object.GetComponent<RectTransform>();
  Mask* mask = object.GetComponent<Mask>();
  if (mask && !mask->enabled()) mask = nullptr;
  Rect r;
  if (rt) {
    r = rt->rectIn(parentRect);
    // One world matrix for the four corners (each TransformPoint would work it out again).
    const glm::mat4 toWorld = object.transform().localToWorldMatrix();
    auto corner = [&](float x, float y) { return ToScreen(canvas, glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f))); };
    state.corners = {corner(r.xMin(), r.yMin()), corner(r.xMin(), r.yMax()), corner(r.xMax(), r.yMax()),
                     corner(r.xMax(), r.yMin())};
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && graphic->enabled()) {
      if (Selectable* selectable = object.GetComponent<Selectable>()) selectable->ApplyTint();
      UiNode node = state;
      node.graphic = graphic;
      node.canvas = &canvas;
      node.visible = !mask || mask->showMaskGraphic;
      nodes.push_back(node);
    }
    // Done after the node is pushed, so a mask's own graphic is clipped by the masks above it and
    // not by itself. The clip is an upright box: a rotated mask clips to the box around its
    // corners.
    if (mask) {
      Rect box = Bounds(state.corners);
      state.clip = state.clipped ? Intersect(state.clip, box) : box;
      state.clipped = true;
    }
  }
  for (scene::Transform* child : object.transform().children()) {
    // An object without a RectTransform adds no node, yet its children are still walked, with no
    // parent rectangle.
    Walk(child->gameObject(), canvas, state, rt ? &r : nullptr, nodes);
  }
}

}  // namespace engine::ui
