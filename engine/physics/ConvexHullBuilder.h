#pragma once
// Turns a point cloud (a mesh's vertices) into the few points a convex collider needs: the vertices
// of its convex hull, thinned to at most `maxPoints` by keeping the extreme vertex in evenly spread
// directions. Clouds without volume (fewer than 4 points off one plane) are reported as degenerate.
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::physics {

class ConvexHullBuilder {
 public:
  static constexpr size_t kDefaultMaxPoints = 64;

  struct Result {
    std::vector<glm::vec3> points;  // hull vertices (empty when degenerate)
    bool degenerate = false;
    std::string reason;  // why it is degenerate
  };

  static Result Build(std::span<const glm::vec3> cloud, size_t maxPoints = kDefaultMaxPoints);
};

}  // namespace engine::physics
