#pragma once
// Where the "no internet" label rises from and to (local Y of the label, UI units) and how long each
// half of its animation takes (seconds).
#include "engine/content/JsonReader.h"

namespace game::ui::screens {

struct NoInternetLabelConfig {
  float SpawnPositionInY = -40.0f;
  float MaxPositionInY = 40.0f;
  float MinPositionInY = 80.0f;
  float DurationFromSpawnToMaxYPosition = 0.4f;
  float DurationFromMaxToMinYPosition = 1.2f;

  template <class V>
  void Reflect(V& v) {
    v("SpawnPositionInY", SpawnPositionInY);
    v("MaxPositionInY", MaxPositionInY);
    v("MinPositionInY", MinPositionInY);
    v("DurationFromSpawnToMaxYPosition", DurationFromSpawnToMaxYPosition);
    v("DurationFromMaxToMinYPosition", DurationFromMaxToMinYPosition);
  }
};

}  // namespace game::ui::screens
