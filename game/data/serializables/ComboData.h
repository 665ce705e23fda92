#pragma once
// One hit-combo rule: this many kills within maxTime seconds grant slow motion and a feedback element.
#include <string>

namespace game::data {

struct ComboData {
  int killCount = 0;
  float maxTime = 0.0f;             // seconds within which the kills must happen
  float slowMotionDuration = 0.0f;  // seconds of slow motion granted
  std::string prefabToSpawn;        // template address of the feedback element

  template <class V>
  void Reflect(V& v) {
    v("killCount", killCount);
    v("maxTime", maxTime);
    v("slowMotionDuration", slowMotionDuration);
    v("prefabToSpawn", prefabToSpawn);
  }
};

}  // namespace game::data
