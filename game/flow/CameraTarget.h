#pragma once
// A point of interest that the first-person camera turns towards while it lies ahead of the player
// and within range (a range of 0 means any distance).
#include <vector>

#include "engine/scene/Component.h"

namespace game::flow {

class CameraTarget : public engine::scene::Component {
 public:
  float m_maxRange = 0.0f;  // metres; 0: unlimited

  // The targets enabled and active in the hierarchy, of every world, in the order they became so: the
  // camera looks for its target every frame, and a crowded level is not searched for it each time.
  static const std::vector<CameraTarget*>& Enabled();

  ~CameraTarget() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("m_maxRange", m_maxRange);
  }
};

}  // namespace game::flow
