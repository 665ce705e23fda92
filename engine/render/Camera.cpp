/*
 * Converts between world space and screen pixels from the owning object's transform and the
 * camera's lens fields. Matrices are built afresh on each call, so a change to the transform or to
 * a field shows at once. The screen-to-world direction works from the field of view directly
 * instead of inverting the matrix, so both directions must use the same clamps and aspect.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::render {

// The default 540 x 960 gives 0.5625. A height of zero, as a minimised window can have, gives 1
// instead of a division by zero.
float Camera::aspect() const {
  return pixelHeight > 0 ? static_cast<float>(std::max(pixelWidth, 1)) / static_cast<float>(pixelHeight) : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
  // The clamps keep the matrix finite: a field of view of 0 or 180 degrees, a near plane at 0 or a
  // far plane no further than the near one would break the projection.
  float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  return glm::perspectiveLH_NO(fov, aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const scene::Transform& t = transform();
  glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  float ndcX = pixelWidth > 0 ? screen.x / static_cast<float>(pixelWidth) * 2.0f - 1.0f : 0.0f;
  float ndcY = pixelHeight > 0 ? screen.y / static_cast<float>(pixelHeight) * 2.0f - 1.0f : 0.0f;
  // At distance z the view reaches z * tan(fov / 2) up and down. With 60 degrees and z = 10 that
  // is about 5.77, so the top edge of the screen lies 5.77 units above the centre.
  glm::vec3 local(ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z);
  const scene::Transform& t = transform();
  return t.position() + t.right() * local.x + t.up() * local.y + t.forward() * local.z;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
  float depth = glm::dot(world - transform().position(), transform().forward());
  // A point in the camera's own plane has w near 0 and no screen position; x and y come back as 0
  // to avoid the division.
  if (std::abs(clip.w) < 1e-7f) return {0.0f, 0.0f, depth};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth), (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight), depth};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 screen = WorldToScreenPoint(world);
  float w = static_cast<float>(std::max(pixelWidth, 1)), h = static_cast<float>(std::max(pixelHeight, 1));
  return {screen.x / w, screen.y / h, screen.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // The near distance is clamped as in projectionMatrix, because a distance of 0 would put the
  // point on the eye and leave no direction to normalise.
  glm::vec3 onNear = ScreenToWorldPoint({screen, std::max(nearClipPlane, 1e-4f)});
  glm::vec3 direction = onNear - transform().position();
  float length = glm::length(direction);
  return {onNear, length > 0.0f ? direction / length : transform().forward()};
}

Camera* Camera::Main(scene::World& world) {
  Camera* first = nullptr;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (!camera->isActiveAndEnabled()) continue;
    // The tagged camera wins wherever it stands in the list, so the search goes on after the first
    // enabled one has been noted.
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

}  // namespace engine::render
