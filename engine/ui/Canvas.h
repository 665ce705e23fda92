#pragma once
// The root of a UI tree. It sizes and places its object's RectTransform for its render mode:
//   ScreenSpaceOverlay  the rectangle covers the screen and world units are screen pixels, origin at
//                       the bottom-left corner (no camera involved);
//   ScreenSpaceCamera   the rectangle covers the screen on a plane planeDistance in front of
//                       worldCamera, facing it (without a camera it behaves as an overlay);
//   WorldSpace          the object keeps its authored pose and the rectangle its sizeDelta.
// Scaling by referenceResolution belongs to the canvas scaler; a canvas alone works in pixels.
#include <glm/vec2.hpp>

#include "engine/content/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class RectTransform;

class Canvas : public scene::Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout was authored for
  float planeDistance = 100.0f;                     // world units in front of worldCamera
  scene::Ref<render::Camera> worldCamera;           // set by code; used by ScreenSpaceCamera and WorldSpace

  // The size of the screen in pixels; the window keeps it current, tests set it.
  static glm::vec2 screenSize();
  static void SetScreenSize(const glm::vec2& pixels);

  // No Canvas on any ancestor: this one lays out its tree.
  bool isRootCanvas() const;
  // The camera for screen conversions: null for an overlay (and for a camera canvas without camera).
  render::Camera* eventCamera() const;
  // Size of the canvas rectangle in its own units.
  glm::vec2 canvasSize() const;
  // Places the object's transform for the render mode (root canvases only; others are plain elements).
  void ApplyPose();

  RectTransform* rectTransform() const;

  void Awake() override;
  void LateUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("renderMode", renderMode);
    v("referenceResolution", referenceResolution);
    v("planeDistance", planeDistance);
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
