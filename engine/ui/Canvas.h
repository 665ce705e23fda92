#pragma once
// The root of a UI tree. It sizes and places its object's RectTransform for its render mode:
//   ScreenSpaceOverlay  the rectangle covers the screen and world units are screen pixels, origin at
//                       the bottom-left corner (no camera involved);
//   ScreenSpaceCamera   the rectangle covers the screen on a plane planeDistance in front of
//                       worldCamera, facing it (without a camera it behaves as an overlay);
//   WorldSpace          the object keeps its authored pose and the rectangle its sizeDelta.
// A CanvasScaler on the same object scales an overlay or camera canvas against referenceResolution;
// a canvas alone works in pixels. Root canvases draw by sortingOrder (higher on top, ties in the
// order they were found) and the pointer tries the topmost first.
//
// The safe area is the part of the screen no notch or rounded corner covers, in pixels from the
// bottom-left corner; the window (or a test) sets it, and it is the whole screen until then.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/content/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public scene::Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout was authored for
  float planeDistance = 100.0f;                     // world units in front of worldCamera
  int sortingOrder = 0;
  scene::Ref<render::Camera> worldCamera;           // set by code; used by ScreenSpaceCamera and WorldSpace

  // The size of the screen in pixels; the window keeps it current, tests set it.
  static glm::vec2 screenSize();
  static void SetScreenSize(const glm::vec2& pixels);
  // The safe area in screen pixels, clamped to the screen.
  static Rect safeArea();
  static void SetSafeArea(const Rect& pixels);
  // Insets from the screen's edges, as a notch and a home bar would leave them; they keep applying to
  // the screen size as it changes. Negative or non-finite insets count as 0.
  static void SetSafeAreaInsets(float left, float right, float top, float bottom);
  static void ResetSafeArea();
  // The safe area as anchors of a full-screen element (fractions of the screen).
  static void SafeAreaAnchors(glm::vec2& anchorMin, glm::vec2& anchorMax);

  // Canvas units per screen pixel inverse: screen pixels per canvas unit (the scaler's factor, or 1).
  float scaleFactor() const;

  // No Canvas on any ancestor: this one lays out its tree.
  bool isRootCanvas() const;
  // The camera for screen conversions: null for an overlay (and for a camera canvas without camera).
  render::Camera* eventCamera() const;
  // Size of the canvas rectangle in its own units.
  glm::vec2 canvasSize() const;
  // Places the object's transform for the render mode (root canvases only; others are plain elements).
  void ApplyPose();

  RectTransform* rectTransform() const;

  // The canvases enabled and active in the hierarchy, of every world, in the order they became so:
  // the UI finds its canvases here each frame instead of searching the whole scene.
  static const std::vector<Canvas*>& Enabled();

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("renderMode", renderMode);
    v("referenceResolution", referenceResolution);
    v("planeDistance", planeDistance);
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace engine::ui

template <>
struct engine::content::EnumNames<engine::ui::RenderMode> {
  static constexpr std::array names{
      std::pair{"ScreenSpaceOverlay", engine::ui::RenderMode::ScreenSpaceOverlay},
      std::pair{"ScreenSpaceCamera", engine::ui::RenderMode::ScreenSpaceCamera},
      std::pair{"WorldSpace", engine::ui::RenderMode::WorldSpace},
  };
};
