#include "engine/mesh/ConvexHull.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/ext/vector_int3.hpp>

#include "engine/core/Log.h"

namespace engine::mesh {
namespace detail {

// The cloud sorted into the cells of a coarse grid, with the bounding box of each cell's points. A
// box whose far corner along a direction does not reach past the best point found so far cannot
// hold the farthest point, so most of the cloud is never looked at again.
class BoxedCloud {
 public:
  // Rebuilds for `points`, reusing the arrays of the last cloud (one cloud is kept per thread).
  void Reset(const std::vector<glm::vec3>& points) {
    begin_.clear();
    end_.clear();
    for (auto* v : {&cx_, &cy_, &cz_, &hx_, &hy_, &hz_}) v->clear();
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // About 16 points a cell.
    const int side = std::clamp(int(std::cbrt(double(points.size()) / 16.0)), 1, 16);
    const glm::vec3 scale = float(side) / glm::max(hi - lo, glm::vec3(1e-30f));
    std::vector<uint32_t>& cellOf = cellOf_;
    std::vector<uint32_t>& start = start_;
    cellOf.resize(points.size());
    start.assign(size_t(side * side * side) + 1, 0);
    const float top = float(side - 1);
    for (size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 p = (points[i] - lo) * scale;
      // Non-negative by construction, so truncation is the floor.
      uint32_t cx = uint32_t(std::min(p.x, top)), cy = uint32_t(std::min(p.y, top)), cz = uint32_t(std::min(p.z, top));
      cellOf[i] = (cz * uint32_t(side) + cy) * uint32_t(side) + cx;
    }
    for (size_t i = 0; i < points.size(); ++i) ++start[cellOf[i] + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    // Cell by cell, in input order within a cell (for stable ties), in flat coordinate arrays
    // padded to whole groups of four with copies of the cell's last point, so scans vectorise.
    std::vector<uint32_t>& order = order_;
    order.resize(points.size());
    fill_.assign(start.begin(), start.end() - 1);
    for (size_t i = 0; i < points.size(); ++i) order[fill_[cellOf[i]]++] = uint32_t(i);
    size_t padded = 0;
    for (size_t c = 0; c + 1 < start.size(); ++c) padded += (start[c + 1] - start[c] + 3) / 4 * 4;
    x_.resize(padded);
    y_.resize(padded);
    z_.resize(padded);
    index_.resize(padded);
    uint32_t at = 0;
    for (size_t c = 0; c + 1 < start.size(); ++c) {
      if (start[c] == start[c + 1]) continue;
      glm::vec3 boxLo = points[order[start[c]]], boxHi = boxLo;
      begin_.push_back(at);
      for (uint32_t k = start[c]; k < start[c + 1]; ++k, ++at) {
        const glm::vec3& p = points[order[k]];
        boxLo = glm::min(boxLo, p);
        boxHi = glm::max(boxHi, p);
        x_[at] = p.x;
        y_[at] = p.y;
        z_[at] = p.z;
        index_[at] = order[k];
      }
      for (; (at - begin_.back()) % 4 != 0; ++at) {
        x_[at] = x_[at - 1];
        y_[at] = y_[at - 1];
        z_[at] = z_[at - 1];
        index_[at] = index_[at - 1];
      }
      end_.push_back(at);
      glm::vec3 centre = (boxLo + boxHi) * 0.5f;
      // Widened by a few float ulps of the coordinates, so rounding in the bound never hides a point.
      glm::vec3 half = (boxHi - boxLo) * 0.5f + (glm::abs(boxLo) + glm::abs(boxHi)) * 1e-6f + glm::vec3(1e-30f);
      cx_.push_back(centre.x);
      cy_.push_back(centre.y);
      cz_.push_back(centre.z);
      hx_.push_back(half.x);
      hy_.push_back(half.y);
      hz_.push_back(half.z);
    }
    bound_.resize(begin_.size());
  }

  // The largest dot(direction, p) over the cloud if it exceeds `best`, with the (input) index of
  // the first point found there; otherwise `best` and the given index. Exact: only boxes that
  // provably fall short are skipped.
  float Farthest(const glm::vec3& direction, float best, uint32_t& index) {
    const float dx = direction.x, dy = direction.y, dz = direction.z;
    const float ax = std::abs(dx), ay = std::abs(dy), az = std::abs(dz);
    const size_t boxes = bound_.size();
    for (size_t b = 0; b < boxes; ++b) {
      bound_[b] = cx_[b] * dx + cy_[b] * dy + cz_[b] * dz + (hx_[b] * ax + hy_[b] * ay + hz_[b] * az);
    }
    size_t top = 0;
    for (size_t b = 1; b < boxes; ++b) top = bound_[b] > bound_[top] ? b : top;
    // The most promising box first, so the best so far is high before the others are tested.
    if (bound_[top] >= best) Scan(top, direction, best, index);
    for (size_t b = 0; b < bound_.size(); ++b) {
      if (b != top && bound_[b] >= best) Scan(b, direction, best, index);
    }
    return best;
  }

 private:
  float Value(uint32_t i, const glm::vec3& d) const { return x_[i] * d.x + y_[i] * d.y + z_[i] * d.z; }

  void Scan(size_t b, const glm::vec3& d, float& best, uint32_t& index) const {
    // Four running maxima, no branches: the compiler turns this into vector max operations.
    const float* __restrict x = x_.data();
    const float* __restrict y = y_.data();
    const float* __restrict z = z_.data();
    const float dx = d.x, dy = d.y, dz = d.z;
    float m0 = -INFINITY, m1 = -INFINITY, m2 = -INFINITY, m3 = -INFINITY;
    for (uint32_t i = begin_[b], end = end_[b]; i < end; i += 4) {
      float v0 = x[i] * dx + y[i] * dy + z[i] * dz, v1 = x[i + 1] * dx + y[i + 1] * dy + z[i + 1] * dz;
      float v2 = x[i + 2] * dx + y[i + 2] * dy + z[i + 2] * dz, v3 = x[i + 3] * dx + y[i + 3] * dy + z[i + 3] * dz;
      m0 = v0 > m0 ? v0 : m0;
      m1 = v1 > m1 ? v1 : m1;
      m2 = v2 > m2 ? v2 : m2;
      m3 = v3 > m3 ? v3 : m3;
    }
    float m[4] = {m0, m1, m2, m3};
    float top = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
    if (top < best) return;
    // Where it is: the first match in the cell has its lowest input index, as a plain scan would pick.
    for (uint32_t i = begin_[b]; i < end_[b]; ++i) {
      if (Value(i, d) != top) continue;
      if (top > best || index_[i] < index) index = index_[i];
      best = top;
      return;
    }
  }

  std::vector<float> x_, y_, z_;
  std::vector<uint32_t> index_, begin_, end_;
  std::vector<float> cx_, cy_, cz_, hx_, hy_, hz_, bound_;
  std::vector<uint32_t> cellOf_, start_, order_, fill_;
};

}  // namespace detail

namespace {

using detail::BoxedCloud;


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

// The farthest point along each direction, without repeats.
std::vector<glm::vec3> SupportPoints(const std::vector<glm::vec3>& points, BoxedCloud& cloud,
                                     const std::vector<glm::vec3>& directions) {
  std::vector<uint32_t> index;
  index.reserve(directions.size());
  for (const glm::vec3& d : directions) {
    uint32_t best = 0;
    cloud.Farthest(d, -INFINITY, best);
    index.push_back(best);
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
  size_t finite = 0;
  for (const glm::vec3& p : input) finite += std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  std::vector<glm::vec3> filtered;
  if (finite != input.size()) {
    filtered.reserve(finite);
    for (const glm::vec3& p : input) {
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) filtered.push_back(p);
    }
    core::Log::Warning("ConvexHull: build: skipped " + std::to_string(input.size() - finite) +
                       " point(s) that are not finite");
  }
  const std::vector<glm::vec3>& points = finite != input.size() ? filtered : input;
  const int budget = std::clamp(options.maxPoints, 8, 256);
  auto fail = [&](const std::string& degenerate) {
    hull.Fail("fewer than 4 points that span a volume (" + degenerate + ")");
    return hull;
  };
  thread_local BoxedCloud boxed;
  BoxedCloud* cloud = nullptr;
  if (int(points.size()) > budget) {
    // Keep the extreme point in each of `budget` directions spread over the sphere: at most
    // `budget` corners, the silhouette kept in every view, and no full hull of the cloud.
    boxed.Reset(points);
    cloud = &boxed;
    // The directions depend on the budget only: made once per thread and budget.
    thread_local std::vector<glm::vec3> directions;
    if (directions.size() != size_t(budget)) directions = SphereDirections(budget);
    std::vector<glm::vec3> kept = SupportPoints(points, *cloud, directions);
    // Extreme points that span a volume mean the cloud does; only otherwise is the whole cloud
    // examined, for the reason or for a sliver the directions miss.
    if (Degeneracy(kept).empty() && hull.Compute(kept)) {
      hull.reduced_ = true;
    } else if (std::string degenerate = Degeneracy(points); !degenerate.empty()) {
      return fail(degenerate);
    } else if (!hull.Compute(points)) {
      hull.Fail("the hull computation found no faces");
      return hull;
    }
  } else if (std::string degenerate = Degeneracy(points); !degenerate.empty()) {
    return fail(degenerate);
  } else if (!hull.Compute(points)) {
    hull.Fail("the hull computation found no faces");
    return hull;
  }
  // Grow about the centre until every input point is inside: this covers the points the
  // reduction dropped and the hull computer's own merging of nearly coplanar faces.
  if (options.enclose) {
    if (!cloud) {
      boxed.Reset(points);
      cloud = &boxed;
    }
    hull.Enclose(*cloud);
  }
  return hull;
}

void ConvexHull::Enclose(BoxedCloud& cloud) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points_) centre += p;
  centre /= float(points_.size());
  float grow = 1.0f;
  for (const glm::vec4& plane : planes_) {
    glm::vec3 normal(plane);
    float base = glm::dot(normal, centre), reach = plane.w - base;
    if (!(reach > 1e-20f)) continue;
    // Only points that would make the hull grow more than it already must are of interest, so
    // the search starts there and skips every box that cannot reach that far.
    uint32_t unused = 0;
    float farthest = cloud.Farthest(normal, base + reach * grow, unused);
    grow = std::max(grow, (farthest - base) / reach);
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
  points_.reserve(size_t(computer.vertices.size()));
  planes_.reserve(size_t(computer.faces.size()));
  triangles_.reserve(size_t(computer.faces.size()) * 6);
  for (int i = 0; i < computer.vertices.size(); ++i) {
    const btVector3& v = computer.vertices[i];
    points_.push_back({float(v.x()), float(v.y()), float(v.z())});
  }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points_) centre += p;
  centre /= float(points_.size());
  std::vector<uint32_t> face;
  for (int f = 0; f < computer.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    face.clear();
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
