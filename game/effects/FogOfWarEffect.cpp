/*
 * Draws fog over the picture, passing the shader the lights on or near the screen. Each render
 * gathers them into two fixed-size arrays, uploads these with the distance settings and blits. The
 * material is made on first use.
 */
#include "game/effects/FogOfWarEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/effects/FogOfWarLightSource.h"

namespace game::effects {

void FogOfWarEffect::GatherLights() {
  // Refilled with zeros before the camera check, so unused slots, or all of them without a camera,
  // never keep last frame's lights.
  m_lightPositions.assign(MAX_LIGHT_SOURCES, glm::vec4(0.0f));
  m_lightColors.assign(MAX_LIGHT_SOURCES, glm::vec4(0.0f));
  engine::render::Camera* camera = engine::render::Camera::Main(world());
  if (!camera) return;
  const float range = m_CullingViewportRange;
  int counted = 0;
  for (FogOfWarLightSource* light : world().FindObjectsOfType<FogOfWarLightSource>()) {
    const glm::vec3 v = camera->WorldToViewportPoint(light->transform().position());
    // The viewport spans 0 to 1; a range of 0.1 admits x and y strictly between -0.1 and 1.1, so
    // lights just outside still count.
    const bool onScreen = -range < v.x && v.x < 1.0f + range && -range < v.y && v.y < 1.0f + range;
    if (!onScreen) continue;
    // Tested after the screen check, so off-screen lights take no slot; the flag stops the warning
    // repeating every frame.
    if (counted == MAX_LIGHT_SOURCES) {
      if (!reportedTooMany_) {
        engine::core::Log::Warning("FogOfWarEffect: OnRenderImage: more than " + std::to_string(MAX_LIGHT_SOURCES) +
                                   " lights on screen; " + light->gameObject().name() +
                                   " and any after it are left out");
        reportedTooMany_ = true;
      }
      break;
    }
    // Viewport position in xyz, intensity in w.
    m_lightPositions[static_cast<size_t>(counted)] = glm::vec4(v, light->m_Intensity);
    m_lightColors[static_cast<size_t>(counted)] = light->m_Color * light->m_ColorScale;
    ++counted;
  }
}

void FogOfWarEffect::OnRenderImage(engine::render::PostPass& pass) {
  if (!m_material) m_material = CreateMaterial(m_shader, nullptr);
  GatherLights();
  if (!m_material) return;  // no shader: the picture goes on unchanged
  m_material->SetVectorArray("m_lightPositions", m_lightPositions);
  // Colours are optional: a shader that doesn't declare the array is drawn without them.
  if (engine::render::ShaderLibrary::Declares(*m_material, "m_lightColors")) {
    m_material->SetVectorArray("m_lightColors", m_lightColors);
  }
  m_material->SetFloat("_MaxDistance", m_MaxDistance);
  m_material->SetFloat("_Smoothness", m_Smoothness);
  pass.Blit(*m_material);
}

void FogOfWarEffect::OnDestroy() {
  BasePostEffect::OnDestroy();
  // The base call clears only the list; this drops the effect's own reference.
  m_material.reset();
}

}  // namespace game::effects
