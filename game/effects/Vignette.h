#pragma once
// The screen's coloured edge, on the player's camera: the damage, flash and death looks
// (VignetteConfig each, given by Init). It is off, and costs nothing, until a look is played.
// Playing one takes the look's colour, switches the vignette on and runs the look's sequence on game
// time (slow motion slows it too), one step per frame from t = 0:
//   - first half of the duration: strength = amount × t / half;
//   - second half: strength = amount × (1 − (t − half) / half), unless the look stays after playing,
//     in which case it keeps the strength it had;
//   - at the end a look that does not stay sets the strength to 0 and switches the vignette off; one
//     that stays leaves it on at its strength.
// Each play runs its own sequence: a look played while another runs starts a second one, and every
// frame both write the strength (the later one last). While on, each rendered frame draws the
// picture through its material (made from _shader on first use) with "_Aspect" (the camera's width
// over height, 1, 0, 0), "_Falloff" (the strength) and "_Color" (the look's colour), pass 0.
//
//   { "type": "Vignette", "_shader": "Vignette" }
#include <glm/vec4.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/PostEffect.h"
#include "engine/task/Task.h"
#include "game/data/configs/VignetteConfig.h"
#include "game/player/PlayerSeams.h"

namespace game::effects {

enum class VignetteEffectType { Damage = 0, Flash = 1, Death = 2 };

class Vignette : public engine::render::ImageEffect, public player::IVignette {
 public:
  // Switches itself off until a look is played.
  void Awake() override;

  void Init(const data::VignetteConfig& damageConfig, const data::VignetteConfig& flashConfig,
            const data::VignetteConfig& deathConfig) override;
  // Plays the look of `type`; a type outside the three is logged and nothing changes.
  void PlayEffect(VignetteEffectType type);
  void Damage() override { PlayEffect(VignetteEffectType::Damage); }

  void OnRenderImage(engine::render::PostPass& pass) override;

  float falloff() const { return _falloff; }
  const glm::vec4& color() const { return _color; }
  // Null until the first rendered frame.
  const engine::render::MaterialPtr& material() const { return _material; }

  template <class V>
  void Reflect(V& v) {
    v("_shader", _shader);
    v("order", order);
  }

 private:
  const data::VignetteConfig* ConfigFor(VignetteEffectType type) const;
  engine::task::Task<void> Sequence(data::VignetteConfig config);

  float _falloff = 0.5f;
  std::string _shader = "Vignette";
  engine::render::MaterialPtr _material;
  glm::vec4 _color{0.0f};
  data::VignetteConfig _damageConfig;
  data::VignetteConfig _flashConfig;
  data::VignetteConfig _deathConfig;
};

}  // namespace game::effects
