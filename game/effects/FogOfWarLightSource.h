#pragma once
// Marks a light that FogOfWarEffect lets the picture show around: its intensity and its colour
// (times m_ColorScale).
//
//   { "type": "FogOfWarLightSource", "m_Intensity": 1.5, "m_ColorScale": 1, "m_Color": [1, 0.9, 0.7, 1] }
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace game::effects {

class FogOfWarLightSource : public engine::scene::Component {
 public:
  float m_Intensity = 1.0f;
  float m_ColorScale = 1.0f;
  glm::vec4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("m_Intensity", m_Intensity);
    v("m_ColorScale", m_ColorScale);
    v("m_Color", m_Color);
  }
};

}  // namespace game::effects
