#include "engine/mesh/ConvexHull.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/ext/vector_int3.hpp>

#include "engine/core/Log.h"

namespace engine::mesh {
namespace detail {

using Float4 = float __attribute__((vector_size(16)));  // GCC and Clang vector types
using Int4 = int32_t __attribute__((vector_size(16)));

inline Float4 Load4(const float* at) {
  Float4 v;
  std::memcpy(&v, at, sizeof(v));
  return v;
}

// One bit per lane where `mask` holds, lane 0 lowest.
inline unsigned LaneBits(Int4 mask) {
#if defined(__SSE__)
  return unsigned(__builtin_ia32_movmskps(Float4(mask)));
#else
  return unsigned((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

// The cloud sorted into the cells of a grid, each cell's points with their bounding box, and the
// cells in blocks of neighbours with the box of the block. A box whose far corner along a direction
// does not reach past the best point found so far cannot hold the farthest point, so a search
// looks at a few blocks, a few cells in them and a few dozen points.
class BoxedCloud {
 public:
  // Rebuilds for `points`, reusing the arrays of the last cloud (one cloud is kept per thread).
  void Reset(const std::vector<glm::vec3>& points) {
    const uint32_t count = uint32_t(points.size());
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // About 8 points a cell, and blocks of about as many cells a side as there are blocks.
    const int side = std::clamp(int(std::lround(std::cbrt(double(count) / 8.0))), 1, 32);
    const int block = std::max(1, int(std::lround(std::sqrt(double(side)))));
    const int blocks = (side + block - 1) / block, blockCells = block * block * block;
    const glm::vec3 scale = float(side) / glm::max(hi - lo, glm::vec3(1e-30f));
    const float top = float(side - 1);
    // A key per point that lists cells block by block; counted, then points dealt out by key.
    // Points are counted and dealt in four interleaved lanes, each with its own tally per cell:
    // neighbouring points mostly fall in the same cell, and one tally would make every point wait
    // for the last one's increment.
    keys_.resize(count);
    const size_t keyCount = size_t(blocks) * size_t(blocks) * size_t(blocks) * size_t(blockCells);
    for (auto& lane : fill_) lane.assign(keyCount, 0);
    // Each axis' share of the key by cell coordinate: a table, not a division per point.
    for (int axis = 0; axis < 3; ++axis) {
      const uint32_t blockStride = uint32_t(blockCells) * (axis == 0 ? 1u : axis == 1 ? uint32_t(blocks) : uint32_t(blocks * blocks));
      const uint32_t cellStride = axis == 0 ? 1u : axis == 1 ? uint32_t(block) : uint32_t(block * block);
      axisKey_[axis].resize(size_t(side));
      for (int c = 0; c < side; ++c) axisKey_[axis][size_t(c)] = uint32_t(c / block) * blockStride + uint32_t(c % block) * cellStride;
    }
    const uint32_t *keyX = axisKey_[0].data(), *keyY = axisKey_[1].data(), *keyZ = axisKey_[2].data();
    for (uint32_t i = 0; i < count; ++i) {
      const glm::vec3 p = (points[i] - lo) * scale;
      // Non-negative by construction, so truncation is the floor.
      const uint32_t key = keyX[int(std::min(p.x, top))] + keyY[int(std::min(p.y, top))] + keyZ[int(std::min(p.z, top))];
      keys_[i] = key;
      ++fill_[i & 3][key];
    }
    // Cells in key order, each padded to whole groups of four points so that scans vectorise.
    leaf_.Clear();
    group_.Clear();
    groupFirst_.clear();
    leafBegin_.clear();
    leafCount_.clear();
    uint32_t slots = 0, lastBlock = ~0u;
    for (size_t k = 0; k < keyCount; ++k) {
      const uint32_t inCell = fill_[0][k] + fill_[1][k] + fill_[2][k] + fill_[3][k];
      if (inCell == 0) continue;
      const uint32_t b = uint32_t(k / size_t(blockCells));
      if (b != lastBlock) {
        groupFirst_.push_back(leaf_.Count());
        lastBlock = b;
      }
      leafBegin_.push_back(slots);
      leafCount_.push_back(inCell);
      // Where each lane's next point of the cell goes.
      uint32_t at = slots;
      for (auto& lane : fill_) {
        const uint32_t inLane = lane[k];
        lane[k] = at;
        at += inLane;
      }
      slots += (inCell + 3) / 4 * 4;
      leaf_.Add();
    }
    groupFirst_.push_back(leaf_.Count());
    leafBegin_.push_back(slots);
    x_.resize(slots);
    y_.resize(slots);
    z_.resize(slots);
    index_.resize(slots);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t at = fill_[i & 3][keys_[i]]++;
      x_[at] = points[i].x;
      y_[at] = points[i].y;
      z_[at] = points[i].z;
      index_[at] = i;
    }
    const uint32_t leaves = leaf_.Count();
    for (uint32_t l = 0; l < leaves; ++l) {
      const uint32_t begin = leafBegin_[l], end = leafBegin_[l + 1], last = begin + leafCount_[l] - 1;
      glm::vec3 boxLo(x_[begin], y_[begin], z_[begin]), boxHi = boxLo;
      for (uint32_t i = begin + 1; i <= last; ++i) {
        const glm::vec3 p(x_[i], y_[i], z_[i]);
        boxLo = glm::min(boxLo, p);
        boxHi = glm::max(boxHi, p);
      }
      // The slots after the cell's points repeat its last one.
      for (uint32_t i = last + 1; i < end; ++i) {
        x_[i] = x_[last];
        y_[i] = y_[last];
        z_[i] = z_[last];
        index_[i] = index_[last];
      }
      leaf_.Set(l, boxLo, boxHi);
    }
    const uint32_t groups = uint32_t(groupFirst_.size() - 1);
    for (uint32_t g = 0; g < groups; ++g) {
      group_.Add();
      glm::vec3 boxLo = leaf_.Low(groupFirst_[g]), boxHi = leaf_.High(groupFirst_[g]);
      for (uint32_t l = groupFirst_[g] + 1; l < groupFirst_[g + 1]; ++l) {
        boxLo = glm::min(boxLo, leaf_.Low(l));
        boxHi = glm::max(boxHi, leaf_.High(l));
      }
      group_.Set(g, boxLo, boxHi);
    }
  }

  // The largest dot(direction, p) over the cloud if it exceeds `best`, with the (input) index of
  // the first point found there; otherwise `best` and the given index. Exact: only boxes that
  // provably fall short are skipped.
  float Farthest(const glm::vec3& direction, float best, uint32_t& index) {
    const uint32_t groups = group_.Count();
    const uint32_t top = group_.Bounds(direction, 0, groups);
    // The most promising block first, so the best so far is high before the others are tested.
    if (group_.bound[top] >= best) ScanGroup(top, direction, best, index);
    for (uint32_t g = 0; g < groups; ++g) {
      if (g != top && group_.bound[g] >= best) ScanGroup(g, direction, best, index);
    }
    return best;
  }

 private:
  // Centres and half sizes of boxes in flat arrays padded to whole groups of four, and each box's
  // reach along the last direction.
  struct Boxes {
    std::vector<float> cx, cy, cz, hx, hy, hz, bound;
    uint32_t count = 0;
    void Clear() { count = 0; }
    void Add() {
      if (++count + 3 > cx.size()) {
        for (auto* v : {&cx, &cy, &cz, &hx, &hy, &hz, &bound}) v->resize(cx.size() * 2 + 16, 0.0f);
      }
    }
    uint32_t Count() const { return count; }
    void Set(uint32_t b, const glm::vec3& lo, const glm::vec3& hi) {
      const glm::vec3 centre = (lo + hi) * 0.5f;
      // Widened by a few float ulps of the coordinates, so rounding in the bound never hides a point.
      const glm::vec3 half = (hi - lo) * 0.5f + (glm::abs(lo) + glm::abs(hi)) * 1e-6f + glm::vec3(1e-30f);
      cx[b] = centre.x;
      cy[b] = centre.y;
      cz[b] = centre.z;
      hx[b] = half.x;
      hy[b] = half.y;
      hz[b] = half.z;
    }
    // The corners, widened: enough to bound a block by its cells.
    glm::vec3 Low(uint32_t b) const { return glm::vec3(cx[b] - hx[b], cy[b] - hy[b], cz[b] - hz[b]); }
    glm::vec3 High(uint32_t b) const { return glm::vec3(cx[b] + hx[b], cy[b] + hy[b], cz[b] + hz[b]); }
    // Bounds of boxes [first, last) along d, four at a time (the padding past `last` is written
    // too and ignored); returns the box that reaches farthest.
    uint32_t Bounds(const glm::vec3& d, uint32_t first, uint32_t last) {
      const Float4 dx = {d.x, d.x, d.x, d.x}, dy = {d.y, d.y, d.y, d.y}, dz = {d.z, d.z, d.z, d.z};
      const float ax = std::abs(d.x), ay = std::abs(d.y), az = std::abs(d.z);
      const Float4 adx = {ax, ax, ax, ax}, ady = {ay, ay, ay, ay}, adz = {az, az, az, az};
      for (uint32_t b = first; b < last; b += 4) {
        const Float4 v = Load4(&cx[b]) * dx + Load4(&cy[b]) * dy + Load4(&cz[b]) * dz +
                         (Load4(&hx[b]) * adx + Load4(&hy[b]) * ady + Load4(&hz[b]) * adz);
        std::memcpy(&bound[b], &v, sizeof(v));
      }
      uint32_t top = first;
      for (uint32_t b = first + 1; b < last; ++b) top = bound[b] > bound[top] ? b : top;
      return top;
    }
  };

  void ScanGroup(uint32_t g, const glm::vec3& d, float& best, uint32_t& index) {
    const uint32_t first = groupFirst_[g], last = groupFirst_[g + 1];
    const uint32_t top = leaf_.Bounds(d, first, last);
    if (leaf_.bound[top] >= best) ScanLeaf(top, d, best, index);
    for (uint32_t l = first; l < last; ++l) {
      if (l != top && leaf_.bound[l] >= best) ScanLeaf(l, d, best, index);
    }
  }

  float Value(uint32_t i, const glm::vec3& d) const { return x_[i] * d.x + y_[i] * d.y + z_[i] * d.z; }

  void ScanLeaf(uint32_t l, const glm::vec3& d, float& best, uint32_t& index) const {
    // Four points at a time in vector registers, no branches.
    const Float4 dx = {d.x, d.x, d.x, d.x}, dy = {d.y, d.y, d.y, d.y}, dz = {d.z, d.z, d.z, d.z};
    Float4 most = {-INFINITY, -INFINITY, -INFINITY, -INFINITY};
    const uint32_t begin = leafBegin_[l], end = leafBegin_[l + 1];
    for (uint32_t i = begin; i < end; i += 4) {
      const Float4 v = Load4(&x_[i]) * dx + Load4(&y_[i]) * dy + Load4(&z_[i]) * dz;
      most = v > most ? v : most;
    }
    const float m[4] = {most[0], most[1], most[2], most[3]};
    const float top = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
    if (top < best) return;
    // Where it is: the lowest input index among the matches, as a plain scan would pick.
    if (top > best) index = ~0u;
    best = top;
    for (uint32_t i = begin; i < end; ++i) {
      if (Value(i, d) == top) index = std::min(index, index_[i]);
    }
  }

  std::vector<float> x_, y_, z_;
  std::vector<uint32_t> index_, keys_, fill_[4], leafBegin_, leafCount_, groupFirst_, axisKey_[3];
  Boxes leaf_, group_;
};

}  // namespace detail

namespace {

using detail::BoxedCloud;
using detail::Float4;
using detail::Int4;
using detail::LaneBits;
using detail::Load4;

constexpr uint32_t kNoPlane = 0xffffffffu;
// Clouds of at least twice this many points start from a sample of about this many, unless that
// would skip more than kMaxStride points at a time; a start that leaves the hull to grow by more
// than kSampledGrowth is dropped for the exact extremes.
constexpr size_t kSampledPoints = 512;
constexpr uint32_t kMaxStride = 16;
constexpr float kSampledGrowth = 1.25f;

// The planes of the last hull computed on this thread, by the planes they share an edge with.
struct Adjacency {
  std::vector<uint32_t> start, neighbours, faceOfEdge;
  bool complete = false;
};
thread_local Adjacency tAdjacency;
thread_local std::vector<glm::vec3> tScaledNormals;
thread_local std::vector<uint32_t> tNumber, tFaceOf, tStack, tMembers, tMark;

// Four of the faces a walk may step to from one face (itself first): their scaled normals.
struct FaceStep {
  float x[4], y[4], z[4];
  uint32_t to[4];
};
thread_local std::vector<FaceStep> tSteps;
thread_local std::vector<uint32_t> tStepStart;  // each face's first block of steps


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

// The points kept for a reduced hull, as input indices: one per direction, without repeats.
std::vector<glm::vec3> KeptPoints(const std::vector<glm::vec3>& points, std::vector<uint32_t>& index) {
  std::sort(index.begin(), index.end());
  index.erase(std::unique(index.begin(), index.end()), index.end());
  std::vector<glm::vec3> kept;
  kept.reserve(index.size());
  for (uint32_t i : index) kept.push_back(points[i]);
  return kept;
}

// The farthest point along each direction, without repeats. Each search starts from the best of
// the points found so far along its direction: neighbouring directions share their extremes, so
// most of the cloud is ruled out before it is looked at.
std::vector<glm::vec3> SupportPoints(const std::vector<glm::vec3>& points, BoxedCloud& cloud,
                                     const std::vector<glm::vec3>& directions) {
  std::vector<uint32_t> index;
  index.reserve(directions.size());
  for (const glm::vec3& d : directions) {
    uint32_t best = 0;
    float start = -INFINITY;
    for (uint32_t found : index) {
      const float value = glm::dot(d, points[found]);
      if (value > start || (value == start && found < best)) {
        start = value;
        best = found;
      }
    }
    cloud.Farthest(d, start, best);
    index.push_back(best);
  }
  return KeptPoints(points, index);
}

// Nearly the farthest point along each direction, from every `stride`-th point: the best of those
// is then improved among its neighbours in the cloud's order (meshes store neighbours together),
// so the choice lands on or next to the true extreme. Cheap for a cloud that is grown to be held
// afterwards; the growth covers what the choice misses.
std::vector<glm::vec3> SampledSupportPoints(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& directions,
                                            uint32_t stride) {
  thread_local std::vector<float> sx, sy, sz, values;
  const uint32_t count = uint32_t(points.size());
  const uint32_t samples = (count + stride - 1) / stride, padded = (samples + 3) / 4 * 4;
  for (auto* v : {&sx, &sy, &sz}) v->resize(padded);
  values.resize(size_t(padded) * 2);
  for (uint32_t k = 0; k < padded; ++k) {
    const glm::vec3& p = points[std::min(k, samples - 1) * stride];
    sx[k] = p.x;
    sy[k] = p.y;
    sz[k] = p.z;
  }
  std::vector<uint32_t> index(directions.size());
  std::vector<float> top(directions.size());
  // The largest value over the sample for two directions at a time (they share the loads), keeping
  // the values, then the first sample that has each.
  for (size_t j = 0; j < directions.size(); j += 2) {
    const glm::vec3 &d = directions[j], &e = directions[std::min(j + 1, directions.size() - 1)];
    const Float4 dx = {d.x, d.x, d.x, d.x}, dy = {d.y, d.y, d.y, d.y}, dz = {d.z, d.z, d.z, d.z};
    const Float4 ex = {e.x, e.x, e.x, e.x}, ey = {e.y, e.y, e.y, e.y}, ez = {e.z, e.z, e.z, e.z};
    Float4 most = {-INFINITY, -INFINITY, -INFINITY, -INFINITY}, other = most;
    float* dValues = values.data();
    float* eValues = values.data() + padded;
    for (uint32_t k = 0; k < padded; k += 4) {
      const Float4 x = Load4(&sx[k]), y = Load4(&sy[k]), z = Load4(&sz[k]);
      const Float4 v = x * dx + y * dy + z * dz, w = x * ex + y * ey + z * ez;
      std::memcpy(&dValues[k], &v, sizeof(v));
      std::memcpy(&eValues[k], &w, sizeof(w));
      most = v > most ? v : most;
      other = w > other ? w : other;
    }
    const float highs[2] = {std::max(std::max(most[0], most[1]), std::max(most[2], most[3])),
                            std::max(std::max(other[0], other[1]), std::max(other[2], other[3]))};
    for (size_t t = 0; t < 2 && j + t < directions.size(); ++t) {
      const float* row = t == 0 ? dValues : eValues;
      const Float4 high = {highs[t], highs[t], highs[t], highs[t]};
      index[j + t] = 0;  // stays if the sums overflowed: the climb and the growth make up for it
      top[j + t] = highs[t];
      for (uint32_t k = 0; k < padded; k += 4) {
        if (const unsigned at = LaneBits(Load4(&row[k]) == high)) {
          index[j + t] = std::min(k + uint32_t(std::countr_zero(at)), samples - 1);
          break;
        }
      }
    }
  }
  for (size_t j = 0; j < directions.size(); ++j) {
    const glm::vec3& d = directions[j];
    uint32_t best = index[j];
    float value = top[j];
    // Climb among the neighbours in order until none is better.
    best *= stride;
    for (uint32_t was = ~0u; was != best;) {
      was = best;
      const uint32_t from = best >= stride ? best - stride + 1 : 0, to = std::min(count, best + stride);
      for (uint32_t i = from; i < to; ++i) {  // without branches: which point wins is a coin toss
        const float v = glm::dot(d, points[i]);
        best = v > value ? i : best;
        value = v > value ? v : value;
      }
    }
    index[j] = best;
  }
  return KeptPoints(points, index);
}

// The hull of a few dozen points, built by adding them one at a time to a triangulated hull, in
// double precision: a reduced hull's corners take a fraction of the time of the exact computer.
// It gives up on whatever it cannot settle cleanly (a point whose visible faces do not border on
// one ring, a face too thin to have a direction, a point left outside a face at the end), and the
// caller then uses the exact computer.
class SmallHull {
 public:
  static constexpr size_t kMaxPoints = 256;

  // Outward triangles (input indices), the triangle across each of their edges and their normals.
  struct Result {
    std::vector<uint32_t> triangles, neighbours;
    std::vector<glm::dvec3> normals;
  };

  bool Build(const std::vector<glm::vec3>& input, Result& out) {
    const uint32_t n = uint32_t(input.size());
    if (n < 4 || n > kMaxPoints) return false;
    p_.resize(n);
    // The coordinates once more by axis, padded to an even count, for the check at the end.
    const uint32_t padded = (n + 1) / 2 * 2;
    for (auto* axis : {&px_, &py_, &pz_}) axis->resize(padded);
    glm::dvec3 lo(input[0]), hi(input[0]);
    for (uint32_t i = 0; i < padded; ++i) {
      const glm::dvec3 p(input[std::min(i, n - 1)]);
      if (i < n) p_[i] = p;
      px_[i] = p.x;
      py_[i] = p.y;
      pz_[i] = p.z;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const double size = glm::length(hi - lo);
    if (!(size > 0.0)) return false;
    // Points this close to a face's plane are on it: float positions are not more precise.
    eps_ = 1e-7 * std::max(size, std::max(glm::length(lo), glm::length(hi)));
    n_ = n;
    faces_.clear();
    alive_.clear();
    stamp_ = 0;
    edgeFace_.assign(size_t(n) * n, -1);
    uint32_t start[4];
    if (!Simplex(start)) return false;
    if (!AddFace(start[0], start[1], start[2]) || !AddFace(start[0], start[3], start[1]) ||
        !AddFace(start[1], start[3], start[2]) || !AddFace(start[2], start[3], start[0])) {
      return false;
    }
    next_.assign(n, kNone);
    // Farthest from the middle of the cloud first: corners come before the points on the faces
    // between them, which then fall inside or on the hull and are not kept as corners.
    const glm::dvec3 middle = (lo + hi) * 0.5;
    order_.clear();
    for (uint32_t q = 0; q < n; ++q) {
      if (q != start[0] && q != start[1] && q != start[2] && q != start[3]) order_.push_back({-glm::length(p_[q] - middle), q});
    }
    std::sort(order_.begin(), order_.end());
    for (const auto& [distance, q] : order_) {
      if (!Add(q)) return false;
    }
    Compact();
    // Every point inside every face but for rounding on faces nearly in line with it (which the
    // growing to hold the cloud covers), or the hull is not to be trusted. Two points at a time.
    using Double2 = double __attribute__((vector_size(16)));
    for (uint32_t f : alive_) {
      const Face& face = faces_[f];
      const Double2 nx = {face.normal.x, face.normal.x}, ny = {face.normal.y, face.normal.y},
                    nz = {face.normal.z, face.normal.z};
      Double2 top = {-INFINITY, -INFINITY};
      for (uint32_t i = 0; i < padded; i += 2) {
        Double2 x, y, z;
        std::memcpy(&x, &px_[i], sizeof(x));
        std::memcpy(&y, &py_[i], sizeof(y));
        std::memcpy(&z, &pz_[i], sizeof(z));
        const Double2 value = nx * x + ny * y + nz * z;
        top = value > top ? value : top;
      }
      if (std::max(top[0], top[1]) - face.d > 100.0 * eps_) return false;
    }
    // Faces renumbered in the order they are kept.
    const size_t kept = alive_.size();
    out.triangles.resize(kept * 3);
    out.neighbours.resize(kept * 3);
    out.normals.resize(kept);
    for (uint32_t k = 0; k < kept; ++k) faces_[alive_[k]].stamp = k;
    for (size_t k = 0; k < kept; ++k) {
      const Face& face = faces_[alive_[k]];
      for (int e = 0; e < 3; ++e) {
        out.triangles[3 * k + size_t(e)] = face.v[e];
        out.neighbours[3 * k + size_t(e)] = faces_[size_t(Across(face, e))].stamp;
      }
      out.normals[k] = face.normal;
    }
    return !alive_.empty();
  }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  struct Face {
    uint32_t v[3];
    glm::dvec3 normal;
    double d;
    bool alive;
    uint32_t stamp;  // which search last reached it
  };

  double Distance(const Face& f, uint32_t i) const { return glm::dot(f.normal, p_[i]) - f.d; }
  // The face across edge e of face f.
  int32_t Across(const Face& f, int e) const { return edgeFace_[size_t(f.v[(e + 1) % 3]) * n_ + f.v[e]]; }

  void Compact() {
    size_t kept = 0;
    for (uint32_t f : alive_) {
      if (faces_[f].alive) alive_[kept++] = f;
    }
    alive_.resize(kept);
  }

  // Four points that span a volume, ordered so that the first three wind clockwise seen from the
  // fourth (the faces made from them then face out).
  bool Simplex(uint32_t* v) const {
    auto farthest = [&](auto&& measure) {
      uint32_t best = 0;
      double bestValue = -1.0;
      for (uint32_t i = 0; i < n_; ++i) {
        const double value = measure(p_[i]);
        if (value > bestValue) {
          bestValue = value;
          best = i;
        }
      }
      return std::pair{best, bestValue};
    };
    v[0] = farthest([](const glm::dvec3& q) { return -q.x; }).first;
    const glm::dvec3 a = p_[v[0]];
    auto [b, db] = farthest([&](const glm::dvec3& q) { return glm::length(q - a); });
    if (db <= eps_) return false;
    v[1] = b;
    const glm::dvec3 axis = glm::normalize(p_[b] - a);
    auto [c, dc] = farthest([&](const glm::dvec3& q) { return glm::length(glm::cross(q - a, axis)); });
    if (dc <= eps_) return false;
    v[2] = c;
    const glm::dvec3 normal = glm::normalize(glm::cross(p_[b] - a, p_[c] - a));
    auto [d, dd] = farthest([&](const glm::dvec3& q) { return std::abs(glm::dot(q - a, normal)); });
    if (dd <= eps_) return false;
    v[3] = d;
    if (glm::dot(p_[d] - a, normal) > 0.0) std::swap(v[1], v[2]);
    return true;
  }

  // False if the face is too thin to have a direction, or an edge of it has a face already.
  bool AddFace(uint32_t a, uint32_t b, uint32_t c) {
    const glm::dvec3 ab = p_[b] - p_[a], ac = p_[c] - p_[a];
    const glm::dvec3 cross = glm::cross(ab, ac);
    // |ab x ac| > 1e-12 |ab| |ac|, squared: one root per face, not three.
    const double area = glm::dot(cross, cross);
    if (!(area > 1e-24 * glm::dot(ab, ab) * glm::dot(ac, ac))) return false;
    const glm::dvec3 normal = cross * (1.0 / std::sqrt(area));
    const uint32_t index = uint32_t(faces_.size());
    const uint32_t v[3] = {a, b, c};
    for (int e = 0; e < 3; ++e) {
      int32_t& owner = edgeFace_[size_t(v[e]) * n_ + v[(e + 1) % 3]];
      if (owner >= 0) return false;
      owner = int32_t(index);
    }
    faces_.push_back({{a, b, c}, normal, glm::dot(normal, p_[a]), true, 0});
    alive_.push_back(index);
    return true;
  }

  // The border of the faces stamped `inside`, as one ring of edges; false if it is not one ring.
  bool Horizon(uint32_t inside) {
    horizon_.clear();
    for (uint32_t f : patch_) {
      const Face& face = faces_[f];
      for (int e = 0; e < 3; ++e) {
        if (faces_[size_t(Across(face, e))].stamp != inside) horizon_.push_back({face.v[e], face.v[(e + 1) % 3]});
      }
    }
    bool ring = !horizon_.empty();
    for (const auto& [a, b] : horizon_) {
      ring &= next_[a] == kNone;
      next_[a] = b;
    }
    size_t steps = 0;
    if (ring) {
      for (uint32_t at = horizon_[0].first; steps <= horizon_.size() && at != kNone; at = next_[at]) {
        ++steps;
        if (next_[at] == horizon_[0].first) break;
      }
    }
    for (const auto& [a, b] : horizon_) next_[a] = kNone;
    return ring && steps == horizon_.size();
  }

  // Adds q if it is outside: the faces it sees are replaced by a fan to it. Which faces it sees is
  // settled as one patch grown from the face it is farthest above, so rounding on faces nearly in
  // line with it cannot tear the hull; if the patch has holes (faces it is within rounding of,
  // surrounded by ones it sees) they join it.
  bool Add(uint32_t q) {
    // Dropping the faces replaced since the last point, and the search, in one pass.
    // Without branches on what it finds: they would mostly guess wrong.
    int32_t seed = -1;
    double farthest = eps_;
    size_t kept = 0;
    const glm::dvec3 point = p_[q];
    for (uint32_t f : alive_) {
      const Face& face = faces_[f];
      alive_[kept] = f;
      kept += face.alive;
      const double distance = glm::dot(face.normal, point) - face.d;
      const bool farther = face.alive && distance > farthest;
      seed = farther ? int32_t(f) : seed;
      farthest = farther ? distance : farthest;
    }
    alive_.resize(kept);
    if (seed < 0) return true;  // inside or on the hull
    const uint32_t inside = ++stamp_;
    patch_.assign(1, uint32_t(seed));
    faces_[size_t(seed)].stamp = inside;
    for (size_t k = 0; k < patch_.size(); ++k) {
      const Face& face = faces_[patch_[k]];
      for (int e = 0; e < 3; ++e) {
        const int32_t other = Across(face, e);
        if (other < 0) return false;  // an open surface: something is wrong
        Face& next = faces_[size_t(other)];
        if (next.stamp != inside && Distance(next, q) > eps_) {
          next.stamp = inside;
          patch_.push_back(uint32_t(other));
        }
      }
    }
    if (!Horizon(inside)) {
      // Holes: the faces left must hang together, from the one q is farthest below.
      const uint32_t outside = ++stamp_;
      int32_t kept = -1;
      double nearest = INFINITY;
      for (uint32_t f : alive_) {
        if (faces_[f].stamp != inside && Distance(faces_[f], q) < nearest) {
          nearest = Distance(faces_[f], q);
          kept = int32_t(f);
        }
      }
      if (kept < 0) return false;  // q sees the whole hull
      stack_.assign(1, uint32_t(kept));
      faces_[size_t(kept)].stamp = outside;
      while (!stack_.empty()) {
        const Face& face = faces_[stack_.back()];
        stack_.pop_back();
        for (int e = 0; e < 3; ++e) {
          Face& next = faces_[size_t(Across(face, e))];
          if (next.stamp != inside && next.stamp != outside) {
            next.stamp = outside;
            stack_.push_back(uint32_t(Across(face, e)));
          }
        }
      }
      for (uint32_t f : alive_) {
        if (faces_[f].stamp != inside && faces_[f].stamp != outside) {
          faces_[f].stamp = inside;
          patch_.push_back(f);
        }
      }
      if (!Horizon(inside)) return false;
    }
    for (uint32_t f : patch_) {
      Face& face = faces_[f];
      face.alive = false;
      for (int e = 0; e < 3; ++e) edgeFace_[size_t(face.v[e]) * n_ + face.v[(e + 1) % 3]] = -1;
    }
    for (const auto& [a, b] : horizon_) {
      if (!AddFace(a, b, q)) return false;
    }
    return true;
  }

  std::vector<glm::dvec3> p_;
  std::vector<double> px_, py_, pz_;
  std::vector<Face> faces_;
  std::vector<int32_t> edgeFace_;  // the face on each directed edge (a * n + b), or -1
  std::vector<uint32_t> alive_, patch_, next_, stack_;
  std::vector<std::pair<uint32_t, uint32_t>> horizon_;
  std::vector<std::pair<double, uint32_t>> order_;
  uint32_t stamp_ = 0;
  double eps_ = 0.0;
  uint32_t n_ = 0;
};
thread_local SmallHull tSmallHull;
thread_local SmallHull::Result tSmallResult;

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
  // Whether every coordinate is finite, from the float bits in one pass the compiler vectorises
  // (with the sign cleared, infinity and NaN are above every finite value); only otherwise are the
  // finite points counted.
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  const float* coordinates = input.empty() ? nullptr : &input[0].x;
  int32_t maxBits = 0;
  for (size_t i = 0; i < input.size() * 3; ++i) {
    maxBits = std::max(maxBits, int32_t(std::bit_cast<uint32_t>(coordinates[i]) & 0x7fffffffu));
  }
  size_t finite = input.size();
  if (maxBits >= 0x7f800000) {
    finite = 0;
    for (const glm::vec3& p : input) finite += std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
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
    // The directions depend on the budget only: made once per thread and budget.
    thread_local std::vector<glm::vec3> directions;
    if (directions.size() != size_t(budget)) directions = SphereDirections(budget);
    // A hull that is grown to hold the cloud may start from nearly extreme points of a sample of
    // it; if that leaves it to grow by much, it starts again from the exact extremes.
    const uint32_t stride = uint32_t(points.size() / kSampledPoints);
    if (options.enclose && stride >= 2 && stride <= kMaxStride) {
      std::vector<glm::vec3> kept = SampledSupportPoints(points, directions, stride);
      if (Degeneracy(kept).empty() && hull.Compute(kept)) {
        hull.reduced_ = true;
        if (hull.Enclose(points, nullptr) <= kSampledGrowth) return hull;
      }
    }
    boxed.Reset(points);
    cloud = &boxed;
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
  if (options.enclose) hull.Enclose(points, cloud);
  return hull;
}

float ConvexHull::GrowToHold(const std::vector<glm::vec3>& cloud, const glm::vec3& centre) const {
  // How far out each point is, as a multiple of the hull about the centre: the largest of
  // dot(normal, p - centre) / (d - dot(normal, centre)) over the faces. That is a linear function
  // of the face's scaled normal, and its largest value over a convex hull's faces is found by
  // stepping to a better neighbouring face until there is none. Points come in mesh order, so each
  // walk starts on the face the last one ended on, mostly a step or two away.
  const Adjacency& adjacency = tAdjacency;
  std::vector<glm::vec3>& scaled = tScaledNormals;
  const size_t faces = planes_.size();
  scaled.resize(faces);
  for (size_t f = 0; f < faces; ++f) {
    const glm::vec3 normal(planes_[f]);
    const float reach = planes_[f].w - glm::dot(normal, centre);
    if (!(reach > 1e-20f)) return -1.0f;
    scaled[f] = normal / reach;
  }
  // Each face and its neighbours side by side in blocks of four (a triangle's fill one block; a
  // larger face's take more, the last padded with the face itself), so one step weighs four faces
  // at once in vector registers and moves, or stays, without a branch per face.
  std::vector<FaceStep>& steps = tSteps;
  std::vector<uint32_t>& stepStart = tStepStart;
  steps.clear();
  stepStart.resize(faces + 1);
  for (uint32_t f = 0; f < faces; ++f) {
    stepStart[f] = uint32_t(steps.size());
    const uint32_t first = adjacency.start[f], count = adjacency.start[f + 1] - first;
    for (uint32_t k = 0; k < count + 1; k += 4) {
      FaceStep& step = steps.emplace_back();
      for (uint32_t lane = 0; lane < 4; ++lane) {
        const uint32_t at = k + lane;
        const uint32_t to = at == 0 || at > count ? f : adjacency.neighbours[first + at - 1];
        step.x[lane] = scaled[to].x;
        step.y[lane] = scaled[to].y;
        step.z[lane] = scaled[to].z;
        step.to[lane] = to;
      }
    }
  }
  stepStart[faces] = uint32_t(steps.size());
  const FaceStep* step = steps.data();
  const uint32_t* start = stepStart.data();
  // One step of a walk for v (broadcast per axis) from face f: to the first neighbour that v lies
  // farther out of than f, or f itself with its value when there is none. That f is then the best
  // face of all: the scaled normals are the corners of a convex polytope (the hull's polar), on
  // whose edges a linear function has no local maximum that is not the largest.
  auto stepFrom = [step, start](uint32_t f, const Float4* v, float& value) {
    const FaceStep* s = step + start[f];
    const FaceStep* const last = step + start[f + 1];
    Float4 d = Load4(s->x) * v[0] + Load4(s->y) * v[1] + Load4(s->z) * v[2];
    value = d[0];
    const Float4 own = {d[0], d[0], d[0], d[0]};
    for (;;) {
      if (const unsigned better = LaneBits(d > own)) return s->to[std::countr_zero(better)];
      if (++s == last) return f;
      d = Load4(s->x) * v[0] + Load4(s->y) * v[1] + Load4(s->z) * v[2];
    }
  };
  float grow = 1.0f;
  uint32_t face = 0;
  for (const glm::vec3& p : cloud) {
    const glm::vec3 q = p - centre;
    const Float4 v[3] = {{q.x, q.x, q.x, q.x}, {q.y, q.y, q.y, q.y}, {q.z, q.z, q.z, q.z}};
    float value;
    for (uint32_t next = stepFrom(face, v, value); next != face; next = stepFrom(face, v, value)) face = next;
    grow = std::max(grow, value);
  }
  return grow;
}

float ConvexHull::Enclose(const std::vector<glm::vec3>& points, BoxedCloud* cloud) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points_) centre += p;
  centre /= float(points_.size());
  float grow = tAdjacency.complete ? GrowToHold(points, centre) : -1.0f;
  if (grow < 0.0f) {
    // No walk over this hull (a face made no plane): search the cloud along every face's normal.
    thread_local BoxedCloud boxed;
    if (!cloud) {
      boxed.Reset(points);
      cloud = &boxed;
    }
    grow = 1.0f;
    for (const glm::vec4& plane : planes_) {
      glm::vec3 normal(plane);
      float base = glm::dot(normal, centre), reach = plane.w - base;
      if (!(reach > 1e-20f)) continue;
      // Only points that would make the hull grow more than it already must are of interest, so
      // the search starts there and skips every box that cannot reach that far.
      uint32_t unused = 0;
      float farthest = cloud->Farthest(normal, base + reach * grow, unused);
      grow = std::max(grow, (farthest - base) / reach);
    }
  }
  if (grow <= 1.0f) return grow;
  // A hair more than the largest step, for the rounding in the faces' normals and offsets.
  grow *= 1.0f + 1e-5f;
  for (glm::vec3& p : points_) p = centre + (p - centre) * grow;
  for (glm::vec4& plane : planes_) {
    glm::vec3 normal(plane);
    plane.w = glm::dot(normal, centre) + (plane.w - glm::dot(normal, centre)) * grow;
  }
  return grow;
}

bool ConvexHull::Compute(const std::vector<glm::vec3>& points) {
  SmallHull::Result& hull = tSmallResult;
  if (points.size() > SmallHull::kMaxPoints || !tSmallHull.Build(points, hull)) return ComputeExactly(points);
  // The hull's corners, renumbered, and its triangles grouped into faces: triangles that meet at
  // an edge in one plane (a box's side is two) are one face with one plane.
  std::vector<uint32_t>& number = tNumber;
  number.assign(points.size(), kNoPlane);
  points_.clear();
  planes_.clear();
  triangles_ = hull.triangles;
  for (uint32_t& v : triangles_) {
    if (number[v] == kNoPlane) {
      number[v] = uint32_t(points_.size());
      points_.push_back(points[v]);
    }
    v = number[v];
  }
  const uint32_t triangleCount = uint32_t(triangles_.size() / 3);
  std::vector<uint32_t>& faceOf = tFaceOf;
  std::vector<uint32_t>& stack = tStack;
  std::vector<uint32_t>& members = tMembers;  // the triangles face by face
  faceOf.assign(triangleCount, kNoPlane);
  members.clear();
  for (uint32_t t = 0; t < triangleCount; ++t) {
    if (faceOf[t] != kNoPlane) continue;
    const uint32_t face = uint32_t(planes_.size());
    faceOf[t] = face;
    stack.assign(1, t);
    glm::dvec3 normal(0.0);
    while (!stack.empty()) {
      const uint32_t u = stack.back();
      stack.pop_back();
      members.push_back(u);
      normal += hull.normals[u];
      for (int e = 0; e < 3; ++e) {
        const uint32_t other = hull.neighbours[3 * u + uint32_t(e)];
        if (faceOf[other] != kNoPlane || glm::dot(hull.normals[other], hull.normals[t]) < 1.0 - 1e-9) continue;
        faceOf[other] = face;
        stack.push_back(other);
      }
    }
    planes_.push_back(glm::vec4(glm::vec3(glm::normalize(normal)), -INFINITY));
  }
  // Each plane through its face's outermost corner, so the hull's corners are all inside it.
  for (uint32_t t = 0; t < triangleCount; ++t) {
    glm::vec4& plane = planes_[faceOf[t]];
    for (int k = 0; k < 3; ++k) plane.w = std::max(plane.w, glm::dot(glm::vec3(plane), points_[triangles_[3 * t + uint32_t(k)]]));
  }
  // Which faces meet across an edge, for walking over the hull.
  Adjacency& adjacency = tAdjacency;
  adjacency.complete = true;
  // Faces were numbered as their triangles were gathered, so each face's triangles follow the
  // last face's in `members`; a mark per face keeps a neighbour from being listed twice.
  std::vector<uint32_t>& mark = tMark;
  mark.assign(planes_.size(), kNoPlane);
  adjacency.start.assign(planes_.size() + 1, 0);
  adjacency.neighbours.clear();
  for (uint32_t k = 0; k < triangleCount; ++k) {
    const uint32_t t = members[k], face = faceOf[t];
    for (int e = 0; e < 3; ++e) {
      const uint32_t other = faceOf[hull.neighbours[3 * t + uint32_t(e)]];
      if (other == face || mark[other] == face) continue;
      mark[other] = face;
      adjacency.neighbours.push_back(other);
    }
    adjacency.start[face + 1] = uint32_t(adjacency.neighbours.size());
  }
  valid_ = !planes_.empty();
  error_.clear();
  return valid_;
}

bool ConvexHull::ComputeExactly(const std::vector<glm::vec3>& points) {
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
  std::vector<uint32_t> planeOf(size_t(computer.faces.size()), kNoPlane);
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
    const float length = glm::length(normal);
    if (length <= 0.0f) continue;
    normal /= length;
    bool flip = glm::dot(normal, mid - centre) < 0.0f;
    if (flip) normal = -normal;
    float d = -INFINITY;
    for (uint32_t index : face) d = std::max(d, glm::dot(normal, points_[index]));
    planes_.push_back(glm::vec4(normal, d));
    planeOf[size_t(f)] = uint32_t(planes_.size() - 1);
    for (size_t i = 1; i + 1 < face.size(); ++i) {
      if (flip) triangles_.insert(triangles_.end(), {face[0], face[i + 1], face[i]});
      else triangles_.insert(triangles_.end(), {face[0], face[i], face[i + 1]});
    }
  }
  // Which planes meet across each edge, for walking over the hull; only when every face made a
  // plane (a walk must not meet a gap).
  Adjacency& adjacency = tAdjacency;
  adjacency.start.assign(planes_.size() + 1, 0);
  adjacency.neighbours.clear();
  adjacency.complete = planes_.size() == size_t(computer.faces.size());
  if (adjacency.complete) {
    const btConvexHullComputer::Edge* edges = &computer.edges[0];
    adjacency.faceOfEdge.assign(size_t(computer.edges.size()), kNoPlane);
    for (int f = 0; f < computer.faces.size(); ++f) {
      const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
      const btConvexHullComputer::Edge* edge = first;
      do {
        adjacency.faceOfEdge[size_t(edge - edges)] = planeOf[size_t(f)];
        edge = edge->getNextEdgeOfFace();
      } while (edge != first);
    }
    for (int f = 0; f < computer.faces.size(); ++f) {
      const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
      const btConvexHullComputer::Edge* edge = first;
      do {
        const uint32_t other = adjacency.faceOfEdge[size_t(edge->getReverseEdge() - edges)];
        if (other != kNoPlane && other != planeOf[size_t(f)]) adjacency.neighbours.push_back(other);
        edge = edge->getNextEdgeOfFace();
      } while (edge != first);
      adjacency.start[planeOf[size_t(f)] + 1] = uint32_t(adjacency.neighbours.size());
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
