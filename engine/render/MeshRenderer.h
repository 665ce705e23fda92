#pragma once
// Draws the object's MeshFilter mesh, one material per submesh (the last material repeats if there are
// fewer materials than submeshes). The outline is the highlight drawn around the silhouette.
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
};

}  // namespace engine::render
