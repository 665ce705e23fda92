#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine::render {

double TrailRenderer::Now() const { return useUnscaledTime ? time::Time::unscaledTime() : time::Time::time(); }

float TrailRenderer::Age01(const Point& point) const {
  if (time <= 0.0f) return 1.0f;
  return std::clamp(static_cast<float>((now_ - point.time) / static_cast<double>(time)), 0.0f, 1.0f);
}

void TrailRenderer::LateUpdate() {
  now_ = Now();
  while (!points_.empty() && now_ - points_.front().time > static_cast<double>(time)) points_.pop_front();
  if (!emitting) return;
  glm::vec3 head = transform().position();
  // The head always sits on the object; it only becomes a kept point once it moved far enough from
  // the one before it, so a slow object does not pile up points.
  if (points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position, head) < minVertexDistance) {
    points_.back() = {head, now_};
    return;
  }
  points_.push_back({head, now_});
}

}  // namespace engine::render
