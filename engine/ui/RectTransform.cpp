/*
 * Computes each element's rectangle from its anchors, size and pivot, and writes the matching
 * local position to its transform. Sizes flow down from the root canvas: rect() climbs the parents
 * to find them, while ApplySubtree hands each rectangle down. ForceUpdateRectTransforms refreshes
 * the ancestors and then the subtree, and the world-space and pointer queries call it first, so
 * they work on current positions. The pointer tests build on each other, from world point to local
 * point to containment.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
// A canvas nested in another one does not count, so its element is laid out by its anchors like
// any other.
Canvas* RootCanvasOn(const scene::GameObject& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  scene::Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

// Recurses through the parent chain on every call and caches nothing, so the cost grows with
// depth.
Rect RectTransform::rect() const {
  if (RootCanvasOn(gameObject()) || !parentRectTransform()) return rectIn(nullptr);
  const Rect parent = parentRect();
  return rectIn(&parent);
}

Rect RectTransform::rectIn(const Rect* parent) const {
  glm::vec2 size;
  if (Canvas* canvas = RootCanvasOn(gameObject())) {
    size = canvas->canvasSize();
  } else {
    // Anchors 0 and 1 in a parent 400 wide with sizeDelta -20 give 380. Equal anchors cancel the
    // parent's share and leave sizeDelta as the size.
    size = (anchorMax - anchorMin) * (parent ? parent->size() : Rect{}.size()) + sizeDelta;
  }
  // Puts the pivot at the local origin: width 380 with pivot 0.5 runs from -190 to 190.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec3 RectTransform::localPivotPosition() const {
  Rect parent = parentRect();
  glm::vec2 lo = parent.min() + anchorMin * parent.size();
  glm::vec2 hi = parent.min() + anchorMax * parent.size();
  // In a parent from -200 to 200, anchors 0.25 and 0.75 give lo = -100 and hi = 100; pivot 0.5
  // picks 0, and anchoredPosition is added to that. The caller's z is kept below, as layout is
  // flat.
  glm::vec2 xy = glm::mix(lo, hi, pivot) + anchoredPosition;
  return {xy, transform().localPosition().z};
}

// An element with neither a root canvas nor a parent rectangle keeps the position it has.
void RectTransform::ApplyLocalLayout() {
  if (Canvas* canvas = RootCanvasOn(gameObject())) {
    canvas->ApplyPose();
  } else if (parentRectTransform()) {
    transform().SetLocalPosition(localPivotPosition());
  }
}

void RectTransform::ApplySubtree(const Rect* parent) {
  // As ApplyLocalLayout and rect() do it, with the parent's rectangle handed down instead of worked
  // out again from the canvas for every element.
  if (Canvas* canvas = RootCanvasOn(gameObject())) {
    canvas->ApplyPose();
  } else if (parent) {
    const glm::vec2 lo = parent->min() + anchorMin * parent->size();
    const glm::vec2 hi = parent->min() + anchorMax * parent->size();
    transform().SetLocalPosition({glm::mix(lo, hi, pivot) + anchoredPosition, transform().localPosition().z});
  }
  const Rect own = rectIn(parent);
  for (scene::Transform* child : transform().children()) {
    scene::GameObject& object = child->gameObject();
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
      rect->ApplySubtree(&own);
    } else {
      // A plain object in between: elements below it keep their authored positions, but may hold
      // nested canvases or elements of their own.
      for (RectTransform* nested : object.GetComponentsInChildren<RectTransform>(true)) {
        // Only the topmost elements start here; those with a parent element are reached through
        // its own ApplySubtree, and starting them too would lay them out without their parent's
        // rectangle.
        if (!nested->parentRectTransform()) nested->ApplySubtree(nullptr);
      }
    }
  }
}

void RectTransform::ForceUpdateRectTransforms() {
  std::vector<RectTransform*> ancestors;
  for (RectTransform* up = parentRectTransform(); up; up = up->parentRectTransform()) ancestors.push_back(up);
  // The list was gathered from the nearest parent upwards, so walking it backwards places the
  // outermost ancestor first. Siblings of the ancestors are not touched.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) (*it)->ApplyLocalLayout();
  if (ancestors.empty()) {
    ApplySubtree(nullptr);
  } else {
    // The front entry is the direct parent, whose rectangle the anchors refer to.
    const Rect parent = ancestors.front()->rect();
    ApplySubtree(&parent);
  }
}

glm::vec3 RectTransform::pivotWorldPosition() {
  ForceUpdateRectTransforms();
  return transform().position();
}

// Corners run bottom left, top left, top right, bottom right, as seen in the element's local
// space.
std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
  ForceUpdateRectTransforms();
  Rect r = rect();
  const scene::Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
          t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

bool RectTransform::ScreenPointToWorldPointInRectangle(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                                       const render::Camera* camera, glm::vec3& worldPoint) {
  glm::vec3 planePoint = rectTransform.pivotWorldPosition();
  glm::vec3 normal = rectTransform.transform().forward();
  // Without a camera, screen pixels are taken as world x and y, and the ray runs along z.
  glm::vec3 origin(screenPoint, 0.0f);
  glm::vec3 direction(0.0f, 0.0f, 1.0f);
  if (camera) {
    render::Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
  }
  float facing = glm::dot(direction, normal);
  // The plane is seen edge-on, so there is no single hit point and the division below would blow
  // up.
  if (std::abs(facing) < 1e-6f) return false;
  // With the origin at z 0, the plane at z 5 and both direction and normal along +z, this gives 5.
  float distance = glm::dot(planePoint - origin, normal) / facing;
  // An overlay is a projection along z, so the plane may lie on either side; a camera only sees ahead.
  if (camera && distance < 0.0f) return false;
  worldPoint = origin + direction * distance;
  return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                                       const render::Camera* camera, glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rectTransform, screenPoint, camera, world)) return false;
  // The point lies on the element's plane, so its local z is about zero and can be dropped. The
  // result is measured from the pivot, as rect() is.
  localPoint = glm::vec2(rectTransform.transform().InverseTransformPoint(world));
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(RectTransform& rectTransform, const glm::vec2& screenPoint,
                                                 const render::Camera* camera) {
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rectTransform, screenPoint, camera, local)) return false;
  // The conversion above has already refreshed the layout, so point and rectangle belong to the
  // same state.
  return rectTransform.rect().Contains(local);
}

// Places the ancestors as well, so this element does not rely on a parent RectTransform having
// awoken first.
void RectTransform::Awake() { ForceUpdateRectTransforms(); }

}  // namespace engine::ui
