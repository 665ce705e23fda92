#pragma once
// Small vector facts shared by the gameplay code: the world's up axis and finiteness checks that
// keep a NaN from reaching a transform or the physics world.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::core {

inline constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

inline bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool IsFinite(const glm::quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace engine::core
