#pragma once
// The two halves of a mesh cut by a plane, as made by MeshSlicer::Slice. Each half keeps the
// original submeshes in their order, so the original materials apply, and gets one more submesh at
// the end (unless the slice was told to reuse one) holding the cap that closes the cut.
#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

class SlicedHull {
 public:
  struct Stats {
    int loops = 0;          // closed cut outlines found (outer boundaries and holes)
    int capRegions = 0;     // outer boundaries that were capped
    int openChains = 0;     // cut outlines that did not close (open meshes), left uncapped
    size_t cutEdges = 0;    // mesh edges split by the plane
    size_t capTriangles = 0;  // per half
  };

  SlicedHull(MeshPtr lower, MeshPtr upper, const glm::vec3& planePoint, const glm::vec3& planeNormal,
             int capSubmesh, const Stats& stats)
      : lower_(std::move(lower)), upper_(std::move(upper)), planePoint_(planePoint), planeNormal_(planeNormal),
        capSubmesh_(capSubmesh), stats_(stats) {}

  // The half on the side away from the plane normal; its cap faces along the normal.
  const MeshPtr& Lower() const { return lower_; }
  // The half on the side the normal points to; its cap faces against the normal.
  const MeshPtr& Upper() const { return upper_; }

  const glm::vec3& PlanePoint() const { return planePoint_; }
  const glm::vec3& PlaneNormal() const { return planeNormal_; }  // unit length
  // Index of the submesh that holds the cap in both halves.
  int CapSubmesh() const { return capSubmesh_; }
  const Stats& GetStats() const { return stats_; }

 private:
  MeshPtr lower_;
  MeshPtr upper_;
  glm::vec3 planePoint_;
  glm::vec3 planeNormal_;
  int capSubmesh_;
  Stats stats_;
};

}  // namespace engine::mesh
