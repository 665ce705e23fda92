/*
 * Reduces a point cloud to the hull vertices a convex shape needs. Build drops non-finite points,
 * lets Bullet compute the hull, and has VolumeProblem reject a flat result before any thinning.
 * Farthest does the searching for both the flatness test and the thinning.
 */
#include "engine/physics/ConvexHullBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <LinearMath/btConvexHullComputer.h>

#include <glm/geometric.hpp>

namespace engine::physics {
namespace {

// Index of the point farthest along `score`.
template <class F>
size_t Farthest(const std::vector<glm::vec3>& points, F&& score) {
  // Ties keep the earlier point and a NaN score never wins. Empty input would return 0, so callers
  // must pass at least one point.
  size_t best = 0;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < points.size(); ++i) {
    float s = score(points[i]);
    if (s > bestScore) {
      bestScore = s;
      best = i;
    }
  }
  return best;
}

// Empty when the points span a volume; otherwise why not.
std::string VolumeProblem(const std::vector<glm::vec3>& points) {
  if (points.size() < 4) return "only " + std::to_string(points.size()) + " distinct points";
  glm::vec3 lo = points[0], hi = points[0];
  for (const auto& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float extent = glm::length(hi - lo);
  // The tolerance grows with the cloud: a diagonal of 2 gives 0.0002, and tiny clouds stop at
  // 0.000001.
  const float eps = std::max(extent * 1e-4f, 1e-6f);
  // Starts at the lowest x, with y and z as faint tie-breakers, then widens the span: farthest
  // from that point, from the line, from the plane.
  const glm::vec3 a = points[Farthest(points, [&](const glm::vec3& p) { return -p.x - p.y * 1e-3f - p.z * 1e-6f; })];
  const glm::vec3 b = points[Farthest(points, [&](const glm::vec3& p) { return glm::length(p - a); })];
  if (glm::length(b - a) <= eps) return "all points coincide";
  const glm::vec3 ab = glm::normalize(b - a);
  const glm::vec3 c = points[Farthest(points, [&](const glm::vec3& p) { return glm::length(glm::cross(p - a, ab)); })];
  if (glm::length(glm::cross(c - a, ab)) <= eps) return "all points lie on one line";
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const glm::vec3 d = points[Farthest(points, [&](const glm::vec3& p) { return std::abs(glm::dot(p - a, n)); })];
  if (std::abs(glm::dot(d - a, n)) <= eps) return "all points lie in one plane";
  return {};
}

}  // namespace

ConvexHullBuilder::Result ConvexHullBuilder::Build(std::span<const glm::vec3> cloud, size_t maxPoints) {
  Result result;
  std::vector<glm::vec3> finite;
  finite.reserve(cloud.size());
  for (const auto& p : cloud) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) finite.push_back(p);
  }
  if (finite.size() >= 4) {
    btConvexHullComputer hull;
    // The vectors are read in place, one stride apart; the two zeros ask for no shrinking.
    hull.compute(&finite[0].x, sizeof(glm::vec3), static_cast<int>(finite.size()), 0.0f, 0.0f);
    std::vector<glm::vec3> vertices;
    vertices.reserve(static_cast<size_t>(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i) {
      const btVector3& v = hull.vertices[i];
      vertices.emplace_back(v.x(), v.y(), v.z());
    }
    finite = std::move(vertices);
  } else {
    // Too few points for a hull, so only duplicates go; unique needs equal points side by side,
    // hence the sort.
    std::sort(finite.begin(), finite.end(), [](const glm::vec3& a, const glm::vec3& b) {
      return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    finite.erase(std::unique(finite.begin(), finite.end()), finite.end());
  }
  result.reason = VolumeProblem(finite);
  if (!result.reason.empty()) {
    result.degenerate = true;
    return result;
  }
  // Four points are the fewest that can enclose a volume.
  maxPoints = std::max<size_t>(maxPoints, 4);
  if (finite.size() <= maxPoints) {
    result.points = std::move(finite);
    return result;
  }
  // Extreme vertices in directions spread evenly over the sphere (a Fibonacci lattice): the thinned
  // hull keeps the outline in every direction, which is what contacts care about.
  std::vector<char> taken(finite.size(), 0);
  const float golden = 2.39996323f;
  for (size_t k = 0; k < maxPoints; ++k) {
    // The half step keeps directions off the poles: with 64 points y runs from 0.984375 down to
    // -0.984375.
    const float y = 1.0f - 2.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(maxPoints);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float phi = golden * static_cast<float>(k);
    const glm::vec3 dir(r * std::cos(phi), y, r * std::sin(phi));
    size_t best = Farthest(finite, [&](const glm::vec3& p) { return glm::dot(p, dir); });
    // Several directions can pick the same vertex; it is added once, so fewer than maxPoints may
    // come out.
    if (!taken[best]) {
      taken[best] = 1;
      result.points.push_back(finite[best]);
    }
  }
  // finite is still whole here, so this returns every hull vertex, even above maxPoints.
  if (!VolumeProblem(result.points).empty()) result.points = std::move(finite);  // never thin into a plane
  return result;
}

}  // namespace engine::physics
