// Checks a level overview written by `hewn preview`: the picture has the requested size, the path
// shows as a long run of its magenta, and the start and end markers show in their colours.
//
//   hewn_preview_check FILE WIDTH HEIGHT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include "PictureCheck.h"

namespace {

using window_check::Check;

bool IsPath(const unsigned char* p) { return p[0] > 200 && p[1] < 90 && p[2] > 200; }
bool IsStart(const unsigned char* p) { return p[0] < 70 && p[1] > 230 && p[2] < 110; }
bool IsEnd(const unsigned char* p) { return p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 60; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hewn_preview_check FILE WIDTH HEIGHT\n");
    return 2;
  }
  const int wantWidth = std::atoi(argv[2]), wantHeight = std::atoi(argv[3]);
  window_check::Picture picture;
  const bool loaded = picture.Load(argv[1]);
  Check(loaded, std::string("the picture ") + argv[1] + " exists and reads as PNG");
  if (!loaded) return 1;
  const int width = picture.width, height = picture.height;
  Check(width == wantWidth && height == wantHeight, "size " + std::to_string(width) + "x" + std::to_string(height) +
                                                        " is the requested " + std::to_string(wantWidth) + "x" +
                                                        std::to_string(wantHeight));
  long path = 0, start = 0, end = 0;
  int top = height, bottom = -1;  // rows (from the top) that the path covers
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = picture.At(x, height - 1 - y);
      if (IsPath(p)) {
        ++path;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      start += IsStart(p);
      end += IsEnd(p);
    }
  }
  Check(path > 200, std::to_string(path) + " path-coloured pixels");
  Check(bottom - top > height / 3,
        "the path runs across " + std::to_string(bottom - top) + " rows of " + std::to_string(height));
  Check(start > 20, std::to_string(start) + " pixels of the start marker");
  Check(end > 20, std::to_string(end) + " pixels of the end marker");
  return window_check::Failures() == 0 ? 0 : 1;
}
