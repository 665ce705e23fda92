/*
 * Computes a mesh's triangle count and bounding box afresh on each call, and checks its arrays for
 * consistency, stopping at the first fault.
 */
#include "engine/mesh/Mesh.h"

#include <cmath>

namespace engine::mesh {

size_t Mesh::triangleCount() const {
  size_t count = 0;
  // Division is per submesh, so leftovers never combine: lengths 7 and 5 give 2 + 1 = 3, not 4.
  for (const auto& indices : submeshes) count += indices.size() / 3;
  return count;
}

Bounds Mesh::bounds() const {
  if (positions.empty()) return {};
  // Starting from a real vertex, which the empty check guarantees, keeps the origin out of the box
  // unless the mesh reaches it.
  glm::vec3 lo = positions[0], hi = positions[0];
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

bool Mesh::Validate(std::string& error) const {
  size_t n = positions.size();
  if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
      (!colors.empty() && colors.size() != n)) {
    error = "mesh '" + name + "': vertex attribute arrays differ in length";
    return false;
  }
  for (const glm::vec3& p : positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      error = "mesh '" + name + "': a position is not a finite number";
      return false;
    }
  }
  for (size_t s = 0; s < submeshes.size(); ++s) {
    if (submeshes[s].size() % 3 != 0) {
      error = "mesh '" + name + "': submesh " + std::to_string(s) + " is not made of whole triangles";
      return false;
    }
    for (uint32_t index : submeshes[s]) {
      // With 3 vertices, index 2 passes and 3 fails; with none, every index fails.
      if (index >= n) {
        error = "mesh '" + name + "': submesh " + std::to_string(s) + " has index " + std::to_string(index) +
                " but only " + std::to_string(n) + " vertices";
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine::mesh
