#pragma once
// What the run's summary says of the lobby and the HUD, for scenario tests and picture checks: which
// of the two is open, what their labels and counters show, the coin flyers sent, and the screen
// rectangles ([x, y, width, height] in pixels from the bottom-left) of their parts and of the safe
// area, with the visible parts that reach outside it.
#include <nlohmann/json.hpp>

namespace game::ui::screens {

class HudSummary {
 public:
  static nlohmann::ordered_json Describe();
};

}  // namespace game::ui::screens
