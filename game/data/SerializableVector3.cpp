/*
 * Formats a stored position as bracketed text, in x, y, z order.
 */
#include "game/data/SerializableVector3.h"

#include "engine/core/Format.h"

namespace game::data {

std::string SerializableVector3::ToString() const { return engine::core::Format("[{0}, {1}, {2}]", x, y, z); }

}  // namespace game::data
