#pragma once
// Darkness over the picture but around up to MAX_LIGHT_SOURCES lights (FogOfWarLightSource). Every
// rendered frame it clears both light arrays, then takes the light sources in the order the scene
// gives them: a light counts when its viewport position in the main camera lies strictly within
// m_CullingViewportRange of the screen on both axes, and the k-th one that counts fills entry k with
// (viewport x, viewport y, depth, m_Intensity) and its colour times its colour scale. Lights after
// the fourth are left out (logged the first time). Then "m_lightPositions", "m_lightColors" (when the
// shader has it), "_MaxDistance" and "_Smoothness" are set and the picture is drawn through the
// material, which the effect makes with CreateMaterial whenever none is assigned.
//
//   { "type": "FogOfWarEffect", "m_shader": "FogOfWar", "m_MaxDistance": 0.35, "m_Smoothness": 0.5,
//     "m_CullingViewportRange": 0.25 }
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/effects/BasePostEffect.h"

namespace game::effects {

class FogOfWarEffect : public BasePostEffect {
 public:
  static constexpr int MAX_LIGHT_SOURCES = 4;

  std::string m_shader = "FogOfWar";
  float m_MaxDistance = 1.0f;
  float m_Smoothness = 1.0f;
  // How far outside the screen, in viewport units, a light may lie and still count.
  float m_CullingViewportRange = 0.25f;
  engine::render::MaterialPtr m_material;
  std::vector<glm::vec4> m_lightPositions;
  std::vector<glm::vec4> m_lightColors;

  void OnRenderImage(engine::render::PostPass& pass) override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_shader", m_shader);
    v("m_MaxDistance", m_MaxDistance);
    v("m_Smoothness", m_Smoothness);
    v("m_CullingViewportRange", m_CullingViewportRange);
    v("order", order);
  }

 private:
  void GatherLights();
  bool reportedTooMany_ = false;
};

}  // namespace game::effects
