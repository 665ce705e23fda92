#pragma once
// Cuts a triangle mesh by a plane into a lower and an upper half and closes each half with a cap.
//
//   if (auto hull = MeshSlicer::Slice(mesh, contactPoint, bladeUp)) {
//     MeshPtr lower = hull->Lower(), upper = hull->Upper();  // cap = last submesh of each
//   }
//
// What it guarantees:
// - Cut points are shared: every mesh edge the plane crosses gets one new vertex per half, used by
//   both triangles on that edge, with position, normal, UV and colour interpolated along the edge.
// - Vertices within a small tolerance of the plane count as on it; they belong to both halves and
//   are never split again, so cuts through vertices and along edges leave no slivers.
// - The cap is found from the cut outlines (several loops, concave ones and holes all work) and
//   triangulated in the plane. The lower cap faces along the normal, the upper cap against it.
//   Outline ends a rounding error apart (a seam closed with cos(2 pi) != 1) are joined. Outlines
//   that still do not close (an open mesh) are left uncapped.
// - A closed input gives two closed halves.
// Nothing comes back (std::nullopt) when every vertex is on one side or on the plane, and when the
// input is unusable (invalid mesh, zero or non-finite normal); the latter is logged.
// When the last owner of a small half lets it go on a thread that cuts, the half's arrays are kept
// (a few per thread) and filled by that thread's next cuts; a half still held is never touched.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/SlicedHull.h"

namespace engine::mesh {

class MeshSlicer {
 public:
  struct Options {
    bool cap = true;      // false: leave the cut open (the cap submesh is still added, empty)
    int capSubmesh = -1;  // -1: append the cap as a new last submesh; otherwise add it to this one,
                          // so cutting a half again does not grow its material list
    float capUvScale = 0.0f;  // cap UVs are planar; 0 maps the cap's extent to 0..1, else UV per world unit
  };

  static std::optional<SlicedHull> Slice(const Mesh& mesh, const glm::vec3& planePoint, const glm::vec3& planeNormal);
  static std::optional<SlicedHull> Slice(const Mesh& mesh, const glm::vec3& planePoint, const glm::vec3& planeNormal,
                                         const Options& options);
};

}  // namespace engine::mesh
