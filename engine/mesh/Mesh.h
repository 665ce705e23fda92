#pragma once
// Triangle mesh data shared by the renderer, the slicer and the physics hulls. Vertex attributes are
// parallel arrays; `normals`, `uvs` and `colors` are either empty or as long as `positions`. Each
// submesh is a triangle list drawn with its own material.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/mesh/Bounds.h"

namespace engine::mesh {

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<uint32_t>> submeshes;  // indices into the vertex arrays, 3 per triangle

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const;
  Bounds bounds() const;
  // False with the reason for meshes that cannot be drawn or cut: attribute arrays of the wrong length,
  // index lists not made of whole triangles, indices out of range, positions that are not finite.
  bool Validate(std::string& error) const;
  // Bumped by whoever edits the arrays, so GPU copies know when to upload again.
  uint64_t version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine::mesh
