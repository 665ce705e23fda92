#pragma once
// Writes RGBA8 pixels to PNG. Rows are given bottom row first, as GL reads them back; the file is
// written top row first, every pixel opaque (the screen shows no transparency, whatever alpha the
// framebuffer holds).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

class ScreenCapture {
 public:
  // False (and logged) when the size does not match the pixels or the file cannot be written.
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width, int height);
};

}  // namespace engine::render
