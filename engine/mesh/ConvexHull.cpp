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

// a > b ? a : b per lane, in one instruction where there is one.
inline Float4 Max4(Float4 a, Float4 b) {
#if defined(__SSE__)
  return __builtin_ia32_maxps(a, b);
#else
  return a > b ? a : b;
#endif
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
using detail::Max4;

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
thread_local std::vector<uint32_t> tNumber, tFaceOf, tMembers, tMark;

// A face and three of the faces a walk may step to from it: their scaled normals, and the faces
// (the first lane, which is the face itself, holds where the face's next block is, or 0).
struct FaceStep {
  float x[4], y[4], z[4];
  uint32_t to[4];
};
thread_local std::vector<FaceStep> tSteps;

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
  // Squared distances: the same order without a root per point.
  auto squared = [](const glm::vec3& v) { return glm::dot(v, v); };
  auto [b0, d0] = farthest([&](const glm::vec3& p) { return squared(p - a); });
  auto [b, db] = farthest([&](const glm::vec3& p) { return squared(p - b0); });
  if (db <= tolerance * tolerance) return "all points coincide";
  glm::vec3 axis = glm::normalize(b - b0);
  auto [c, dc] = farthest([&](const glm::vec3& p) {
    glm::vec3 r = p - b0;
    return squared(r - axis * glm::dot(r, axis));
  });
  if (dc <= tolerance * tolerance) return "the points are collinear";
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
  thread_local std::vector<float> sx, sy, sz;
  thread_local std::vector<Float4> runningMost, runningOther;
  const uint32_t count = uint32_t(points.size());
  const uint32_t samples = (count + stride - 1) / stride, padded = (samples + 7) / 8 * 8;
  // The sample is searched in chunks, and each direction's best so far kept after every chunk:
  // the first chunk whose best so far is the best of all holds the first sample that has it, and
  // only that chunk is weighed again to find it. Two groups of four go to separate maxima, so
  // that each maximum waits on the one before it half as often.
  constexpr uint32_t kChunk = 64;
  const uint32_t chunks = (padded + kChunk - 1) / kChunk;
  for (auto* v : {&sx, &sy, &sz}) v->resize(padded);
  runningMost.resize(chunks);
  runningOther.resize(chunks);
  for (uint32_t k = 0; k < padded; ++k) {
    const glm::vec3& p = points[std::min(k, samples - 1) * stride];
    sx[k] = p.x;
    sy[k] = p.y;
    sz[k] = p.z;
  }
  std::vector<uint32_t> index(directions.size());
  std::vector<float> top(directions.size());
  auto highest = [](const Float4& v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); };
  // The largest value over the sample for two directions at a time (they share the loads).
  for (size_t j = 0; j < directions.size(); j += 2) {
    const glm::vec3 &d = directions[j], &e = directions[std::min(j + 1, directions.size() - 1)];
    const Float4 dx = {d.x, d.x, d.x, d.x}, dy = {d.y, d.y, d.y, d.y}, dz = {d.z, d.z, d.z, d.z};
    const Float4 ex = {e.x, e.x, e.x, e.x}, ey = {e.y, e.y, e.y, e.y}, ez = {e.z, e.z, e.z, e.z};
    Float4 most[2], other[2];
    most[0] = most[1] = other[0] = other[1] = Float4{-INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (uint32_t c = 0; c < chunks; ++c) {
      const uint32_t end = std::min(padded, (c + 1) * kChunk);
      for (uint32_t k = c * kChunk; k < end; k += 8) {
        for (uint32_t h = 0; h < 2; ++h) {
          const Float4 x = Load4(&sx[k + 4 * h]), y = Load4(&sy[k + 4 * h]), z = Load4(&sz[k + 4 * h]);
          most[h] = Max4(x * dx + y * dy + z * dz, most[h]);
          other[h] = Max4(x * ex + y * ey + z * ez, other[h]);
        }
      }
      runningMost[c] = Max4(most[0], most[1]);
      runningOther[c] = Max4(other[0], other[1]);
    }
    for (size_t t = 0; t < 2 && j + t < directions.size(); ++t) {
      const std::vector<Float4>& running = t == 0 ? runningMost : runningOther;
      const glm::vec3& u = t == 0 ? d : e;
      const float high = highest(running[chunks - 1]);
      uint32_t c = 0;
      while (c + 1 < chunks && highest(running[c]) < high) ++c;
      // The chunk again, on its own: its best and the first sample that has it.
      const Float4 ux = {u.x, u.x, u.x, u.x}, uy = {u.y, u.y, u.y, u.y}, uz = {u.z, u.z, u.z, u.z};
      const uint32_t begin = c * kChunk, end = std::min(padded, begin + kChunk);
      Float4 values[kChunk / 4];
      Float4 best = {-INFINITY, -INFINITY, -INFINITY, -INFINITY};
      for (uint32_t k = begin; k < end; k += 4) {
        const Float4 v = Load4(&sx[k]) * ux + Load4(&sy[k]) * uy + Load4(&sz[k]) * uz;
        values[(k - begin) / 4] = v;
        best = Max4(v, best);
      }
      const float chunkHigh = highest(best);
      const Float4 match = {chunkHigh, chunkHigh, chunkHigh, chunkHigh};
      index[j + t] = begin;  // stays if the sums overflowed: the climb and the growth make up for it
      top[j + t] = chunkHigh;
      for (uint32_t k = begin; k < end; k += 4) {
        if (const unsigned at = LaneBits(values[(k - begin) / 4] == match)) {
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
    // The coordinates once more by axis, padded to whole groups of four, for the check at the end.
    const uint32_t padded = (n + 3) / 4 * 4;
    for (auto* axis : {&px_, &py_, &pz_}) axis->resize(padded);
    glm::dvec3 lo(input[0]), hi(input[0]);
    for (uint32_t i = 0; i < padded; ++i) {
      const glm::vec3& point = input[std::min(i, n - 1)];
      const glm::dvec3 p(point);
      if (i < n) p_[i] = p;
      px_[i] = point.x;
      py_[i] = point.y;
      pz_[i] = point.z;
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
    // Room for the faces a build of this many points mostly makes; more is made if it runs out.
    // The planes not used yet are of faces no point is above.
    const size_t room = size_t(n) * 8 + 16;
    faces_.reserve(room);
    for (auto* axis : {&planeX_, &planeY_, &planeZ_}) axis->resize(room);
    planeD_.assign(room, INFINITY);
    stamp_ = 0;
    uint32_t start[4];
    if (!Simplex(start)) return false;
    // The first four faces and which of them meet across each edge.
    const uint32_t tetra[4][3] = {{start[0], start[1], start[2]}, {start[0], start[3], start[1]},
                                  {start[1], start[3], start[2]}, {start[2], start[3], start[0]}};
    centre_ = (p_[start[0]] + p_[start[1]] + p_[start[2]] + p_[start[3]]) * 0.25;
    for (const auto& t : tetra) {
      Plane plane;
      if (!PlaneOf(t[0], t[1], t[2], plane)) return false;
      AddFace(t[0], t[1], t[2], plane);
    }
    for (Face& face : faces_) {
      for (int e = 0; e < 3; ++e) {
        const uint32_t a = face.v[e], b = face.v[(e + 1) % 3];
        for (uint32_t g = 0; g < 4; ++g) {
          const Face& other = faces_[g];
          for (int k = 0; k < 3; ++k) {
            if (other.v[k] == b && other.v[(k + 1) % 3] == a) face.across[e] = g;
          }
        }
      }
    }
    next_.assign(n, kNone);
    // Farthest from the middle of the cloud first: corners come before the points on the faces
    // between them, which then fall inside or on the hull and are not kept as corners.
    const glm::dvec3 middle = (lo + hi) * 0.5;
    order_.clear();
    for (uint32_t q = 0; q < n; ++q) {
      if (q != start[0] && q != start[1] && q != start[2] && q != start[3]) {
        const glm::dvec3 r = p_[q] - middle;
        order_.push_back({-glm::dot(r, r), q});  // squared: the same order without a root
      }
    }
    std::sort(order_.begin(), order_.end());
    for (const auto& [distance, q] : order_) {
      if (!Add(q)) return false;
    }
    Compact();
    // Every point inside every face but for rounding on faces nearly in line with it (which the
    // growing to hold the cloud covers), or the hull is not to be trusted. In float, four points at
    // a time: its rounding is a few eps_, far below the hundred allowed.
    // Two faces at a time, sharing the loads of the points.
    for (size_t k = 0; k < alive_.size(); k += 2) {
      const uint32_t f[2] = {alive_[k], alive_[std::min(k + 1, alive_.size() - 1)]};
      Float4 nx[2], ny[2], nz[2], top[2];
      for (int h = 0; h < 2; ++h) {
        const float x = float(planeX_[f[h]]), y = float(planeY_[f[h]]), z = float(planeZ_[f[h]]);
        nx[h] = Float4{x, x, x, x};
        ny[h] = Float4{y, y, y, y};
        nz[h] = Float4{z, z, z, z};
        top[h] = Float4{-INFINITY, -INFINITY, -INFINITY, -INFINITY};
      }
      for (uint32_t i = 0; i < padded; i += 4) {
        const Float4 x = Load4(&px_[i]), y = Load4(&py_[i]), z = Load4(&pz_[i]);
        top[0] = Max4(nx[0] * x + ny[0] * y + nz[0] * z, top[0]);
        top[1] = Max4(nx[1] * x + ny[1] * y + nz[1] * z, top[1]);
      }
      for (int h = 0; h < 2; ++h) {
        const double most = std::max(std::max(top[h][0], top[h][1]), std::max(top[h][2], top[h][3]));
        if (most - planeD_[f[h]] > 100.0 * eps_) return false;
      }
    }
    // Faces renumbered in the order they are kept.
    const size_t kept = alive_.size();
    out.triangles.resize(kept * 3);
    out.neighbours.resize(kept * 3);
    out.normals.resize(kept);
    for (uint32_t k = 0; k < kept; ++k) faces_[alive_[k]].stamp = k;
    for (size_t k = 0; k < kept; ++k) {
      const uint32_t f = alive_[k];
      const Face& face = faces_[f];
      for (int e = 0; e < 3; ++e) {
        out.triangles[3 * k + size_t(e)] = face.v[e];
        out.neighbours[3 * k + size_t(e)] = faces_[face.across[e]].stamp;
      }
      out.normals[k] = glm::dvec3(planeX_[f], planeY_[f], planeZ_[f]);
    }
    return !alive_.empty();
  }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  // How far above a face a point must be, in rounding tolerances, to be seen from it for certain.
  static constexpr double kClearlyAbove = 1000.0;
  struct Face {
    uint32_t v[3];
    uint32_t across[3];  // the face on the other side of edge e, from v[e] to v[e + 1]
    uint32_t stamp;      // which search last reached it
    bool alive;
    glm::dvec3 scaled;  // the unit normal over the centre's distance from the plane
  };
  // An edge of the border of the faces a point sees: from a to b, with the face beyond it that
  // stays and the number of that face's edge.
  struct Rim {
    uint32_t a, b, beyond, beyondEdge;
  };

  double Distance(uint32_t f, uint32_t i) const {
    const glm::dvec3& p = p_[i];
    return planeX_[f] * p.x + planeY_[f] * p.y + planeZ_[f] * p.z - planeD_[f];
  }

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
    // Squared distances: the same order without a root per point.
    auto squared = [](const glm::dvec3& q) { return glm::dot(q, q); };
    auto [b, db] = farthest([&](const glm::dvec3& q) { return squared(q - a); });
    if (db <= eps_ * eps_) return false;
    v[1] = b;
    const glm::dvec3 axis = glm::normalize(p_[b] - a);
    auto [c, dc] = farthest([&](const glm::dvec3& q) { return squared(glm::cross(q - a, axis)); });
    if (dc <= eps_ * eps_) return false;
    v[2] = c;
    const glm::dvec3 normal = glm::normalize(glm::cross(p_[b] - a, p_[c] - a));
    auto [d, dd] = farthest([&](const glm::dvec3& q) { return std::abs(glm::dot(q - a, normal)); });
    if (dd <= eps_) return false;
    v[3] = d;
    if (glm::dot(p_[d] - a, normal) > 0.0) std::swap(v[1], v[2]);
    return true;
  }

  // The plane of triangle (a, b, c) as a unit normal and offset, and its normal scaled by the
  // inverse of its distance from the centre; false if it is too thin to have a direction.
  struct Plane {
    glm::dvec3 normal, scaled;
    double d;
  };
  bool PlaneOf(uint32_t a, uint32_t b, uint32_t c, Plane& plane) const {
    const glm::dvec3 ab = p_[b] - p_[a], ac = p_[c] - p_[a];
    const glm::dvec3 cross = glm::cross(ab, ac);
    // |ab x ac| > 1e-12 |ab| |ac|, squared: one root per face, not three.
    const double area = glm::dot(cross, cross);
    if (!(area > 1e-24 * glm::dot(ab, ab) * glm::dot(ac, ac))) return false;
    // The unit normal is the cross product over its length, the scaled normal the cross product
    // over its reach beyond the centre: one division gives both inverses. The centre is inside
    // every face by construction; a face it is (nearly) on has no scaled normal, and walks that
    // meet it give way to a full search.
    const double length = std::sqrt(area);
    const double reach = glm::dot(cross, p_[a] - centre_);
    if (reach > eps_ * length) {
      const double inverse = 1.0 / (length * reach);
      plane.normal = cross * (reach * inverse);
      plane.scaled = cross * (length * inverse);
    } else {
      plane.normal = cross * (1.0 / length);
      plane.scaled = glm::dvec3(0.0);
    }
    plane.d = glm::dot(plane.normal, p_[a]);
    return true;
  }

  // A new face with its plane (its neighbours are set by the caller).
  void AddFace(uint32_t a, uint32_t b, uint32_t c, const Plane& plane) {
    const uint32_t index = uint32_t(faces_.size());
    Face& face = faces_.emplace_back();
    face.v[0] = a;
    face.v[1] = b;
    face.v[2] = c;
    face.across[0] = face.across[1] = face.across[2] = kNone;
    face.stamp = 0;
    face.alive = true;
    face.scaled = plane.scaled;
    alive_.push_back(index);
    if (planeD_.size() < index + 4) MorePlanes();
    planeX_[index] = plane.normal.x;
    planeY_[index] = plane.normal.y;
    planeZ_[index] = plane.normal.z;
    planeD_[index] = plane.d;
  }

  // A face to grow the patch of faces q sees from, or -1 if it sees none. Mostly found by stepping
  // from the newest face to a neighbour that q is farther out of, measured against the faces'
  // distances from the centre: that measure is linear in the faces' scaled normals, which are the
  // corners of a convex polytope (the hull's polar), so a face no neighbour beats is the best of
  // all. Only a face q is clearly above will do: one it is barely above may be one that rounding
  // tilted towards it, away from the faces it really sees. Otherwise (points on or near the hull,
  // ties on flat parts) the face q is farthest above is searched for among all.
  int32_t SeenFace(uint32_t q) const {
    const glm::dvec3 r = p_[q] - centre_;
    uint32_t f = uint32_t(faces_.size() - 1);
    double value = glm::dot(faces_[f].scaled, r);
    for (bool moved = true; moved;) {
      moved = false;
      for (int e = 0; e < 3; ++e) {
        const uint32_t g = faces_[f].across[e];
        const double v = glm::dot(faces_[g].scaled, r);
        if (v > value) {
          f = g;
          value = v;
          moved = true;
        }
      }
    }
    if (value > 1.0) {
      // Beyond f, but perhaps only just while well above a neighbour: climb to the neighbour q is
      // farther above until there is none.
      double distance = Distance(f, q);
      for (bool moved = distance <= kClearlyAbove * eps_; moved;) {
        moved = false;
        for (int e = 0; e < 3; ++e) {
          const uint32_t g = faces_[f].across[e];
          const double d = Distance(g, q);
          if (d > distance) {
            f = g;
            distance = d;
            moved = distance <= kClearlyAbove * eps_;
          }
        }
      }
      if (distance > kClearlyAbove * eps_) return int32_t(f);
    }
    return FarthestFace(p_[q]);
  }

  // Doubles the room for planes; the ones not used yet are of faces no point is above.
  [[gnu::noinline]] void MorePlanes() {
    const size_t room = planeD_.size() * 2;
    for (auto* axis : {&planeX_, &planeY_, &planeZ_}) axis->resize(room);
    planeD_.resize(room, INFINITY);
  }

  // The face that `point` is farthest above, by more than eps_, or -1; on a tie the first made.
  // Every face made so far is weighed, four at a time in vector registers: the ones replaced are
  // never above anything, and weighing them costs less than keeping them out.
  int32_t FarthestFace(const glm::dvec3& point) const {
    using Double2 = double __attribute__((vector_size(16)));
    auto load = [](const double* at) {
      Double2 v;
      std::memcpy(&v, at, sizeof(v));
      return v;
    };
    const Double2 x = {point.x, point.x}, y = {point.y, point.y}, z = {point.z, point.z};
    Double2 best[2] = {{eps_, eps_}, {eps_, eps_}}, at[2] = {{-1.0, -1.0}, {-1.0, -1.0}};
    Double2 id[2] = {{0.0, 1.0}, {2.0, 3.0}};
    const Double2 four = {4.0, 4.0};
    const size_t count = faces_.size();
    for (size_t f = 0; f < count; f += 4) {
      for (int h = 0; h < 2; ++h) {
        const size_t k = f + size_t(2 * h);
        const Double2 distance =
            load(&planeX_[k]) * x + load(&planeY_[k]) * y + load(&planeZ_[k]) * z - load(&planeD_[k]);
        const auto farther = distance > best[h];
        best[h] = farther ? distance : best[h];
        at[h] = farther ? id[h] : at[h];
        id[h] += four;
      }
    }
    double value = eps_, face = -1.0;
    for (int h = 0; h < 2; ++h) {
      for (int lane = 0; lane < 2; ++lane) {
        const double v = best[h][lane], f = at[h][lane];
        if (f >= 0.0 && (v > value || (v == value && f < face))) {
          value = v;
          face = f;
        }
      }
    }
    return int32_t(face);
  }

  // The border of the faces stamped `inside`, in rim_ as one ring of edges in order; false if it
  // is not one ring.
  bool Horizon(uint32_t inside) {
    rim_.clear();
    for (uint32_t f : patch_) {
      const Face& face = faces_[f];
      for (int e = 0; e < 3; ++e) {
        const uint32_t beyond = face.across[e];
        const Face& other = faces_[beyond];
        if (other.stamp == inside) continue;
        const uint32_t beyondEdge = other.across[0] == f ? 0u : other.across[1] == f ? 1u : 2u;
        rim_.push_back({face.v[e], face.v[(e + 1) % 3], beyond, beyondEdge});
      }
    }
    if (rim_.empty()) return false;
    bool ring = true;
    for (uint32_t k = 0; k < rim_.size(); ++k) {
      ring &= next_[rim_[k].a] == kNone;
      next_[rim_[k].a] = k;
    }
    if (ring) {
      // In order, each edge starting where the last one ends, back to the first.
      ring_.clear();
      uint32_t k = 0;
      do {
        ring_.push_back(k);
        k = next_[rim_[k].b];
      } while (k != kNone && k != 0 && ring_.size() < rim_.size());
      ring = k == 0 && ring_.size() == rim_.size();
    }
    for (const Rim& edge : rim_) next_[edge.a] = kNone;
    return ring;
  }

  // Adds q if it is outside: the faces it sees are replaced by a fan to it. Which faces it sees is
  // settled as one patch grown from the face it is farthest above, so rounding on faces nearly in
  // line with it cannot tear the hull; if the patch has holes (faces it is within rounding of,
  // surrounded by ones it sees) they join it.
  bool Add(uint32_t q) {
    const int32_t seed = SeenFace(q);
    if (seed < 0) return true;  // inside or on the hull
    const uint32_t inside = ++stamp_;
    patch_.assign(1, uint32_t(seed));
    faces_[size_t(seed)].stamp = inside;
    for (size_t k = 0; k < patch_.size(); ++k) {
      const Face& face = faces_[patch_[k]];
      for (int e = 0; e < 3; ++e) {
        const uint32_t other = face.across[e];
        Face& next = faces_[other];
        if (next.stamp != inside && Distance(other, q) > eps_) {
          next.stamp = inside;
          patch_.push_back(other);
        }
      }
    }
    if (!Horizon(inside)) {
      // Holes: the faces left must hang together, from the one q is farthest below.
      Compact();
      const uint32_t outside = ++stamp_;
      int32_t kept = -1;
      double nearest = INFINITY;
      for (uint32_t f : alive_) {
        if (faces_[f].stamp != inside && Distance(f, q) < nearest) {
          nearest = Distance(f, q);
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
          Face& next = faces_[face.across[e]];
          if (next.stamp != inside && next.stamp != outside) {
            next.stamp = outside;
            stack_.push_back(face.across[e]);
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
      faces_[f].alive = false;
      planeD_[f] = INFINITY;  // no point is ever above it again
    }
    // The fan, one face per rim edge in ring order: each meets the face beyond its rim edge and
    // the fan's faces before and after it.
    // The planes first, on their own: their roots and divisions then overlap.
    const uint32_t first = uint32_t(faces_.size()), count = uint32_t(ring_.size());
    fan_.resize(count);
    bool flat = false;
    for (uint32_t k = 0; k < count; ++k) flat |= !PlaneOf(rim_[ring_[k]].a, rim_[ring_[k]].b, q, fan_[k]);
    if (flat) return false;
    for (uint32_t k = 0; k < count; ++k) {
      const Rim& edge = rim_[ring_[k]];
      AddFace(edge.a, edge.b, q, fan_[k]);
      Face& face = faces_.back();
      face.across[0] = edge.beyond;
      face.across[1] = first + (k + 1 == count ? 0 : k + 1);
      face.across[2] = first + (k == 0 ? count - 1 : k - 1);
      faces_[edge.beyond].across[edge.beyondEdge] = first + k;
    }
    return true;
  }

  std::vector<glm::dvec3> p_;
  std::vector<float> px_, py_, pz_;                        // the points by axis, for the check at the end
  std::vector<double> planeX_, planeY_, planeZ_, planeD_;  // every face's plane by axis, by face number
  std::vector<Face> faces_;
  std::vector<uint32_t> alive_, patch_, next_, stack_, ring_;
  std::vector<Rim> rim_;
  std::vector<Plane> fan_;
  std::vector<std::pair<double, uint32_t>> order_;
  glm::dvec3 centre_{0.0};  // inside every hull on the way: the first four corners' average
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
  // Whether every coordinate is finite, from the float bits four at a time (infinity and NaN have
  // every exponent bit set); only otherwise are the finite points counted.
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  const float* coordinates = input.empty() ? nullptr : &input[0].x;
  const size_t total = input.size() * 3;
  const Int4 exponent = {0x7f800000, 0x7f800000, 0x7f800000, 0x7f800000};
  Int4 unusual = {0, 0, 0, 0};
  size_t at = 0;
  for (; at + 4 <= total; at += 4) {
    Int4 bits;
    std::memcpy(&bits, coordinates + at, sizeof(bits));
    unusual |= (bits & exponent) == exponent;
  }
  bool notFinite = LaneBits(unusual) != 0;
  for (; at < total; ++at) notFinite |= (std::bit_cast<uint32_t>(coordinates[at]) & 0x7f800000u) == 0x7f800000u;
  size_t finite = input.size();
  if (notFinite) {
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
  // Each face and its neighbours side by side in blocks of four, face f's first block at f (a
  // triangle's neighbours fill it; a larger face's go on in blocks after all the first ones, each
  // led by the face itself and the last padded with it), so one step weighs four faces at once in
  // vector registers and moves, or stays, without a branch per face.
  std::vector<FaceStep>& steps = tSteps;
  steps.resize(faces);
  for (uint32_t f = 0; f < faces; ++f) {
    const uint32_t first = adjacency.start[f], count = adjacency.start[f + 1] - first;
    uint32_t block = f;
    for (uint32_t k = 0; k < std::max(count, 1u); k += 3) {
      if (k > 0) {
        steps[block].to[0] = uint32_t(steps.size());
        block = uint32_t(steps.size());
        steps.emplace_back();
      }
      FaceStep& step = steps[block];
      for (uint32_t lane = 0; lane < 4; ++lane) {
        const uint32_t to = lane == 0 || k + lane > count ? f : adjacency.neighbours[first + k + lane - 1];
        step.x[lane] = scaled[to].x;
        step.y[lane] = scaled[to].y;
        step.z[lane] = scaled[to].z;
        step.to[lane] = to;
      }
      step.to[0] = 0;
    }
  }
  const FaceStep* step = steps.data();
  // Each point steps from face f to the first neighbour that it lies farther out of than f, until
  // there is none: that f is then the best face of all, since the scaled normals are the corners
  // of a convex polytope (the hull's polar), on whose edges a linear function has no local
  // maximum that is not the largest. Points come in mesh order, so each walk starts on the face
  // the last one ended on, mostly the one it ends on too.
  float grow = 1.0f;
  uint32_t face = 0;
  for (const glm::vec3& p : cloud) {
    const glm::vec3 q = p - centre;
    const Float4 x = {q.x, q.x, q.x, q.x}, y = {q.y, q.y, q.y, q.y}, z = {q.z, q.z, q.z, q.z};
    float value;
    for (;;) {
      const FaceStep* s = step + face;
      Float4 d = Load4(s->x) * x + Load4(s->y) * y + Load4(s->z) * z;
      value = d[0];
      const Float4 own = {value, value, value, value};
      unsigned better = LaneBits(d > own);
      while (!better && s->to[0] != 0) {
        s = step + s->to[0];
        d = Load4(s->x) * x + Load4(s->y) * y + Load4(s->z) * z;
        better = LaneBits(d > own);
      }
      if (!better) break;
      face = s->to[std::countr_zero(better)];
    }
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
  points_.reserve(points.size());
  planes_.reserve(hull.triangles.size() / 3);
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
  std::vector<uint32_t>& members = tMembers;  // the triangles face by face
  faceOf.assign(triangleCount, kNoPlane);
  members.resize(triangleCount);
  uint32_t gathered = 0;
  for (uint32_t t = 0; t < triangleCount; ++t) {
    if (faceOf[t] != kNoPlane) continue;
    const uint32_t face = uint32_t(planes_.size());
    faceOf[t] = face;
    // The face's triangles so far are the queue of those whose neighbours are still to be seen.
    const uint32_t begin = gathered;
    members[gathered++] = t;
    glm::dvec3 normal(0.0);
    for (uint32_t k = begin; k < gathered; ++k) {
      const uint32_t u = members[k];
      normal += hull.normals[u];
      for (int e = 0; e < 3; ++e) {
        const uint32_t other = hull.neighbours[3 * u + uint32_t(e)];
        if (faceOf[other] != kNoPlane || glm::dot(hull.normals[other], hull.normals[t]) < 1.0 - 1e-9) continue;
        faceOf[other] = face;
        members[gathered++] = other;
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
  adjacency.neighbours.resize(size_t(triangleCount) * 3);  // at most one per triangle edge
  uint32_t* neighbours = adjacency.neighbours.data();
  uint32_t listed = 0;
  for (uint32_t k = 0; k < triangleCount; ++k) {
    const uint32_t t = members[k], face = faceOf[t];
    for (int e = 0; e < 3; ++e) {
      const uint32_t other = faceOf[hull.neighbours[3 * t + uint32_t(e)]];
      if (other == face || mark[other] == face) continue;
      mark[other] = face;
      neighbours[listed++] = other;
    }
    adjacency.start[face + 1] = listed;
  }
  adjacency.neighbours.resize(listed);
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
