#pragma once
// A convex hull small enough for a convex collider, built from a point cloud or a mesh's vertices.
//
// Hulls with more corners than `maxPoints` are reduced to the extreme points in `maxPoints`
// directions spread over the sphere, then (with `enclose`) grown about their centre just enough to
// hold every input point again, so a half never sinks through the ground by the reduction.
// Fewer than four points that span a volume (all coincident, collinear or coplanar within a
// tolerance of the cloud's size) give an invalid hull with the reason; callers use a box then.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

namespace detail {
class BoxedCloud;  // the cloud in boxed runs of points, for farthest-point searches that skip most of it
}

class ConvexHull {
 public:
  struct Options {
    int maxPoints = 48;   // corner budget of the collider; clamped to 8..256
    bool enclose = true;  // grow a reduced hull until it contains all input points
  };

  static ConvexHull Build(const std::vector<glm::vec3>& points);
  static ConvexHull Build(const std::vector<glm::vec3>& points, const Options& options);
  static ConvexHull Build(const Mesh& mesh);
  static ConvexHull Build(const Mesh& mesh, const Options& options);

  bool IsValid() const { return valid_; }
  const std::string& Error() const { return error_; }
  const std::vector<glm::vec3>& Points() const { return points_; }
  // Outward-facing triangles over Points(), 3 indices each.
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  // One plane per face as (normal, d): inside where dot(normal, p) <= d.
  const std::vector<glm::vec4>& Planes() const { return planes_; }
  bool Contains(const glm::vec3& point, float tolerance) const;
  float Volume() const;
  bool WasReduced() const { return reduced_; }

 private:
  bool Compute(const std::vector<glm::vec3>& points);
  bool ComputeExactly(const std::vector<glm::vec3>& points);  // Bullet's hull computer
  void Fail(std::string reason);
  float Enclose(const std::vector<glm::vec3>& points, detail::BoxedCloud* cloud);  // the growth
  float GrowToHold(const std::vector<glm::vec3>& cloud, const glm::vec3& centre) const;

  bool valid_ = false;
  bool reduced_ = false;
  std::string error_;
  std::vector<glm::vec3> points_;
  std::vector<uint32_t> triangles_;
  std::vector<glm::vec4> planes_;
};

}  // namespace engine::mesh
