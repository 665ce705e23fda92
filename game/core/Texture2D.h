#pragma once
// A picture in memory: RGBA, 8 bits per channel, rows bottom first (as GL reads them back). The
// renderer has no CPU texture type of its own; pictures the game makes or saves pass through this.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/core/ColorSerialization.h"

namespace game::core {

struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  std::vector<Color32> GetPixels32() const { return ColorSerialization::ToColor32Array(rgba); }
};

// A render target as the helpers read it: its size and a callback that binds it, reads its pixels
// (width * height * 4 RGBA bytes, bottom row first) and binds the previous target again.
struct RenderTextureSource {
  int width = 0;
  int height = 0;
  std::function<bool(std::vector<uint8_t>& rgba)> readPixels;
};

}  // namespace game::core
