#pragma once
// Small enumerations shared by the physics components and queries, readable by name from content.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/content/JsonReader.h"

namespace engine::physics {

// How AddForce / AddTorque interpret their argument.
enum class ForceMode {
  Force,           // continuous force (N) over the next step; scaled by 1 / mass
  Acceleration,    // continuous acceleration (m/s^2) over the next step; mass ignored
  Impulse,         // instant impulse (N s); scaled by 1 / mass
  VelocityChange,  // instant change of velocity (m/s); mass ignored
};

enum class CollisionDetectionMode {
  Discrete,    // contacts found at the step's end poses; fast bodies may pass thin colliders
  Continuous,  // swept test for fast bodies, so they stop at thin colliders
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // PhysicsWorld::queriesHitTriggers decides (true by default)
  Ignore,
  Collide,
};

// Freezes a body's motion along or about world axes; combine with |.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// Every layer bit: the default mask of the queries.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace engine::physics

namespace engine::content {
template <>
struct EnumNames<physics::ForceMode> {
  static constexpr std::array names{std::pair{"Force", physics::ForceMode::Force},
                                    std::pair{"Acceleration", physics::ForceMode::Acceleration},
                                    std::pair{"Impulse", physics::ForceMode::Impulse},
                                    std::pair{"VelocityChange", physics::ForceMode::VelocityChange}};
};
template <>
struct EnumNames<physics::CollisionDetectionMode> {
  static constexpr std::array names{std::pair{"Discrete", physics::CollisionDetectionMode::Discrete},
                                    std::pair{"Continuous", physics::CollisionDetectionMode::Continuous}};
};
template <>
struct EnumNames<physics::QueryTriggerInteraction> {
  static constexpr std::array names{std::pair{"UseGlobal", physics::QueryTriggerInteraction::UseGlobal},
                                    std::pair{"Ignore", physics::QueryTriggerInteraction::Ignore},
                                    std::pair{"Collide", physics::QueryTriggerInteraction::Collide}};
};
template <>
struct EnumNames<physics::RigidbodyConstraints> {
  static constexpr std::array names{std::pair{"None", physics::RigidbodyConstraints::None},
                                    std::pair{"FreezePosition", physics::RigidbodyConstraints::FreezePosition},
                                    std::pair{"FreezeRotation", physics::RigidbodyConstraints::FreezeRotation},
                                    std::pair{"FreezeAll", physics::RigidbodyConstraints::FreezeAll}};
};
}  // namespace engine::content
