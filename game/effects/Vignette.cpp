/*
 * Drives one full-screen edge effect from three stored looks. PlayEffect picks a look, takes its
 * colour, enables the component and starts a coroutine that rewrites the strength once per frame;
 * OnRenderImage hands the latest strength and colour to the material. Init has to come before the
 * first play, or the looks are still default-constructed.
 */
#include "game/effects/Vignette.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game::effects {

using engine::core::Log;

void Vignette::Awake() { SetEnabled(false); }

void Vignette::Init(const data::VignetteConfig& damageConfig, const data::VignetteConfig& flashConfig,
                    const data::VignetteConfig& deathConfig) {
  _damageConfig = damageConfig;
  _flashConfig = flashConfig;
  _deathConfig = deathConfig;
}

// Points into this object's own members; null is reached only by a value cast from outside the
// enum.
const data::VignetteConfig* Vignette::ConfigFor(VignetteEffectType type) const {
  switch (type) {
    case VignetteEffectType::Damage:
      return &_damageConfig;
    case VignetteEffectType::Flash:
      return &_flashConfig;
    case VignetteEffectType::Death:
      return &_deathConfig;
  }
  return nullptr;
}

void Vignette::PlayEffect(VignetteEffectType type) {
  const data::VignetteConfig* config = ConfigFor(type);
  if (!config) {
    Log::Error("Vignette: PlayEffect: type " + std::to_string(static_cast<int>(type)) + " is out of range");
    return;
  }
  _color = config->color;
  SetEnabled(true);
  // Enabling is not enough when the object itself is inactive, so this is checked after SetEnabled
  // and before the coroutine starts.
  if (!isActiveAndEnabled()) {
    Log::Warning("Vignette: PlayEffect: " + gameObject().name() + " is inactive; the look does not play");
    return;
  }
  StartCoroutine(Sequence(*config));
}

engine::task::Task<void> Vignette::Sequence(data::VignetteConfig config) {
  const float half = config.duration * 0.5f;
  float t = 0.0f;
  while (t < config.duration) {
    if (t < half) {
      _falloff = config.amount * std::clamp(t / half, 0.0f, 1.0f);
    } else if (!config.stayAfterPlaying) {
      _falloff = config.amount * (1.0f - std::clamp((t - half) / half, 0.0f, 1.0f));
    }
    t += engine::time::Time::deltaTime();
    co_await engine::task::NextFrame();
  }
  if (!config.stayAfterPlaying) {
    _falloff = 0.0f;
    SetEnabled(false);  // ends this sequence and any other still running
  }
}

void Vignette::OnRenderImage(engine::render::PostPass& pass) {
  if (!_material) {
    _material = std::make_shared<engine::render::Material>();
    _material->name = "Vignette";
    _material->shader = _shader;
  }
  _material->SetVector("_Aspect", {pass.camera().aspect(), 1.0f, 0.0f, 0.0f});
  _material->SetFloat("_Falloff", _falloff);
  _material->SetColor("_Color", _color);
  pass.Blit(*_material, 0);
}

}  // namespace game::effects
