/*
 * Packs each colour into four consecutive bytes and unpacks them at the same offsets, so a round
 * trip gives equal pixels.
 */
#include "game/core/ColorSerialization.h"

#include <string>

#include "engine/core/Log.h"

namespace game::core {

std::vector<uint8_t> ColorSerialization::ToSerializable(std::span<const Color32> pixels) {
  std::vector<uint8_t> bytes;
  bytes.reserve(pixels.size() * 4);
  for (const Color32& p : pixels) {
    bytes.push_back(p.r);
    bytes.push_back(p.g);
    bytes.push_back(p.b);
    bytes.push_back(p.a);
  }
  return bytes;
}

std::vector<Color32> ColorSerialization::ToColor32Array(std::span<const uint8_t> bytes) {
  if (bytes.size() % 4 != 0) {
    engine::core::Log::Warning("ColorSerialization: ToColor32Array: " + std::to_string(bytes.size()) +
                               " bytes is not a whole number of pixels; the last " + std::to_string(bytes.size() % 4) +
                               " are ignored");
  }
  // The rounded-down division keeps the highest index, i * 4 + 3, inside the input: 10 bytes give
  // 2 pixels, read from bytes 0 to 7.
  std::vector<Color32> pixels(bytes.size() / 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
  }
  return pixels;
}

}  // namespace game::core
