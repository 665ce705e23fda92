#pragma once
// Registers the screen effects with the content registry, by the names templates use: "Vignette",
// "FogOfWarEffect" and "FogOfWarLightSource". Safe to call again.

namespace game::effects {

void RegisterEffectComponents();

}  // namespace game::effects
