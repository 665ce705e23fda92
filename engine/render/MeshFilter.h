#pragma once
// Holds the mesh that the object's MeshRenderer draws (and that the slicer cuts).
#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"

namespace engine::render {

class MeshFilter : public scene::Component {
 public:
  mesh::MeshPtr mesh;
};

}  // namespace engine::render
