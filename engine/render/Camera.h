#pragma once
// A perspective camera on a scene object: it looks along the object's +z with +y up (left-handed, so
// +z goes into the screen). Screen points are in pixels from the bottom-left corner, with z the
// distance in world units in front of the camera, as the game's pointer code expects.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine::scene {
class World;
}

namespace engine::render {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public scene::Component {
 public:
  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 300.0f;   // metres
  int cullingMask = -1;          // layers drawn, one bit per layer
  // The screen the camera draws to, in pixels; the renderer keeps it in step with the window.
  int pixelWidth = 540;
  int pixelHeight = 960;

  float aspect() const;
  // Left-handed, depth -1..1 as OpenGL clips it.
  glm::mat4 projectionMatrix() const;
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // From the near plane through the screen point, into the scene.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // screen.z is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // z of the result is the distance in front of the camera (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The same with x and y as fractions of the screen: (0, 0) bottom-left, (1, 1) top-right.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

  // The enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
  static Camera* Main(scene::World& world);

  template <class V>
  void Reflect(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("cullingMask", cullingMask);
  }
};

}  // namespace engine::render
