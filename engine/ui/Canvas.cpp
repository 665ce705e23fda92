#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
glm::vec2 g_screenSize{540.0f, 960.0f};  // the camera's default screen until the window reports one

render::Camera* LiveCamera(const scene::Ref<render::Camera>& camera) {
  render::Camera* c = camera.Get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}
}  // namespace

glm::vec2 Canvas::screenSize() { return g_screenSize; }

void Canvas::SetScreenSize(const glm::vec2& pixels) { g_screenSize = glm::max(pixels, glm::vec2(0.0f)); }

bool Canvas::isRootCanvas() const {
  for (scene::Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

render::Camera* Canvas::eventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  return LiveCamera(worldCamera);
}

RectTransform* Canvas::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

glm::vec2 Canvas::canvasSize() const {
  switch (renderMode) {
    case RenderMode::ScreenSpaceCamera:
      if (render::Camera* camera = LiveCamera(worldCamera)) {
        return {static_cast<float>(camera->pixelWidth), static_cast<float>(camera->pixelHeight)};
      }
      return screenSize();
    case RenderMode::WorldSpace: {
      RectTransform* rect = rectTransform();
      return rect ? rect->sizeDelta : glm::vec2(0.0f);
    }
    case RenderMode::ScreenSpaceOverlay:
      break;
  }
  return screenSize();
}

void Canvas::ApplyPose() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rect = rectTransform();
  glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  glm::vec2 size = canvasSize();
  scene::Transform& t = transform();
  render::Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? LiveCamera(worldCamera) : nullptr;
  if (!camera) {
    // World units are pixels with the origin at the screen's bottom-left corner.
    t.SetPositionAndRotation({pivot.x * size.x, pivot.y * size.y, 0.0f}, glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(1.0f));
    return;
  }
  // One pixel of the plane at planeDistance covers exactly one screen pixel of the camera.
  const scene::Transform& eye = camera->transform();
  float distance = std::max(planeDistance, camera->nearClipPlane);
  float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
  float pixelsHigh = std::max(size.y, 1.0f);
  float scale = 2.0f * distance * std::tan(fov * 0.5f) / pixelsHigh;
  glm::vec3 center = eye.position() + eye.forward() * distance;
  glm::vec3 pivotPosition =
      center + eye.right() * ((pivot.x - 0.5f) * size.x * scale) + eye.up() * ((pivot.y - 0.5f) * size.y * scale);
  t.SetPositionAndRotation(pivotPosition, eye.rotation());
  glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
  auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1.0f; };
  t.SetLocalScale({scale / safe(parentScale.x), scale / safe(parentScale.y), scale / safe(parentScale.z)});
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  if (RectTransform* rect = rectTransform()) rect->ForceUpdateRectTransforms();
}

void Canvas::LateUpdate() {
  if (!isRootCanvas()) return;
  if (RectTransform* rect = rectTransform()) rect->ForceUpdateRectTransforms();
}

}  // namespace engine::ui
