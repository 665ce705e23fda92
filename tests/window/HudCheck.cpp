// Checks a picture of the lobby or the in-game HUD that `hewn --screenshot` wrote against the summary
// of the same run: the window that should be open is, light text sits on its dark ground inside the
// level label's rectangle, the coin counter's gold shows where its coin is laid out (and, in the lobby,
// the start button's orange fills its rectangle), every part lies inside the safe area, and the notch
// band above it shows only the sky of the level (each row one colour), so nothing of the UI is drawn
// there.
//
//   hewn_hud_check PICTURE.png SUMMARY.json WIDTH HEIGHT lobby|hud
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#define STB_IMAGE_IMPLEMENTATION
#include "PictureCheck.h"

using namespace window_check;

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s PICTURE.png SUMMARY.json WIDTH HEIGHT lobby|hud\n", argv[0]);
    return 2;
  }
  Picture picture;
  nlohmann::json summary;
  if (!LoadRun("hud check", argv[1], argv[2], "hud", picture, summary)) return 1;
  const nlohmann::json& hud = summary["hud"];
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  const bool lobby = std::string(argv[5]) == "lobby";
  CheckRunBasics(picture, summary, hud, width, height);
  Check(hud[lobby ? "lobbyOpen" : "hudOpen"] == true, std::string("the ") + argv[5] + " is open");
  Check(hud[lobby ? "hudOpen" : "lobbyOpen"] == false, "and only it");
  const nlohmann::json& rects = hud["rects"];
  for (const char* part : {"LevelLabel", "Coins", "CoinIcon"}) {
    if (!rects.contains(part)) {
      Check(false, std::string("the summary lays out ") + part);
      return 1;
    }
  }

  // The level label: light glyphs on the dark ground behind it, both in good measure.
  Box label = ToBox(rects["LevelLabel"]);
  int light = Count(picture, label, [](const unsigned char* p) { return Luma(p) > 215; });
  int dark = Count(picture, label, [](const unsigned char* p) { return Luma(p) < 110; });
  Check(light > label.area() / 50, "the level label has light text pixels (" + std::to_string(light) + " of " +
                                       std::to_string(label.area()) + ")");
  Check(dark > label.area() / 4, "the level label sits on a dark ground (" + std::to_string(dark) + ")");

  // The coin counter: its coin's gold where it is laid out.
  Box coin = ToBox(rects["CoinIcon"], 0.15f);
  int gold = Count(picture, coin,
                   [](const unsigned char* p) { return p[0] > 170 && p[1] > 100 && p[2] < 110 && p[0] > p[2] + 90; });
  Check(coin.area() > 0 && gold > coin.area() * 4 / 10,
        "the coin counter shows its gold (" + std::to_string(gold) + " of " + std::to_string(coin.area()) + ")");
  if (lobby && rects.contains("StartButton")) {
    Box start = ToBox(rects["StartButton"], 0.12f);
    int orange = Count(picture, start,
                       [](const unsigned char* p) { return p[0] > 220 && p[1] > 100 && p[1] < 170 && p[2] < 80; });
    Check(orange > start.area() / 2, "the start button's orange fills it (" + std::to_string(orange) + " of " +
                                         std::to_string(start.area()) + ")");
  }

  // The safe area: every part inside it, and above it (the notch) only the level's sky, row by row.
  Box safe = ToBox(hud["safeArea"]);
  Check(hud["outsideSafeArea"].empty(),
        "no visible part reaches out of the safe area " + hud["outsideSafeArea"].dump());
  for (const auto& [name, rect] : rects.items()) Check(Inside(ToBox(rect), safe), name + " lies inside the safe area");
  if (safe.y1 < height) {
    int broken = 0;
    for (int y = safe.y1; y < height; ++y) {
      const unsigned char* first = picture.At(0, y);
      for (int x = 1; x < width; ++x) {
        const unsigned char* p = picture.At(x, y);
        if (std::abs(p[0] - first[0]) > 6 || std::abs(p[1] - first[1]) > 6 || std::abs(p[2] - first[2]) > 6) ++broken;
      }
    }
    Check(broken == 0,
          "the notch band above the safe area shows only sky (" + std::to_string(broken) + " other pixels)");
    // And the UI reaches up near its edge: the top row of parts starts close below the band.
    int topOfParts = 0;
    for (const auto& [name, rect] : rects.items()) topOfParts = std::max(topOfParts, ToBox(rect).y1);
    Check(safe.y1 - topOfParts < height / 12, "the top parts sit just below the notch band");
  }
  return window_check::Failures() == 0 ? 0 : 1;
}
