#pragma once
// A position in a form that a stored record can hold, convertible to and from the engine's vector.
#include <string>

#include <glm/vec3.hpp>

namespace game::data {

struct SerializableVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  SerializableVector3() = default;
  SerializableVector3(float rX, float rY, float rZ) : x(rX), y(rY), z(rZ) {}
  // Implicit both ways, so records and engine code can pass values to each other directly.
  SerializableVector3(const glm::vec3& value) : x(value.x), y(value.y), z(value.z) {}  // NOLINT
  operator glm::vec3() const { return {x, y, z}; }                                  // NOLINT

  // "[x, y, z]"
  std::string ToString() const;

  bool operator==(const SerializableVector3&) const = default;
};

}  // namespace game::data
