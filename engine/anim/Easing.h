#pragma once
// The standard easing shapes used by tweens and authored in content by name ("OutBack"). Every
// function maps progress 0..1 to 0..1 at the ends; Back and Elastic overshoot in between.
#include <array>
#include <utility>

#include "engine/content/JsonReader.h"

namespace engine::anim {

enum class Ease {
  Unset,  // take the tween library's default
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  // Overshoot of the Back family (1.70158 is the classic "10 % past the end").
  static constexpr float kDefaultOvershoot = 1.70158f;
  // Period of the Elastic family, as a fraction of the duration; 0 picks 0.3 (0.45 for InOut).
  static constexpr float kDefaultPeriod = 0.0f;

  // `t` is clamped to 0..1. `overshootOrAmplitude` is the Back overshoot, or the Elastic amplitude
  // (values below 1 count as 1).
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                        float period = kDefaultPeriod);
  static const char* Name(Ease ease);
};

}  // namespace engine::anim

template <>
struct engine::content::EnumNames<engine::anim::Ease> {
  using E = engine::anim::Ease;
  static constexpr std::array names{
      std::pair{"Unset", E::Unset},         std::pair{"Linear", E::Linear},
      std::pair{"InSine", E::InSine},       std::pair{"OutSine", E::OutSine},
      std::pair{"InOutSine", E::InOutSine}, std::pair{"InQuad", E::InQuad},
      std::pair{"OutQuad", E::OutQuad},     std::pair{"InOutQuad", E::InOutQuad},
      std::pair{"InCubic", E::InCubic},     std::pair{"OutCubic", E::OutCubic},
      std::pair{"InOutCubic", E::InOutCubic}, std::pair{"InQuart", E::InQuart},
      std::pair{"OutQuart", E::OutQuart},   std::pair{"InOutQuart", E::InOutQuart},
      std::pair{"InQuint", E::InQuint},     std::pair{"OutQuint", E::OutQuint},
      std::pair{"InOutQuint", E::InOutQuint}, std::pair{"InExpo", E::InExpo},
      std::pair{"OutExpo", E::OutExpo},     std::pair{"InOutExpo", E::InOutExpo},
      std::pair{"InCirc", E::InCirc},       std::pair{"OutCirc", E::OutCirc},
      std::pair{"InOutCirc", E::InOutCirc}, std::pair{"InBack", E::InBack},
      std::pair{"OutBack", E::OutBack},     std::pair{"InOutBack", E::InOutBack},
      std::pair{"InElastic", E::InElastic}, std::pair{"OutElastic", E::OutElastic},
      std::pair{"InOutElastic", E::InOutElastic}, std::pair{"InBounce", E::InBounce},
      std::pair{"OutBounce", E::OutBounce}, std::pair{"InOutBounce", E::InOutBounce},
  };
};
