/*
 * Creates materials on behalf of post effects and outlines a render target. Each created material
 * is also kept in a shared list, so clearing that list releases them together.
 */
#include "game/effects/BasePostEffect.h"

#include "engine/core/Log.h"
#include "engine/render/PostStep.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"

namespace game::effects {

using engine::render::Material;
using engine::render::MaterialPtr;

MaterialPtr BasePostEffect::CreateMaterial(const std::string& s, const Material* /*m2Create*/) {
  if (!engine::render::ShaderLibrary::Find(s)) {
    engine::core::Log::Error("BasePostEffect: CreateMaterial: " + gameObject().name() + ": no shader named '" + s +
                             "'");
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = s + " (" + gameObject().name() + ")";
  material->shader = s;
  m_createdMaterials.push_back(material);
  return material;
}

// Only the list's references go: a material that a caller still holds stays alive until that
// pointer is reset too.
void BasePostEffect::RemoveCreatedMaterials() { m_createdMaterials.clear(); }

void BasePostEffect::DrawBorder(engine::render::PostPass& dest, const Material& material) {
  const int w = dest.width(), h = dest.height();
  // Offsets are the last pixel column and row: a 4 by 3 target has its right edge at x = 3 and its
  // top at y = 2. Corner pixels lie in two edges, so each pass covers them twice.
  const engine::render::PixelRect edges[] = {
      {0, 0, 1, h},      // left
      {w - 1, 0, 1, h},  // right
      {0, h - 1, w, 1},  // top
      {0, 0, w, 1},      // bottom
  };
  const int passes = engine::render::PostStep::PassCount(material);
  for (int pass = 0; pass < passes; ++pass) {
    for (const engine::render::PixelRect& edge : edges) dest.DrawRect(material, pass, edge);
  }
}

}  // namespace game::effects
