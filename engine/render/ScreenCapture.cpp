#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::render {

bool ScreenCapture::WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width, int height) {
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
    core::Log::Error("ScreenCapture: WritePng: " + path + ": " + std::to_string(rgbaBottomUp.size()) +
                     " bytes do not make a " + std::to_string(width) + "x" + std::to_string(height) + " RGBA image");
    return false;
  }
  size_t stride = static_cast<size_t>(width) * 4u;
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    std::copy_n(rgbaBottomUp.data() + (static_cast<size_t>(height) - 1 - y) * stride, stride, topDown.data() + y * stride);
  }
  // The framebuffer's alpha is what blending left behind, not a picture's transparency: a see-through
  // panel would come out see-through in the file. What the screen shows is opaque.
  for (size_t alpha = 3; alpha < topDown.size(); alpha += 4) topDown[alpha] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride))) {
    core::Log::Error("ScreenCapture: WritePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine::render
