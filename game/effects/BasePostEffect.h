#pragma once
// The base of the game's post effects that make their own materials: what CreateMaterial makes is
// remembered and let go of together, at the latest when the effect is destroyed. A material made
// here lives with the effect, never in content.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PostEffect.h"

namespace game::effects {

class BasePostEffect : public engine::render::ImageEffect {
 public:
  // A new material drawn with shader `s`, remembered until RemoveCreatedMaterials. An unknown shader
  // gives null, logged. `m2Create` is not used.
  engine::render::MaterialPtr CreateMaterial(const std::string& s, const engine::render::Material* m2Create);
  // Lets go of every material CreateMaterial made.
  void RemoveCreatedMaterials();
  // Draws, with every pass of `material`, four one-pixel-wide quads along the edges of `dest`.
  static void DrawBorder(engine::render::PostPass& dest, const engine::render::Material& material);

  const std::vector<engine::render::MaterialPtr>& createdMaterials() const { return m_createdMaterials; }

  void OnDestroy() override { RemoveCreatedMaterials(); }

 protected:
  std::vector<engine::render::MaterialPtr> m_createdMaterials;
};

}  // namespace game::effects
