#pragma once
// Draws the object's MeshFilter mesh, one material per submesh (the last material repeats if there are
// fewer materials than submeshes). The outline is the highlight drawn around the silhouette.
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine::render {

class MeshRenderer : public scene::Component {
 public:
  std::vector<MaterialPtr> materials;
  bool outlineEnabled = false;
  glm::vec4 outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
  float outlineWidth = 0.03f;  // world units
  bool castShadows = true;

  // The material for `submesh`; null when there are none.
  const Material* MaterialFor(size_t submesh) const {
    if (materials.empty()) return nullptr;
    const MaterialPtr& m = materials[submesh < materials.size() ? submesh : materials.size() - 1];
    return m.get();
  }

  // { "type": "MeshRenderer", "materials": [ { "shader": "Lit", "colors": { "_Color": "#4FC3F7" } } ],
  //   "outlineEnabled": true, "outlineColor": "#FFFFFF", "outlineWidth": 0.04 }
  template <class V>
  void Reflect(V& v) {
    std::vector<Material> authored;
    v("materials", authored);
    if (!authored.empty()) {
      materials.clear();
      for (Material& m : authored) materials.push_back(std::make_shared<Material>(std::move(m)));
    }
    v("outlineEnabled", outlineEnabled);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("castShadows", castShadows);
  }
};

}  // namespace engine::render
