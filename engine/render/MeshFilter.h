#pragma once
// Holds the mesh that the object's MeshRenderer draws (and that the slicer cuts). Templates describe a
// procedural mesh ("primitive": "Box", ...) or name a glTF file ("model": "models/Sword.gltf", relative
// to the content folder); the mesh is built when the component wakes, unless code set one already.
#include <string>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/ProceduralShape.h"
#include "engine/scene/Component.h"

namespace engine::render {

class MeshFilter : public scene::Component {
 public:
  mesh::MeshPtr mesh;
  mesh::ProceduralShape shape;
  std::string model;

  void Awake() override;
  // Builds `mesh` from `model` or `shape`; keeps the current mesh when neither gives one.
  void Rebuild();

  template <class V>
  void Reflect(V& v) {
    shape.Reflect(v);
    v("model", model);
  }
};

}  // namespace engine::render
