/*
 * Copies the authored look into the current render settings once, at Start, and then into the
 * tagged light.
 */
#include "game/core/ScenePrefabBase.h"

#include "engine/render/Light.h"
#include "engine/scene/World.h"

namespace game::core {

void ScenePrefabBase::Start() { ApplyRenderSettings(); }

void ScenePrefabBase::ApplyRenderSettings() {
  // Without the override, the settings that were current stay in force, the light's included.
  if (!m_overrideRenderSettings) return;
  engine::render::RenderSettings& settings = engine::render::RenderSettings::Current();
  settings.skyboxMaterial = m_skyBoxMaterial;
  settings.ambientMode = m_ambientMode;
  settings.ambientSkyColor = m_ambientSkyColor;
  settings.ambientEquatorColor = m_ambientEquatorColor;
  settings.ambientGroundColor = m_ambientGroundColor;
  settings.ambientIntensity = m_ambientIntensity;
  settings.fog = m_enableFog;
  settings.fogColor = m_fogColor;
  // A missing tagged object or Light component just skips this part; sky, ambient and fog are
  // already set.
  if (engine::scene::GameObject* lightObject = world().FindWithTag("DirectionalLight")) {
    if (auto* light = lightObject->GetComponent<engine::render::Light>()) {
      light->intensity = m_directionalLightIntensity;
      light->color = m_directionalLightColor;
    }
  }
}

}  // namespace game::core
