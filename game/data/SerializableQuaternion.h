#pragma once
// A rotation in a form that a stored record can hold, convertible to and from the engine's quaternion.
// Components are kept in x, y, z, w order (glm's constructor takes w first; the conversions handle it).
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace game::data {

struct SerializableQuaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  SerializableQuaternion() = default;
  SerializableQuaternion(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
  SerializableQuaternion(const glm::quat& value) : x(value.x), y(value.y), z(value.z), w(value.w) {}  // NOLINT
  operator glm::quat() const { return glm::quat(w, x, y, z); }                                        // NOLINT

  // "[x, y, z, w]"
  std::string ToString() const;

  bool operator==(const SerializableQuaternion&) const = default;
};

}  // namespace game::data
