#pragma once
// A point of interest that the first-person camera turns towards while it lies ahead of the player
// and within range (a range of 0 means any distance).
#include "engine/scene/Component.h"

namespace game::flow {

class CameraTarget : public engine::scene::Component {
 public:
  float m_maxRange = 0.0f;  // metres; 0: unlimited

  template <class V>
  void Reflect(V& v) {
    v("m_maxRange", m_maxRange);
  }
};

}  // namespace game::flow
