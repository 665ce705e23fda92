// Checks the picture that `hewn --demo ui --screenshot` wrote against the rectangles the same run put
// in its summary: the button shows its colour inside its laid-out rectangle, the clicks label has
// dark text on a light ground, and the notch bands outside the safe area show only the clear colour
// while the UI reaches right up to them.
//
//   hewn_ui_demo_check PICTURE.png SUMMARY.json WIDTH HEIGHT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#define STB_IMAGE_IMPLEMENTATION
#include "PictureCheck.h"

using namespace window_check;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PICTURE.png SUMMARY.json WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  Picture picture;
  nlohmann::json summary;
  if (!LoadRun("ui demo check", argv[1], argv[2], "demo", picture, summary)) return 1;
  const nlohmann::json& demo = summary["demo"];
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  CheckRunBasics(picture, summary, demo, width, height);

  int buttonColour[3], clear[3];
  for (int i = 0; i < 3; ++i) {
    buttonColour[i] = demo["buttonColor"][i].get<int>();
    clear[i] = demo["clearColor"][i].get<int>();
  }
  const auto& rects = demo["rects"];

  // The button: its colour fills its rectangle, apart from the label and the rounded corners.
  Box button = ToBox(rects["ClickButton"], 0.05f);
  int coloured = Count(picture, button, [&](const unsigned char* p) { return Near(p, buttonColour, 24); });
  Check(button.area() > 0 && coloured > button.area() * 6 / 10,
        "the button's colour fills its rectangle (" + std::to_string(coloured) + " of " +
            std::to_string(button.area()) + ")");
  // Just outside it, on the panel, the colour is gone.
  Box beside = ToBox(rects["ClickButton"]);
  beside = {beside.x0 - 20, beside.y0, beside.x0 - 4, beside.y1};
  Check(Count(picture, beside, [&](const unsigned char* p) { return Near(p, buttonColour, 24); }) == 0,
        "the button's colour stops at its left edge");

  // The clicks label: dark glyphs on the light panel, both in good measure.
  Box label = ToBox(rects["ClicksLabel"]);
  int dark = Count(picture, label, [](const unsigned char* p) { return Luma(p) < 90; });
  int light = Count(picture, label, [](const unsigned char* p) { return Luma(p) > 200; });
  Check(dark > label.area() / 100, "the clicks label has dark text pixels (" + std::to_string(dark) + ")");
  Check(light > label.area() / 2, "the clicks label sits on a light ground (" + std::to_string(light) + ")");

  // The safe area: outside it only the clear colour, inside it (at its very edge) the UI.
  Box safe = ToBox(rects["SafeArea"]);
  Box bands[] = {{0, 0, width, safe.y0}, {0, safe.y1, width, height}};
  for (const Box& band : bands) {
    if (band.area() == 0) continue;
    int other = band.area() - Count(picture, band, [&](const unsigned char* p) { return Near(p, clear, 3); });
    Check(other == 0, "the band y " + std::to_string(band.y0) + ".." + std::to_string(band.y1) +
                          " shows only the clear colour (" + std::to_string(other) + " other pixels)");
  }
  Box edges[] = {{0, safe.y0, width, safe.y0 + 2}, {0, safe.y1 - 2, width, safe.y1}};
  for (const Box& edge : edges) {
    int cleared = Count(picture, edge, [&](const unsigned char* p) { return Near(p, clear, 3); });
    Check(cleared == 0, "the UI covers the safe area's edge at y " + std::to_string(edge.y0) + " (" +
                            std::to_string(cleared) + " cleared pixels)");
  }
  return window_check::Failures() == 0 ? 0 : 1;
}
