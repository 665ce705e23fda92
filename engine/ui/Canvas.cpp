/*
 * Works out a canvas's scale, size and world pose from the screen, an optional camera and a
 * CanvasScaler. Screen size and safe area are process-wide values that the static setters write
 * and every canvas reads. canvasSize divides pixels by scaleFactor and ApplyPose multiplies them
 * back, so both must take their pixels from the same source. Canvases also enter and leave a
 * shared list as they are enabled and disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
glm::vec2 g_screenSize{540.0f, 960.0f};  // the camera's default screen until the window reports one
bool g_hasSafeArea = false;
Rect g_safeArea;
// Insets follow the screen: a window that is resized (or first reports its size) keeps its notch.
bool g_safeAreaFromInsets = false;
float g_insetLeft = 0.0f, g_insetRight = 0.0f, g_insetTop = 0.0f, g_insetBottom = 0.0f;

// A missing, disabled or inactive camera gives null, so callers need only one test before falling
// back.
render::Camera* LiveCamera(const scene::Ref<render::Camera>& camera) {
  render::Camera* c = camera.Get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}
}  // namespace

glm::vec2 Canvas::screenSize() { return g_screenSize; }

void Canvas::SetScreenSize(const glm::vec2& pixels) { g_screenSize = glm::max(pixels, glm::vec2(0.0f)); }

Rect Canvas::safeArea() {
  Rect screen{0.0f, 0.0f, g_screenSize.x, g_screenSize.y};
  if (!g_hasSafeArea) return screen;
  Rect area = g_safeArea;
  if (g_safeAreaFromInsets) {
    // Worked out on each read, from the current screen: 540 x 960 with a top inset of 40 and a
    // bottom inset of 20 gives {0, 20, 540, 900}.
    area = {g_insetLeft, g_insetBottom, screen.width - g_insetLeft - g_insetRight,
            screen.height - g_insetTop - g_insetBottom};
  }
  // Each upper edge is clamped to no less than its lower edge, so an area off the screen or turned
  // inside out by large insets ends up with zero size, not a negative one.
  float x0 = std::clamp(area.xMin(), 0.0f, screen.width), x1 = std::clamp(area.xMax(), x0, screen.width);
  float y0 = std::clamp(area.yMin(), 0.0f, screen.height), y1 = std::clamp(area.yMax(), y0, screen.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::SetSafeArea(const Rect& pixels) {
  g_safeArea = pixels;
  g_hasSafeArea = true;
  g_safeAreaFromInsets = false;
}

void Canvas::SetSafeAreaInsets(float left, float right, float top, float bottom) {
  // NaN and infinity are filtered first, since std::max alone would let infinity through.
  auto inset = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
  g_insetLeft = inset(left);
  g_insetRight = inset(right);
  g_insetTop = inset(top);
  g_insetBottom = inset(bottom);
  g_hasSafeArea = true;
  g_safeAreaFromInsets = true;
}

void Canvas::ResetSafeArea() {
  g_hasSafeArea = false;
  g_safeAreaFromInsets = false;
}

void Canvas::SafeAreaAnchors(glm::vec2& anchorMin, glm::vec2& anchorMax) {
  Rect r = safeArea();
  // At least one pixel per axis, so a screen size of zero does not cause a division by zero. On a
  // screen 960 high, a bottom inset of 48 gives anchorMin.y = 0.05.
  glm::vec2 screen = glm::max(g_screenSize, glm::vec2(1.0f));
  anchorMin = r.min() / screen;
  anchorMax = r.max() / screen;
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  glm::vec2 pixels = screenSize();
  // With a live camera its own pixel size replaces the screen's, the same choice canvasSize makes.
  if (render::Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? LiveCamera(worldCamera) : nullptr) {
    pixels = {static_cast<float>(camera->pixelWidth), static_cast<float>(camera->pixelHeight)};
  }
  return scaler->ScaleFor(pixels, referenceResolution);
}

bool Canvas::isRootCanvas() const {
  for (scene::Transform* t = transform().parent(); t; t = t->parent()) {
    // The ancestor's enabled state is not looked at, so being disabled does not by itself stop it
    // from counting.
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
        // A camera 1080 x 1920 pixels in size at factor 2 gives a canvas of 540 x 960 units.
        return glm::vec2(static_cast<float>(camera->pixelWidth), static_cast<float>(camera->pixelHeight)) / scaleFactor();
      }
      return screenSize() / scaleFactor();
    case RenderMode::WorldSpace: {
      RectTransform* rect = rectTransform();
      return rect ? rect->sizeDelta : glm::vec2(0.0f);
    }
    case RenderMode::ScreenSpaceOverlay:
      break;
  }
  return screenSize() / scaleFactor();
}

void Canvas::ApplyPose() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rect = rectTransform();
  glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  glm::vec2 size = canvasSize();
  scene::Transform& t = transform();
  render::Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? LiveCamera(worldCamera) : nullptr;
  const float factor = scaleFactor();
  if (!camera) {
    // World units are pixels with the origin at the screen's bottom-left corner.
    t.SetPositionAndRotation({pivot.x * size.x * factor, pivot.y * size.y * factor, 0.0f}, glm::quat(1, 0, 0, 0));
    // Scaling by the factor turns canvas units back into pixels: 540 units at factor 2 span 1080.
    t.SetLocalScale(glm::vec3(factor));
    return;
  }
  // One pixel of the plane at planeDistance covers exactly one screen pixel of the camera.
  const scene::Transform& eye = camera->transform();
  // A plane nearer than the near clip plane would be cut away, so that is the least distance.
  float distance = std::max(planeDistance, camera->nearClipPlane);
  // The limits keep the tangent below finite and above zero; at 180 degrees it would blow up, and
  // at 0 the canvas would shrink to nothing.
  float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
  float pixelsHigh = std::max(size.y * factor, 1.0f);
  // The camera sees 2 * distance * tan(fov / 2) world units of height at that distance. Dividing
  // by the pixel height gives world units per pixel, and the factor makes that world units per
  // canvas unit. With distance 100, a 90 degree view, 1000 pixels and factor 2, the scale is 200 /
  // 1000 * 2 = 0.4.
  float scale = 2.0f * distance * std::tan(fov * 0.5f) / pixelsHigh * factor;
  glm::vec3 center = eye.position() + eye.forward() * distance;
  // The transform's position is the pivot's, so it moves from the centre along the camera's axes;
  // a pivot of (0, 0) lands on the lower-left corner.
  glm::vec3 pivotPosition =
      center + eye.right() * ((pivot.x - 0.5f) * size.x * scale) + eye.up() * ((pivot.y - 0.5f) * size.y * scale);
  t.SetPositionAndRotation(pivotPosition, eye.rotation());
  // The scale is a world scale but is set locally, so the parent's is divided out. A parent axis
  // close to zero counts as 1 to keep the result finite.
  glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
  auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1.0f; };
  t.SetLocalScale({scale / safe(parentScale.x), scale / safe(parentScale.y), scale / safe(parentScale.z)});
}

namespace {
// Created on first use, so the list exists whenever the first canvas registers.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }

// Erasing an absent pointer does nothing, so this is harmless after OnDisable and leaves no
// dangling entry without it.
Canvas::~Canvas() { std::erase(EnabledCanvases(), this); }

void Canvas::OnEnable() {
  std::vector<Canvas*>& canvases = EnabledCanvases();
  // A repeated call keeps the canvas's first place in the list and does not add it twice.
  if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
}

void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

void Canvas::Awake() {
  // Sizing and pivot are read from a RectTransform, so one is added if the object has none.
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  if (RectTransform* rect = rectTransform()) rect->ForceUpdateRectTransforms();
}

void Canvas::LateUpdate() {
  if (!isRootCanvas()) return;
  // Requested again on every LateUpdate, as the screen, camera or scaler may have changed since
  // Awake.
  if (RectTransform* rect = rectTransform()) rect->ForceUpdateRectTransforms();
}

}  // namespace engine::ui
