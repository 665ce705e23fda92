#pragma once
// Settings every new tween starts with; the game sets them once at start-up through
// TweenRunner::Init. JSON-readable so they can live in the game configuration.
#include "engine/anim/Easing.h"
#include "engine/anim/tween/Tween.h"
#include "engine/content/JsonReader.h"

namespace engine::anim::tween {

struct TweenDefaults {
  Ease defaultEase = Ease::OutQuad;   // ease of tweeners that do not set one (sequences stay Linear)
  LoopType defaultLoopType = LoopType::Restart;
  bool defaultAutoKill = true;        // kill tweens when they complete
  bool defaultUnscaledTime = false;   // false: tweens follow scaled game time
  int capacityWarning = 1000;         // live tweens above which the runner warns once (a leak)

  template <class V>
  void Reflect(V& v) {
    v("defaultEase", defaultEase);
    v("defaultLoopType", defaultLoopType);
    v("defaultAutoKill", defaultAutoKill);
    v("defaultUnscaledTime", defaultUnscaledTime);
    v("capacityWarning", capacityWarning);
  }

  // The defaults new tweens read.
  static TweenDefaults& Current();
};

}  // namespace engine::anim::tween

template <>
struct engine::content::EnumNames<engine::anim::tween::LoopType> {
  static constexpr std::array names{
      std::pair{"Restart", engine::anim::tween::LoopType::Restart},
      std::pair{"Yoyo", engine::anim::tween::LoopType::Yoyo},
  };
};
