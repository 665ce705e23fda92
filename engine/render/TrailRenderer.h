#pragma once
// A ribbon that follows its object: the renderer draws it through the points sampled from the
// transform each frame, wide and opaque at the head, thin and faded at the tail. Points older than
// `time` seconds drop off.
#include <deque>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine::render {

class TrailRenderer : public scene::Component {
 public:
  float time = 0.35f;              // seconds a point stays
  float startWidth = 0.25f;        // metres, at the head
  float endWidth = 0.0f;           // metres, at the tail
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.9f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;  // metres moved before a new point is kept
  bool emitting = true;
  bool useUnscaledTime = false;

  struct Point {
    glm::vec3 position;
    double time;  // when it was sampled, on the trail's clock
  };
  // Oldest first; the last point is the head.
  const std::deque<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }
  // 0 at the head, 1 for a point `time` seconds old.
  float Age01(const Point& point) const;

  void OnEnable() override { Clear(); }
  void LateUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
    v("useUnscaledTime", useUnscaledTime);
  }

 private:
  double Now() const;
  std::deque<Point> points_;
  double now_ = 0.0;
};

}  // namespace engine::render
