#pragma once
// Triangulates planar regions given as loops of 2D points: outer boundaries counter-clockwise,
// holes clockwise, any number of each, nested islands allowed. Holes are bridged into the outer
// boundary that holds them and the result is ear-clipped, so concave outlines come out right.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::mesh {

class PolygonTriangulator {
 public:
  struct Result {
    std::vector<uint32_t> triangles;  // indices into the points, 3 per triangle, counter-clockwise
    int regions = 0;                  // outer boundaries triangulated
    int holes = 0;                    // holes bridged into them
    int droppedLoops = 0;             // zero-area loops and holes that no outer boundary holds
  };

  // `loops` lists indices into `points`; a loop's last point connects back to its first.
  static Result Triangulate(const std::vector<glm::dvec2>& points, const std::vector<std::vector<uint32_t>>& loops);
  // The same into `result`, whose buffers are reused: for callers that triangulate every frame.
  static void Triangulate(const std::vector<glm::dvec2>& points, const std::vector<std::vector<uint32_t>>& loops,
                          Result& result);

  static double SignedArea(const std::vector<glm::dvec2>& points, const std::vector<uint32_t>& loop);
};

}  // namespace engine::mesh
