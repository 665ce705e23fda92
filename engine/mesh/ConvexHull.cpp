#include "engine/mesh/ConvexHull.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine::mesh {
namespace {

// Why a cloud spans no volume, or empty if it does.
std::string Degeneracy(const std::vector<glm::vec3>& points) {
  if (points.size() < 4) return "only " + std::to_string(points.size()) + " point(s)";
  glm::vec3 lo = points[0], hi = points[0];
  for (const glm::vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  float size = glm::length(hi - lo);
  float tolerance = 1e-5f * size;
  if (!(size > 0.0f)) return "all points coincide";
  const glm::vec3 a = points[0];
  auto farthest = [&](auto&& measure) {
    size_t best = 0;
    float bestValue = -1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
      float value = measure(points[i]);
      if (value > bestValue) {
        bestValue = value;
        best = i;
      }
    }
    return std::pair{points[best], bestValue};
  };
  auto [b0, d0] = farthest([&](const glm::vec3& p) { return glm::length(p - a); });
  auto [b, db] = farthest([&](const glm::vec3& p) { return glm::length(p - b0); });
  if (db <= tolerance) return "all points coincide";
  glm::vec3 axis = glm::normalize(b - b0);
  auto [c, dc] = farthest([&](const glm::vec3& p) {
    glm::vec3 r = p - b0;
    return glm::length(r - axis * glm::dot(r, axis));
  });
  if (dc <= tolerance) return "the points are collinear";
  glm::vec3 normal = glm::normalize(glm::cross(b - b0, c - b0));
  auto [d, dd] = farthest([&](const glm::vec3& p) { return std::abs(glm::dot(p - b0, normal)); });
  if (dd <= tolerance) return "the points are coplanar";
  (void)d0;
  (void)d;
  return {};
}

// Directions spread evenly over the sphere (golden-angle spiral).
std::vector<glm::vec3> SphereDirections(int count) {
  std::vector<glm::vec3> directions;
  directions.reserve(size_t(count));
  const float golden = 2.39996323f;
  for (int i = 0; i < count; ++i) {
    float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(count);
    float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    directions.push_back({r * std::cos(golden * float(i)), y, r * std::sin(golden * float(i))});
  }
  return directions;
}

// The farthest point along each direction, without repeats. One pass over the points with all
// directions in flat arrays, so the inner loop vectorises.
std::vector<glm::vec3> SupportPoints(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& directions) {
  const size_t k = directions.size();
  std::vector<float> dx(k), dy(k), dz(k), best(k, -INFINITY);
  std::vector<uint32_t> index(k, 0);
  for (size_t j = 0; j < k; ++j) {
    dx[j] = directions[j].x;
    dy[j] = directions[j].y;
    dz[j] = directions[j].z;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const float px = points[i].x, py = points[i].y, pz = points[i].z;
    for (size_t j = 0; j < k; ++j) {
      float d = px * dx[j] + py * dy[j] + pz * dz[j];
      bool better = d > best[j];
      best[j] = better ? d : best[j];
      index[j] = better ? uint32_t(i) : index[j];
    }
  }
  std::sort(index.begin(), index.end());
  index.erase(std::unique(index.begin(), index.end()), index.end());
  std::vector<glm::vec3> kept;
  kept.reserve(index.size());
  for (uint32_t i : index) kept.push_back(points[i]);
  return kept;
}

}  // namespace

void ConvexHull::Fail(std::string reason) {
  valid_ = false;
  error_ = std::move(reason);
  points_.clear();
  triangles_.clear();
  planes_.clear();
  core::Log::Warning("ConvexHull: build: " + error_);
}

ConvexHull ConvexHull::Build(const Mesh& mesh) { return Build(mesh.positions, Options{}); }
ConvexHull ConvexHull::Build(const Mesh& mesh, const Options& options) { return Build(mesh.positions, options); }
ConvexHull ConvexHull::Build(const std::vector<glm::vec3>& points) { return Build(points, Options{}); }

ConvexHull ConvexHull::Build(const std::vector<glm::vec3>& input, const Options& options) {
  ConvexHull hull;
  std::vector<glm::vec3> points;
  points.reserve(input.size());
  for (const glm::vec3& p : input) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) points.push_back(p);
  }
  if (points.size() != input.size()) {
    core::Log::Warning("ConvexHull: build: skipped " + std::to_string(input.size() - points.size()) +
                       " point(s) that are not finite");
  }
  std::string degenerate = Degeneracy(points);
  if (!degenerate.empty()) {
    hull.Fail("fewer than 4 points that span a volume (" + degenerate + ")");
    return hull;
  }
  const int budget = std::clamp(options.maxPoints, 8, 256);
  if (int(points.size()) > budget) {
    // Keep the extreme point in each of `budget` directions spread over the sphere: at most
    // `budget` corners, the silhouette kept in every view, and one pass over the cloud instead of
    // a full hull of it.
    std::vector<glm::vec3> kept = SupportPoints(points, SphereDirections(budget));
    if (Degeneracy(kept).empty() && hull.Compute(kept)) {
      hull.reduced_ = true;
    } else if (!hull.Compute(points)) {  // a sliver the directions miss: hull the whole cloud
      hull.Fail("the hull computation found no faces");
      return hull;
    }
  } else if (!hull.Compute(points)) {
    hull.Fail("the hull computation found no faces");
    return hull;
  }
  // Grow about the centre until every input point is inside: this covers the points the
  // reduction dropped and the hull computer's own merging of nearly coplanar faces.
  if (options.enclose) hull.Enclose(points);
  return hull;
}

