#pragma once
// What the window checks share: a PNG read as RGB with pixel access from the bottom-left (as cameras
// and the UI lay out), and a printed list of checks whose failures set the exit status.
// One source file of each check program defines STB_IMAGE_IMPLEMENTATION before including this.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <stb_image.h>

namespace window_check {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  // False (and nothing read) when the file is missing or not an image.
  bool Load(const std::string& file) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!pixels) return false;
    rgb.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(pixels);
    return true;
  }
  // (x, y) in screen pixels from the bottom-left, clamped to the picture.
  const unsigned char* At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(height - 1 - y, 0, height - 1);
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

inline int& Failures() {
  static int failures = 0;
  return failures;
}

inline void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++Failures();
}

}  // namespace window_check
