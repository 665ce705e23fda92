#pragma once
// Converts 32-bit colours to bytes and back, 4 bytes per pixel in the order r, g, b, a, the layout
// textures and saved pictures use.
#include <cstdint>
#include <span>
#include <vector>

namespace game::core {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

class ColorSerialization {
 public:
  static std::vector<uint8_t> ToSerializable(std::span<const Color32> pixels);
  // bytes.size() / 4 pixels; a trailing partial pixel is ignored (and logged).
  static std::vector<Color32> ToColor32Array(std::span<const uint8_t> bytes);
};

}  // namespace game::core