void ConvexHull::Enclose(const std::vector<glm::vec3>& points) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points_) centre += p;
  centre /= float(points_.size());
  const size_t k = planes_.size();
  std::vector<float> nx(k), ny(k), nz(k), farthest(k, -INFINITY);
  for (size_t j = 0; j < k; ++j) {
    nx[j] = planes_[j].x;
    ny[j] = planes_[j].y;
    nz[j] = planes_[j].z;
  }
  for (const glm::vec3& p : points) {
    for (size_t j = 0; j < k; ++j) farthest[j] = std::max(farthest[j], p.x * nx[j] + p.y * ny[j] + p.z * nz[j]);
  }
  float grow = 1.0f;
  for (size_t j = 0; j < k; ++j) {
    glm::vec3 normal(planes_[j]);
    float reach = planes_[j].w - glm::dot(normal, centre);
    if (reach > 1e-20f) grow = std::max(grow, (farthest[j] - glm::dot(normal, centre)) / reach);
  }
  if (grow <= 1.0f) return;
  grow *= 1.0f + 1e-6f;
  for (glm::vec3& p : points_) p = centre + (p - centre) * grow;
  for (glm::vec4& plane : planes_) {
    glm::vec3 normal(plane);
    plane.w = glm::dot(normal, centre) + (plane.w - glm::dot(normal, centre)) * grow;
  }
}

bool ConvexHull::Compute(const std::vector<glm::vec3>& points) {
  btConvexHullComputer computer;
  computer.compute(&points[0].x, int(sizeof(glm::vec3)), int(points.size()), 0.0f, 0.0f);
  if (computer.faces.size() == 0 || computer.vertices.size() < 4) return false;
  points_.clear();
  triangles_.clear();
  planes_.clear();
  for (int i = 0; i < computer.vertices.size(); ++i) {
    const btVector3& v = computer.vertices[i];
    points_.push_back({float(v.x()), float(v.y()), float(v.z())});
  }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points_) centre += p;
  centre /= float(points_.size());
  for (int f = 0; f < computer.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    std::vector<uint32_t> face;
    const btConvexHullComputer::Edge* edge = first;
    do {
      face.push_back(uint32_t(edge->getSourceVertex()));
      edge = edge->getNextEdgeOfFace();
    } while (edge != first && face.size() <= points_.size());
    if (face.size() < 3) continue;
    // Newell's normal is robust for the slightly non-planar faces the computer may merge.
    glm::vec3 normal(0.0f), mid(0.0f);
    for (size_t i = 0; i < face.size(); ++i) {
      const glm::vec3& p = points_[face[i]];
      const glm::vec3& q = points_[face[(i + 1) % face.size()]];
      normal += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
      mid += p;
    }
    mid /= float(face.size());
    if (glm::length(normal) <= 0.0f) continue;
    normal = glm::normalize(normal);
    bool flip = glm::dot(normal, mid - centre) < 0.0f;
    if (flip) normal = -normal;
    float d = -INFINITY;
    for (uint32_t index : face) d = std::max(d, glm::dot(normal, points_[index]));
    planes_.push_back(glm::vec4(normal, d));
    for (size_t i = 1; i + 1 < face.size(); ++i) {
      if (flip) triangles_.insert(triangles_.end(), {face[0], face[i + 1], face[i]});
      else triangles_.insert(triangles_.end(), {face[0], face[i], face[i + 1]});
    }
  }
  valid_ = !planes_.empty();
  error_.clear();
  return valid_;
}

bool ConvexHull::Contains(const glm::vec3& point, float tolerance) const {
  if (!valid_) return false;
  for (const glm::vec4& plane : planes_) {
    if (glm::dot(glm::vec3(plane), point) > plane.w + tolerance) return false;
  }
  return true;
}

float ConvexHull::Volume() const {
  if (points_.empty()) return 0.0f;
  double volume = 0.0;
  const glm::dvec3 o(points_[0]);
  for (size_t k = 0; k + 2 < triangles_.size(); k += 3) {
    glm::dvec3 a = glm::dvec3(points_[triangles_[k]]) - o, b = glm::dvec3(points_[triangles_[k + 1]]) - o,
               c = glm::dvec3(points_[triangles_[k + 2]]) - o;
    volume += glm::dot(a, glm::cross(b, c));
  }
  return float(volume / 6.0);
}

}  // namespace engine::mesh
