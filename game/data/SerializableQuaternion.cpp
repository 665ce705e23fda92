/*
 * Formats a stored rotation as bracketed text, with w last.
 */
#include "game/data/SerializableQuaternion.h"

#include "engine/core/Format.h"

namespace game::data {

std::string SerializableQuaternion::ToString() const {
  return engine::core::Format("[{0}, {1}, {2}, {3}]", x, y, z, w);
}

}  // namespace game::data
