#pragma once
// Base of a level object: when the level starts it may replace the scene's lighting and fog with its
// own, and set the directional light (the object tagged "DirectionalLight").
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace game::core {

class ScenePrefabBase : public engine::scene::Component {
 public:
  bool m_overrideRenderSettings = false;
  std::string m_skyBoxMaterial;
  engine::render::AmbientMode m_ambientMode = engine::render::AmbientMode::Trilight;
  glm::vec4 m_ambientSkyColor{0.55f, 0.62f, 0.78f, 1.0f};
  glm::vec4 m_ambientEquatorColor{0.45f, 0.45f, 0.50f, 1.0f};
  glm::vec4 m_ambientGroundColor{0.30f, 0.28f, 0.26f, 1.0f};
  float m_ambientIntensity = 1.0f;
  bool m_enableFog = false;
  glm::vec4 m_fogColor{1.0f, 1.0f, 1.0f, 1.0f};
  float m_directionalLightIntensity = 0.9f;
  glm::vec4 m_directionalLightColor{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("m_overrideRenderSettings", m_overrideRenderSettings);
    v("m_skyBoxMaterial", m_skyBoxMaterial);
    v("m_ambientMode", m_ambientMode);
    v("m_ambientSkyColor", m_ambientSkyColor);
    v("m_ambientEquatorColor", m_ambientEquatorColor);
    v("m_ambientGroundColor", m_ambientGroundColor);
    v("m_ambientIntensity", m_ambientIntensity);
    v("m_enableFog", m_enableFog);
    v("m_fogColor", m_fogColor);
    v("m_directionalLightIntensity", m_directionalLightIntensity);
    v("m_directionalLightColor", m_directionalLightColor);
  }

  void Start() override;

 protected:
  void ApplyRenderSettings();
};

}  // namespace game::core
