#pragma once
// What the window checks share: a PNG read as RGB with pixel access from the bottom-left (as cameras
// and the UI lay out), boxes laid out by the run's summary, and a printed list of checks whose
// failures set the exit status.
// One source file of each check program defines STB_IMAGE_IMPLEMENTATION before including this.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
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

// A rectangle of pixels, [x0, x1) x [y0, y1) from the bottom-left.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int area() const { return std::max(x1 - x0, 0) * std::max(y1 - y0, 0); }
};

// A summary rectangle [x, y, width, height], shrunk on each side by that fraction of its size.
inline Box ToBox(const nlohmann::json& r, float shrink = 0.0f) {
  float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
  return {static_cast<int>(x + w * shrink + 0.5f), static_cast<int>(y + h * shrink + 0.5f),
          static_cast<int>(x + w * (1.0f - shrink) + 0.5f), static_cast<int>(y + h * (1.0f - shrink) + 0.5f)};
}

// Within a pixel of `area`.
inline bool Inside(const Box& part, const Box& area) {
  return part.x0 >= area.x0 - 1 && part.y0 >= area.y0 - 1 && part.x1 <= area.x1 + 1 && part.y1 <= area.y1 + 1;
}

inline bool Near(const unsigned char* p, const int c[3], int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(p[i]) - c[i]) > tolerance) return false;
  }
  return true;
}

inline int Luma(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

// How many pixels of `box` pass `test`.
template <class F>
int Count(const Picture& picture, const Box& box, F&& test) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) n += test(picture.At(x, y)) ? 1 : 0;
  }
  return n;
}

// Reads the run's picture and its summary, which must have `section`; says why not on stderr.
inline bool LoadRun(const char* tool, const std::string& png, const std::string& summaryFile, const char* section,
                    Picture& picture, nlohmann::json& summary) {
  if (!picture.Load(png)) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, png.c_str());
    return false;
  }
  std::ifstream in(summaryFile);
  summary = nlohmann::json::parse(in, nullptr, false);
  if (!summary.is_object() || !summary.contains(section)) {
    std::fprintf(stderr, "%s: %s has no %s section\n", tool, summaryFile.c_str(), section);
    return false;
  }
  return true;
}

// What every screen check starts with: the picture has the window's size, the canvas laid out for
// that size (`section`'s "screen"), and the run logged no errors.
inline void CheckRunBasics(const Picture& picture, const nlohmann::json& summary, const nlohmann::json& section,
                           int width, int height) {
  Check(picture.width == width && picture.height == height,
        "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " (got " +
            std::to_string(picture.width) + "x" + std::to_string(picture.height) + ")");
  Check(section["screen"][0].get<int>() == width && section["screen"][1].get<int>() == height,
        "the canvas laid out for the window's size");
  Check(summary["errors"].empty(), "the run logged no errors " + summary["errors"].dump());
}

}  // namespace window_check
