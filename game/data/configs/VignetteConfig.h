#pragma once
// One screen vignette (damage, death or flash).
#include <glm/vec4.hpp>

namespace game::data {

struct VignetteConfig {
  glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
  float duration = 0.8f;  // seconds
  float amount = 1.0f;
  bool stayAfterPlaying = true;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("duration", duration);
    v("amount", amount);
    v("stayAfterPlaying", stayAfterPlaying);
  }
};

}  // namespace game::data
