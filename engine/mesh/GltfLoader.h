#pragma once
// Loads glTF 2.0 files (.gltf with embedded or side buffers, or .glb) into one Mesh: every triangle
// primitive of the default scene becomes a submesh, placed by its node's transform. glTF is
// right-handed (-x right); x is mirrored on the way in so models face +z in the left-handed world,
// and the winding is turned to match. Images are not loaded; base colours are kept per submesh.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

struct GltfModel {
  MeshPtr mesh;
  std::vector<glm::vec4> baseColors;        // per submesh; white where the file gives no material
  std::vector<std::string> materialNames;   // per submesh; empty where the file gives none
};

class GltfLoader {
 public:
  // False with the reason (file, and what was wrong) in `error`; `model` is left empty then.
  static bool Load(const std::string& path, GltfModel& model, std::string& error);
  // A .gltf document held in memory; `baseDir` is where its side files would be.
  static bool LoadFromText(const std::string& text, const std::string& baseDir, GltfModel& model, std::string& error);
  // Just the mesh; null with `error` on failure.
  static MeshPtr LoadMesh(const std::string& path, std::string& error);
};

}  // namespace engine::mesh
