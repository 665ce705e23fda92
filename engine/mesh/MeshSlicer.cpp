#include "engine/mesh/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/mesh/PolygonTriangulator.h"

namespace engine::mesh {
namespace {

constexpr uint32_t kNone = 0xffffffffu;
// Vertex side codes; OR-ing a triangle's three codes tells where it lies.
constexpr uint8_t kOn = 0, kBelow = 1, kAbove = 2, kBoth = 3;

uint64_t EdgeKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

inline void Push3(std::vector<uint32_t>& v, uint32_t a, uint32_t b, uint32_t c) {
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
}

bool PositionLess(const glm::vec3& a, const glm::vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

struct CutVertex {
  uint32_t lower, upper;
};

// Open-addressing map from a mesh edge to its cut vertices. Only edges the plane crosses go in,
// about the square root of the triangle count, so a small flat table beats a node-based map.
class CutTable {
 public:
  void Reset(size_t expected) {
    size_t capacity = 64;
    while (capacity < expected * 4) capacity *= 2;
    keys_.assign(capacity, kEmpty);
    values_.resize(capacity);
    size_ = 0;
  }
  // The slot for `key`, and whether it was just added (its value is then to be filled in).
  std::pair<CutVertex*, bool> Find(uint64_t key) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    size_t mask = keys_.size() - 1;
    for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
      if (keys_[slot] == key) return {&values_[slot], false};
      if (keys_[slot] == kEmpty) {
        keys_[slot] = key;
        ++size_;
        return {&values_[slot], true};
      }
    }
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  static size_t Hash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20); }
  void Grow() {
    std::vector<uint64_t> keys = std::move(keys_);
    std::vector<CutVertex> values = std::move(values_);
    keys_.assign(keys.size() * 2, kEmpty);
    values_.resize(keys_.size());
    size_t mask = keys_.size() - 1;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      size_t slot = Hash(keys[i]) & mask;
      while (keys_[slot] != kEmpty) slot = (slot + 1) & mask;
      keys_[slot] = keys[i];
      values_[slot] = values[i];
    }
  }
  std::vector<uint64_t> keys_;
  std::vector<CutVertex> values_;
  size_t size_ = 0;
};

// Working arrays kept per thread between slices: a cut in a game frame should not pay for a
// dozen allocations of buffers it throws away.
struct Scratch {
  std::vector<float> distance;
  std::vector<uint8_t> code;
  std::vector<uint32_t> lowerIndex, upperIndex;
  std::vector<std::pair<uint32_t, uint32_t>> capEdges, lowerRuns, upperRuns;
  CutTable cuts;
  // Outline chaining.
  std::vector<uint32_t> ends, order, positionId, representative, loopVertices, loopStarts, loopIds, degree;
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  std::vector<uint8_t> used, visits;
  // Cap building: every outline point in loop order, the corners kept for the triangulator, and
  // for each kept corner the next one (the points between lie on a straight run).
  std::vector<glm::dvec2> points;
  std::vector<uint32_t> vertexOf, nextKept, loopOf, loopBegin, loopEnd, capLower, capUpper, capTriangles;
  std::vector<std::vector<uint32_t>> pointLoops;
  PolygonTriangulator::Result triangulation;
};
thread_local Scratch tScratch;

class Slicer {
 public:
  Slicer(const Mesh& in, const glm::vec3& normal, float offset, const MeshSlicer::Options& options)
      : in_(in),
        n_(normal),
        offset_(offset),
        options_(options),
        distance_(tScratch.distance),
        code_(tScratch.code),
        lowerIndex_(tScratch.lowerIndex),
        upperIndex_(tScratch.upperIndex),
        capEdges_(tScratch.capEdges),
        cuts_(tScratch.cuts) {
    capEdges_.clear();
  }

  // Returns false when the plane leaves every vertex on one side; sets error_ for bad input.
  bool Classify() {
    const size_t count = in_.positions.size();
    distance_.resize(count);
    float maxCoord = std::abs(offset_);
    bool finite = true;
    for (size_t i = 0; i < count; ++i) {
      const glm::vec3& p = in_.positions[i];
      float d = p.x * n_.x + p.y * n_.y + p.z * n_.z - offset_;
      distance_[i] = d;
      finite &= std::isfinite(d);
      maxCoord = std::max(maxCoord, std::max(std::abs(p.x), std::max(std::abs(p.y), std::abs(p.z))));
    }
    if (!finite) {
      error_ = true;
      return false;
    }
    // Points this close to the plane are on it: float noise in the distance must not make slivers.
    const float eps = 2e-6f * maxCoord + 1e-30f;
    maxCoord_ = maxCoord;
    eps_ = eps;
    // Side codes, each side's vertex numbering, and the runs of consecutive vertices each side
    // keeps (meshes store neighbours together, so a cut leaves few long runs to copy).
    code_.resize(count);
    lowerIndex_.resize(count);
    upperIndex_.resize(count);
    std::vector<std::pair<uint32_t, uint32_t>>& lowerRuns = tScratch.lowerRuns;
    std::vector<std::pair<uint32_t, uint32_t>>& upperRuns = tScratch.upperRuns;
    lowerRuns.clear();
    upperRuns.clear();
    uint32_t nextLower = 0, nextUpper = 0;
    bool inLower = false, inUpper = false;
    for (size_t i = 0; i < count; ++i) {
      float d = distance_[i];
      uint8_t code = d > eps ? kAbove : (d < -eps ? kBelow : kOn);
      code_[i] = code;
      bool lower = code != kAbove, upper = code != kBelow;
      lowerIndex_[i] = lower ? nextLower : kNone;
      upperIndex_[i] = upper ? nextUpper : kNone;
      nextLower += lower;
      nextUpper += upper;
      if (lower != inLower) {
        if (lower) lowerRuns.push_back({uint32_t(i), 0});
        else lowerRuns.back().second = uint32_t(i);
        inLower = lower;
      }
      if (upper != inUpper) {
        if (upper) upperRuns.push_back({uint32_t(i), 0});
        else upperRuns.back().second = uint32_t(i);
        inUpper = upper;
      }
    }
    if (inLower) lowerRuns.back().second = uint32_t(count);
    if (inUpper) upperRuns.back().second = uint32_t(count);
    belowCount_ = count - nextUpper;
    aboveCount_ = count - nextLower;
    onCount_ = count - belowCount_ - aboveCount_;
    return belowCount_ > 0 && aboveCount_ > 0;
  }

  void CopyVertices() {
    Prepare(lower_, belowCount_ + onCount_, "_lower");
    Prepare(upper_, aboveCount_ + onCount_, "_upper");
    CopySide(in_, lower_, tScratch.lowerRuns);
    CopySide(in_, upper_, tScratch.upperRuns);
  }

  // False if an index is out of range (the input is then refused).
  bool SplitTriangles() {
    const size_t submeshCount = in_.submeshes.size();
    const bool append = options_.capSubmesh < 0;
    lower_.submeshes.resize(submeshCount + (append ? 1 : 0));
    upper_.submeshes.resize(submeshCount + (append ? 1 : 0));
    capSubmesh_ = append ? int(submeshCount) : options_.capSubmesh;
    const size_t vertexCount = in_.positions.size();
    const double lowerShare = double(belowCount_ + onCount_) / double(std::max<size_t>(vertexCount, 1));
    cuts_.Reset(size_t(std::sqrt(double(in_.triangleCount()))) * 4 + 16);

    for (size_t s = 0; s < submeshCount; ++s) {
      const std::vector<uint32_t>& indices = in_.submeshes[s];
      std::vector<uint32_t>& lo = lower_.submeshes[s];
      std::vector<uint32_t>& up = upper_.submeshes[s];
      lo.reserve(size_t(double(indices.size()) * lowerShare * 1.05) + 64);
      up.reserve(size_t(double(indices.size()) * (1.0 - lowerShare) * 1.05 + double(onCount_) * 6) + 64);
      for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) return false;
        if (i0 == i1 || i1 == i2 || i0 == i2) continue;  // no area, nothing to draw or cut
        uint8_t c0 = code_[i0], c1 = code_[i1], c2 = code_[i2];
        uint8_t sides = c0 | c1 | c2;
        if (sides == kBelow) {
          Push3(lo, lowerIndex_[i0], lowerIndex_[i1], lowerIndex_[i2]);
          if (onCount_ > 0) RecordOnPlaneEdges(i0, i1, i2, c0, c1, c2);
        } else if (sides == kAbove) {
          Push3(up, upperIndex_[i0], upperIndex_[i1], upperIndex_[i2]);
        } else if (sides == kBoth) {
          Split(i0, i1, i2, c0, c1, c2, lo, up);
        } else {
          // Lying in the plane: it bounds the half it faces away from.
          const glm::vec3 &p0 = in_.positions[i0], &p1 = in_.positions[i1], &p2 = in_.positions[i2];
          float facing = glm::dot(glm::cross(p1 - p0, p2 - p0), n_);
          if (facing > 0.0f) {
            Push3(lo, lowerIndex_[i0], lowerIndex_[i1], lowerIndex_[i2]);
            RecordOnPlaneEdges(i0, i1, i2, c0, c1, c2);
          } else if (facing < 0.0f) {
            Push3(up, upperIndex_[i0], upperIndex_[i1], upperIndex_[i2]);
          }
        }
      }
    }
    return true;
  }

  void BuildCaps() {
    FindLoops();
    Scratch& s = tScratch;
    const size_t loopCount = s.loopStarts.size() - 1;
    stats_.loops = int(loopCount);
    if (!options_.cap || loopCount == 0) return;

    glm::vec3 u, v;
    PlaneFrame(u, v);
    const glm::dvec3 origin(n_ * offset_), du(u), dv(v);
    // A position the outlines pass more than once (outlines touching in a point) stays a corner.
    s.visits.assign(s.representative.size(), 0);
    for (uint32_t id : s.loopIds) s.visits[id] = uint8_t(std::min(s.visits[id] + 1, 2));
    s.points.clear();
    s.vertexOf.clear();
    s.loopOf.clear();
    s.loopBegin.clear();
    s.loopEnd.clear();
    s.pointLoops.resize(loopCount);
    for (size_t l = 0; l < loopCount; ++l) {
      s.loopBegin.push_back(uint32_t(s.points.size()));
      for (uint32_t k = s.loopStarts[l]; k < s.loopStarts[l + 1]; ++k) {
        uint32_t vertex = s.loopVertices[k];
        // In double: points a float ulp apart must stay apart, or their edge drops out of the cap.
        glm::dvec3 rel = glm::dvec3(lower_.positions[vertex]) - origin;
        s.points.push_back({glm::dot(rel, du), glm::dot(rel, dv)});
        s.vertexOf.push_back(vertex);
        s.loopOf.push_back(uint32_t(l));
      }
      s.loopEnd.push_back(uint32_t(s.points.size()));
    }
    const size_t outlinePoints = s.points.size();
    s.nextKept.assign(outlinePoints, kNone);
    for (size_t l = 0; l < loopCount; ++l) KeepCorners(l);
    PolygonTriangulator::Triangulate(s.points, s.pointLoops, s.triangulation);
    const PolygonTriangulator::Result& tri = s.triangulation;
    stats_.capRegions = tri.regions;
    if (tri.triangles.empty()) return;
    if (!RestoreRunPoints(tri.triangles)) {
      // Rare: clip the outline with every point kept, as it came.
      for (size_t l = 0; l < loopCount; ++l) {
        std::vector<uint32_t>& kept = s.pointLoops[l];
        kept.clear();
        for (uint32_t p = s.loopBegin[l]; p < s.loopEnd[l]; ++p) {
          kept.push_back(p);
          s.nextKept[p] = p + 1 == s.loopEnd[l] ? s.loopBegin[l] : p + 1;
        }
      }
      PolygonTriangulator::Triangulate(s.points, s.pointLoops, s.triangulation);
      stats_.capRegions = tri.regions;
      if (tri.triangles.empty()) return;
      RestoreRunPoints(tri.triangles);
    }
    stats_.capTriangles = s.capTriangles.size() / 3;

    glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (size_t p = 0; p < outlinePoints; ++p) {
      lo = glm::min(lo, s.points[p]);
      hi = glm::max(hi, s.points[p]);
    }
    double uvScale = options_.capUvScale > 0.0f ? options_.capUvScale : 1.0 / std::max({hi.x - lo.x, hi.y - lo.y, 1e-12});
    glm::dvec2 uvOrigin = options_.capUvScale > 0.0f ? glm::dvec2(0.0) : lo;

    s.capLower.assign(s.points.size(), kNone);
    s.capUpper.assign(s.points.size(), kNone);
    std::vector<uint32_t>& lowerCap = lower_.submeshes[size_t(capSubmesh_)];
    std::vector<uint32_t>& upperCap = upper_.submeshes[size_t(capSubmesh_)];
    lowerCap.reserve(lowerCap.size() + s.capTriangles.size());
    upperCap.reserve(upperCap.size() + s.capTriangles.size());
    size_t capVertices = 0;
    for (uint32_t point : s.capTriangles) capVertices += s.capLower[point] == kNone ? (s.capLower[point] = 0, 1) : 0;
    std::fill(s.capLower.begin(), s.capLower.end(), kNone);
    ReserveMore(lower_, capVertices);
    ReserveMore(upper_, capVertices);
    // Cap vertices are copies with their own normal and planar UV, so the cut edge stays sharp.
    auto vertexFor = [&](uint32_t point) {
      if (s.capLower[point] != kNone) return point;
      uint32_t source = s.vertexOf[point];
      s.capLower[point] = uint32_t(lower_.positions.size());
      s.capUpper[point] = uint32_t(upper_.positions.size());
      glm::vec3 position = lower_.positions[source];
      lower_.positions.push_back(position);
      upper_.positions.push_back(position);
      if (!lower_.normals.empty()) {
        lower_.normals.push_back(n_);
        upper_.normals.push_back(-n_);
      }
      if (!lower_.uvs.empty()) {
        glm::dvec2 uv = (s.points[point] - uvOrigin) * uvScale;
        lower_.uvs.push_back(glm::vec2(uv));
        // Seen from the other side the u axis flips; mirror it so the texture does not.
        upper_.uvs.push_back(glm::vec2(options_.capUvScale > 0.0f ? -uv.x : 1.0 - uv.x, uv.y));
      }
      if (!lower_.colors.empty()) {
        glm::vec4 color = lower_.colors[source];
        lower_.colors.push_back(color);
        upper_.colors.push_back(color);
      }
      return point;
    };
    for (size_t k = 0; k < s.capTriangles.size(); k += 3) {
      uint32_t a = vertexFor(s.capTriangles[k]), b = vertexFor(s.capTriangles[k + 1]),
               c = vertexFor(s.capTriangles[k + 2]);
      Push3(lowerCap, s.capLower[a], s.capLower[b], s.capLower[c]);
      Push3(upperCap, s.capUpper[a], s.capUpper[c], s.capUpper[b]);
    }
  }

  // Picks the corners of loop `l` that the triangulator needs: points on a straight run of the
  // outline (cut points along a flat face, or across an earlier cap) add no area, only ear-clipping
  // time, so they are left out here and put back into the cap triangles afterwards.
  void KeepCorners(size_t l) {
    Scratch& s = tScratch;
    const uint32_t begin = s.loopBegin[l], end = s.loopEnd[l];
    std::vector<uint32_t>& kept = s.pointLoops[l];
    kept.clear();
    auto next = [&](uint32_t p) { return p + 1 == end ? begin : p + 1; };
    // The lexicographically lowest point is a corner of the loop's convex hull: never on a run.
    uint32_t first = begin;
    for (uint32_t p = begin + 1; p < end; ++p) {
      const glm::dvec2 &a = s.points[p], &b = s.points[first];
      if (a.x < b.x || (a.x == b.x && a.y < b.y)) first = p;
    }
    // Off the run's line by float noise of the coordinates, or by a relative hair over its length.
    const double noise = 4e-7 * double(maxCoord_);
    const uint32_t idBase = s.loopStarts[l];
    kept.push_back(first);
    uint32_t anchor = first;
    glm::dvec2 direction(0.0);
    bool haveDirection = false;
    uint32_t p = next(first);
    for (uint32_t step = 1; step < end - begin; ++step, p = next(p)) {
      const uint32_t q = next(p);
      bool onRun = false;
      if (s.visits[s.loopIds[idBase + (p - begin)]] <= 1) {
        if (!haveDirection) {
          direction = s.points[p] - s.points[anchor];
          double length = glm::length(direction);
          haveDirection = length > 0.0;
          if (haveDirection) direction /= length;
        }
        if (haveDirection) {
          glm::dvec2 toNext = s.points[q] - s.points[p], fromAnchor = s.points[q] - s.points[anchor];
          double along = glm::dot(fromAnchor, direction);
          double off = std::abs(direction.x * fromAnchor.y - direction.y * fromAnchor.x);
          onRun = glm::dot(toNext, direction) > 0.0 && off <= 1e-6 * along + noise;
        }
      }
      if (onRun) continue;
      kept.push_back(p);
      s.nextKept[anchor] = p;
      anchor = p;
      haveDirection = false;
    }
    s.nextKept[anchor] = first;
    if (kept.size() < 3) {  // nothing left to triangulate: keep the loop whole
      kept.clear();
      for (uint32_t k = begin; k < end; ++k) {
        kept.push_back(k);
        s.nextKept[k] = next(k);
      }
    }
  }

  // Copies the triangulation into capTriangles, splitting each triangle along an outline edge that
  // skipped run points into a fan through them, so every cut edge of the halves meets a cap edge.
  // False if a fan would fold over (a run point off its line by more than the cap triangle is
  // high); the caller then triangulates the whole outline instead.
  bool RestoreRunPoints(const std::vector<uint32_t>& triangles) {
    Scratch& s = tScratch;
    bool folded = false;
    s.capTriangles.clear();
    s.capTriangles.reserve(triangles.size() + s.points.size() * 3);
    const uint32_t outlinePoints = uint32_t(s.loopOf.size());
    auto next = [&](uint32_t p) {
      uint32_t l = s.loopOf[p];
      return p + 1 == s.loopEnd[l] ? s.loopBegin[l] : p + 1;
    };
    auto skips = [&](uint32_t from, uint32_t to) {
      return from < outlinePoints && to < outlinePoints && s.nextKept[from] == to && next(from) != to;
    };
    for (size_t k = 0; k < triangles.size(); k += 3) {
      uint32_t corner[3] = {triangles[k], triangles[k + 1], triangles[k + 2]};
      int split = 0;
      for (int e = 0; e < 3; ++e) split += skips(corner[e], corner[(e + 1) % 3]);
      if (split == 0) {
        Push3(s.capTriangles, corner[0], corner[1], corner[2]);
        continue;
      }
      // Rotate so that a -> b skips run points, fan them from c; a run on b -> c is then fanned from
      // the last point before b, one on c -> a from the first point after a. No new vertices.
      if (!skips(corner[0], corner[1])) std::rotate(corner, corner + (skips(corner[1], corner[2]) ? 1 : 2), corner + 3);
      const uint32_t a = corner[0], b = corner[1], c = corner[2];
      const bool runBC = split > 1 && skips(b, c), runCA = split > 1 && skips(c, a);
      auto fan = [&](uint32_t from, uint32_t to, uint32_t apex) {
        for (uint32_t p = from; p != to;) {
          uint32_t q = next(p);
          const glm::dvec2 &pp = s.points[p], &pq = s.points[q], &pa = s.points[apex];
          glm::dvec2 e = pq - pp, f = pa - pp;
          folded |= !(e.x * f.y - e.y * f.x > 1e-6 * glm::length(e) * glm::length(f));
          Push3(s.capTriangles, p, q, apex);
          p = q;
        }
      };
      for (uint32_t p = a; p != b;) {
        uint32_t q = next(p);
        if (q == b && runBC) fan(b, c, p);       // (p, b, c) split along b -> c
        else if (p == a && runCA) fan(c, a, q);  // (a, q, c) split along c -> a
        else fan(p, q, c);
        p = q;
      }
    }
    return !folded;
  }

  // 2D frame in the plane with u x v = n, so counter-clockwise in (u, v) faces along n.
  void PlaneFrame(glm::vec3& u, glm::vec3& v) const {
    glm::vec3 helper = std::abs(n_.x) < 0.6f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    u = glm::normalize(helper - n_ * glm::dot(helper, n_));
    v = glm::cross(n_, u);
  }

  MeshPtr TakeLower() { return std::make_shared<Mesh>(std::move(lower_)); }
  MeshPtr TakeUpper() { return std::make_shared<Mesh>(std::move(upper_)); }
  int CapSubmesh() const { return capSubmesh_; }
  const SlicedHull::Stats& Stats() const { return stats_; }
  bool Error() const { return error_; }

 private:
  void Prepare(Mesh& half, size_t vertices, const char* suffix) {
    half.name = in_.name + suffix;
    size_t room = vertices + size_t(std::sqrt(double(in_.triangleCount()))) * 8 + 16;
    half.positions.reserve(room);
    if (!in_.normals.empty()) half.normals.reserve(room);
    if (!in_.uvs.empty()) half.uvs.reserve(room);
    if (!in_.colors.empty()) half.colors.reserve(room);
  }

  static void ReserveMore(Mesh& half, size_t more) {
    size_t needed = half.positions.size() + more;
    if (half.positions.capacity() >= needed) return;
    half.positions.reserve(needed);
    if (!half.normals.empty()) half.normals.reserve(needed);
    if (!half.uvs.empty()) half.uvs.reserve(needed);
    if (!half.colors.empty()) half.colors.reserve(needed);
  }

  // Appended run by run: no zero-filling resize and no per-vertex branch.
  template <typename T>
  static void CopyRuns(const std::vector<T>& from, std::vector<T>& to,
                       const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    for (const auto& [begin, end] : runs) to.insert(to.end(), from.begin() + begin, from.begin() + end);
  }
  static void CopySide(const Mesh& in, Mesh& half, const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    CopyRuns(in.positions, half.positions, runs);
    if (!in.normals.empty()) CopyRuns(in.normals, half.normals, runs);
    if (!in.uvs.empty()) CopyRuns(in.uvs, half.uvs, runs);
    if (!in.colors.empty()) CopyRuns(in.colors, half.colors, runs);
  }

  // The vertex of each half where the plane crosses edge (a, b); made once per edge.
  CutVertex Cut(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    auto [slot, inserted] = cuts_.Find(EdgeKey(a, b));
    if (!inserted) return *slot;
    // Interpolate from the lexicographically smaller end, so the copies of an edge that split
    // vertices give (hard edges, seams) get bit-identical cut points.
    const glm::vec3 &pa = in_.positions[a], &pb = in_.positions[b];
    if (pb.x < pa.x || (pb.x == pa.x && (pb.y < pa.y || (pb.y == pa.y && pb.z < pa.z)))) std::swap(a, b);
    ++stats_.cutEdges;
    float da = distance_[a], db = distance_[b];
    float t = da / (da - db);
    CutVertex cut{uint32_t(lower_.positions.size()), uint32_t(upper_.positions.size())};
    glm::vec3 position = in_.positions[a] + (in_.positions[b] - in_.positions[a]) * t;
    lower_.positions.push_back(position);
    upper_.positions.push_back(position);
    if (!in_.normals.empty()) {
      glm::vec3 normal = in_.normals[a] + (in_.normals[b] - in_.normals[a]) * t;
      float length = glm::length(normal);
      normal = length > 1e-20f ? normal / length : in_.normals[a];
      lower_.normals.push_back(normal);
      upper_.normals.push_back(normal);
    }
    if (!in_.uvs.empty()) {
      glm::vec2 uv = in_.uvs[a] + (in_.uvs[b] - in_.uvs[a]) * t;
      lower_.uvs.push_back(uv);
      upper_.uvs.push_back(uv);
    }
    if (!in_.colors.empty()) {
      glm::vec4 color = in_.colors[a] + (in_.colors[b] - in_.colors[a]) * t;
      lower_.colors.push_back(color);
      upper_.colors.push_back(color);
    }
    *slot = cut;
    return cut;
  }

  // Lower-half edges that lie in the plane, stored reversed: the cap runs the other way round.
  void RecordOnPlaneEdges(uint32_t i0, uint32_t i1, uint32_t i2, uint8_t c0, uint8_t c1, uint8_t c2) {
    if (c0 == kOn && c1 == kOn) capEdges_.push_back({lowerIndex_[i1], lowerIndex_[i0]});
    if (c1 == kOn && c2 == kOn) capEdges_.push_back({lowerIndex_[i2], lowerIndex_[i1]});
    if (c2 == kOn && c0 == kOn) capEdges_.push_back({lowerIndex_[i0], lowerIndex_[i2]});
    onPlaneEdges_ = true;
  }

  void Split(uint32_t i0, uint32_t i1, uint32_t i2, uint8_t c0, uint8_t c1, uint8_t c2, std::vector<uint32_t>& lo,
             std::vector<uint32_t>& up) {
    // Rotate (keeping the winding) so that vertex a is the odd one out: the one on the plane, or
    // the one alone on its side.
    uint32_t a = i0, b = i1, c = i2;
    uint8_t ca = c0, cb = c1, cc = c2;
    auto rotate = [&] {
      std::swap(a, b);
      std::swap(b, c);
      std::swap(ca, cb);
      std::swap(cb, cc);
    };
    bool hasOn = c0 == kOn || c1 == kOn || c2 == kOn;
    for (int r = 0; r < 2; ++r) {
      bool odd = hasOn ? ca == kOn : (ca != cb && ca != cc);
      if (odd) break;
      rotate();
    }
    if (hasOn) {
      // a on the plane, b and c on opposite sides: one cut on b-c.
      CutVertex k = Cut(b, c);
      if (cb == kBelow) {
        Push3(lo, lowerIndex_[a], lowerIndex_[b], k.lower);
        Push3(up, upperIndex_[a], k.upper, upperIndex_[c]);
        capEdges_.push_back({lowerIndex_[a], k.lower});
      } else {
        Push3(up, upperIndex_[a], upperIndex_[b], k.upper);
        Push3(lo, lowerIndex_[a], k.lower, lowerIndex_[c]);
        capEdges_.push_back({k.lower, lowerIndex_[a]});
      }
      return;
    }
    // a alone: cuts x on a-b and y on a-c; triangle (a, x, y) on a's side, quad (x, b, c, y) on the other.
    CutVertex x = Cut(a, b), y = Cut(a, c);
    bool aBelow = ca == kBelow;
    std::vector<uint32_t>& single = aBelow ? lo : up;
    std::vector<uint32_t>& quad = aBelow ? up : lo;
    const std::vector<uint32_t>& singleIndex = aBelow ? lowerIndex_ : upperIndex_;
    const std::vector<uint32_t>& quadIndex = aBelow ? upperIndex_ : lowerIndex_;
    uint32_t xs = aBelow ? x.lower : x.upper, ys = aBelow ? y.lower : y.upper;
    uint32_t xq = aBelow ? x.upper : x.lower, yq = aBelow ? y.upper : y.lower;
    Push3(single, singleIndex[a], xs, ys);
    // Split the quad along its shorter diagonal.
    const glm::vec3 &pb = in_.positions[b], &pc = in_.positions[c];
    const Mesh& quadMesh = aBelow ? upper_ : lower_;
    glm::vec3 px = quadMesh.positions[xq], py = quadMesh.positions[yq];
    glm::vec3 dxc = pc - px, dby = py - pb;
    if (glm::dot(dxc, dxc) <= glm::dot(dby, dby)) {
      quad.insert(quad.end(), {xq, quadIndex[b], quadIndex[c], xq, quadIndex[c], yq});
    } else {
      quad.insert(quad.end(), {xq, quadIndex[b], yq, quadIndex[b], quadIndex[c], yq});
    }
    if (aBelow) capEdges_.push_back({y.lower, x.lower});
    else capEdges_.push_back({x.lower, y.lower});
  }

  // Chains the cap edges into closed loops of lower-half vertices, in cap winding, left in the
  // scratch's loopVertices (with loopIds, their position ids) split at loopStarts. Ends are joined
  // by position: faces with split vertices (hard edges, UV seams) still make one outline.
  void FindLoops() {
    Scratch& s = tScratch;
    s.loopVertices.clear();
    s.loopIds.clear();
    s.loopStarts.clear();
    // Distinct endpoint vertices, then one id per distinct position.
    std::vector<uint32_t>& ends = s.ends;
    ends.clear();
    for (const auto& [from, to] : capEdges_) {
      ends.push_back(from);
      ends.push_back(to);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<uint32_t>& order = s.order;
    order.resize(ends.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return PositionLess(lower_.positions[ends[a]], lower_.positions[ends[b]]);
    });
    std::vector<uint32_t>& positionId = s.positionId;
    std::vector<uint32_t>& representative = s.representative;
    positionId.resize(ends.size());
    representative.clear();
    for (size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || lower_.positions[ends[order[k]]] != lower_.positions[ends[order[k - 1]]]) {
        representative.push_back(ends[order[k]]);
      }
      positionId[order[k]] = uint32_t(representative.size() - 1);
    }
    auto idOf = [&](uint32_t vertex) {
      return positionId[size_t(std::lower_bound(ends.begin(), ends.end(), vertex) - ends.begin())];
    };
    std::vector<std::pair<uint32_t, uint32_t>>& edges = s.edges;
    edges.clear();
    for (const auto& [from, to] : capEdges_) {
      uint32_t a = idOf(from), b = idOf(to);
      if (a != b) edges.push_back({a, b});
    }
    JoinNearlyCoincidentEnds();
    std::sort(edges.begin(), edges.end());
    std::vector<uint8_t>& used = s.used;
    if (onPlaneEdges_) {
      // An edge in the plane between two lower triangles is inside the half, not on its outline.
      used.assign(edges.size(), 0);
      for (size_t i = 0; i < edges.size(); ++i) {
        used[i] = std::binary_search(edges.begin(), edges.end(), std::pair{edges[i].second, edges[i].first});
      }
      size_t kept = 0;
      for (size_t i = 0; i < edges.size(); ++i) {
        if (!used[i]) edges[kept++] = edges[i];
      }
      edges.resize(kept);
    }
    used.assign(edges.size(), 0);
    glm::vec3 frameU, frameV;
    PlaneFrame(frameU, frameV);
    auto flat = [&](uint32_t id) {
      glm::vec3 p = lower_.positions[representative[id]];
      return glm::dvec2(glm::dot(p, frameU), glm::dot(p, frameV));
    };
    // Where outlines touch in one point, leave along the edge that turns most clockwise from the
    // way we came: that follows the region on the left and keeps touching outlines apart.
    auto take = [&](uint32_t from, uint32_t cameFrom) -> int {
      auto first = std::lower_bound(edges.begin(), edges.end(), std::pair<uint32_t, uint32_t>{from, 0u});
      auto last = first;
      int only = -1, candidates = 0;
      for (; last != edges.end() && last->first == from; ++last) {
        if (!used[size_t(last - edges.begin())]) {
          only = int(last - edges.begin());
          ++candidates;
        }
      }
      if (candidates <= 1) {  // the usual case: one way on, no angles needed
        if (only >= 0) used[size_t(only)] = 1;
        return only;
      }
      int best = -1;
      double bestAngle = 0.0;
      glm::dvec2 here = flat(from), back = flat(cameFrom) - here;
      for (auto it = first; it != last; ++it) {
        size_t index = size_t(it - edges.begin());
        if (used[index]) continue;
        glm::dvec2 out = flat(it->second) - here;
        // Clockwise angle from `back` to `out`, in (0, 2 pi].
        double angle = std::atan2(back.x * out.y - back.y * out.x, back.x * out.x + back.y * out.y);
        angle = angle <= 0.0 ? -angle : 2.0 * 3.14159265358979 - angle;
        if (best < 0 || angle < bestAngle) {
          best = int(index);
          bestAngle = angle;
        }
      }
      if (best >= 0) used[size_t(best)] = 1;
      return best;
    };
    std::vector<uint32_t>& loop = s.loopIds;
    for (size_t start = 0; start < edges.size(); ++start) {
      if (used[start]) continue;
      used[start] = 1;
      const size_t begin = loop.size();
      loop.push_back(edges[start].first);
      uint32_t current = edges[start].second;
      bool closed = false;
      for (size_t steps = 0; steps <= edges.size(); ++steps) {
        if (current == loop[begin]) {
          closed = true;
          break;
        }
        loop.push_back(current);
        int next = take(current, loop[loop.size() - 2]);
        if (next < 0) break;
        current = edges[size_t(next)].second;
      }
      if (closed && loop.size() - begin >= 3) {
        s.loopStarts.push_back(uint32_t(begin));
      } else {
        loop.resize(begin);
        if (!closed) ++stats_.openChains;
      }
    }
    s.loopStarts.push_back(uint32_t(loop.size()));
    s.loopVertices.resize(loop.size());
    for (size_t k = 0; k < loop.size(); ++k) s.loopVertices[k] = representative[loop[k]];
  }

  // Meshes whose seams are not bit-identical (a ring closed with cos(2 pi) != 1) leave outline
  // ends a rounding error apart, and the outline would not close. An end that only arrives is
  // joined to the nearest end that only leaves, if that is within the on-plane tolerance.
  void JoinNearlyCoincidentEnds() {
    Scratch& s = tScratch;
    std::vector<uint32_t>& balance = s.degree;  // (leaving - arriving) per position id, offset by the edge count
    const uint32_t zero = uint32_t(s.edges.size());
    balance.assign(s.representative.size(), zero);
    for (const auto& [from, to] : s.edges) {
      ++balance[from];
      --balance[to];
    }
    std::vector<uint32_t>& arriving = s.order;  // free again once the ids are made
    std::vector<uint32_t> leaving;
    arriving.clear();
    for (uint32_t id = 0; id < balance.size(); ++id) {
      if (balance[id] < zero) arriving.push_back(id);
      else if (balance[id] > zero) leaving.push_back(id);
    }
    if (arriving.empty() || leaving.empty() || arriving.size() * leaving.size() > 65536) return;
    const float tolerance = eps_ * 2.0f;
    s.positionId.assign(s.representative.size(), kNone);  // reused: id -> id it is merged into
    size_t joined = 0;
    for (uint32_t a : arriving) {
      const glm::vec3& pa = lower_.positions[s.representative[a]];
      int best = -1;
      float bestDistance = tolerance;
      for (size_t i = 0; i < leaving.size(); ++i) {
        if (leaving[i] == kNone) continue;
        float distance = glm::length(lower_.positions[s.representative[leaving[i]]] - pa);
        if (distance <= bestDistance) {
          best = int(i);
          bestDistance = distance;
        }
      }
      if (best < 0) continue;
      s.positionId[leaving[size_t(best)]] = a;
      leaving[size_t(best)] = kNone;
      ++joined;
    }
    if (joined == 0) return;
    size_t kept = 0;
    for (auto [from, to] : s.edges) {
      if (s.positionId[from] != kNone) from = s.positionId[from];
      if (s.positionId[to] != kNone) to = s.positionId[to];
      if (from != to) s.edges[kept++] = {from, to};
    }
    s.edges.resize(kept);
  }

  const Mesh& in_;
  glm::vec3 n_;
  float offset_;
  MeshSlicer::Options options_;
  std::vector<float>& distance_;
  std::vector<uint8_t>& code_;
  std::vector<uint32_t>& lowerIndex_;
  std::vector<uint32_t>& upperIndex_;
  std::vector<std::pair<uint32_t, uint32_t>>& capEdges_;
  CutTable& cuts_;
  size_t belowCount_ = 0, aboveCount_ = 0, onCount_ = 0;
  float maxCoord_ = 0.0f, eps_ = 0.0f;
  Mesh lower_, upper_;
  bool onPlaneEdges_ = false;
  int capSubmesh_ = 0;
  bool error_ = false;
  SlicedHull::Stats stats_;
};

}  // namespace

std::optional<SlicedHull> MeshSlicer::Slice(const Mesh& mesh, const glm::vec3& planePoint,
                                            const glm::vec3& planeNormal) {
  return Slice(mesh, planePoint, planeNormal, Options{});
}

std::optional<SlicedHull> MeshSlicer::Slice(const Mesh& mesh, const glm::vec3& planePoint, const glm::vec3& planeNormal,
                                            const Options& options) {
  float length = glm::length(planeNormal);
  if (!std::isfinite(length) || length < 1e-20f || !std::isfinite(glm::dot(planePoint, planePoint))) {
    core::Log::Warning("MeshSlicer: slice: '" + mesh.name + "' refused: the plane normal is zero or not finite");
    return std::nullopt;
  }
  auto refuse = [&] {
    std::string reason;
    if (mesh.Validate(reason)) reason = "mesh '" + mesh.name + "' is not valid";
    core::Log::Warning("MeshSlicer: slice: refused: " + reason);
    return std::nullopt;
  };
  size_t n = mesh.positions.size();
  if ((!mesh.normals.empty() && mesh.normals.size() != n) || (!mesh.uvs.empty() && mesh.uvs.size() != n) ||
      (!mesh.colors.empty() && mesh.colors.size() != n)) {
    return refuse();
  }
  for (const auto& submesh : mesh.submeshes) {
    if (submesh.size() % 3 != 0) return refuse();
  }
  Options checked = options;
  if (checked.capSubmesh >= int(mesh.submeshes.size())) {
    core::Log::Warning("MeshSlicer: slice: cap submesh " + std::to_string(options.capSubmesh) + " but '" + mesh.name +
                       "' has " + std::to_string(mesh.submeshes.size()) + "; appending the cap instead");
    checked.capSubmesh = -1;
  }
  glm::vec3 normal = planeNormal / length;
  Slicer slicer(mesh, normal, glm::dot(planePoint, normal), checked);
  if (!slicer.Classify()) {
    if (slicer.Error()) return refuse();
    return std::nullopt;  // the plane misses the mesh: not an error, callers try another plane
  }
  slicer.CopyVertices();
  if (!slicer.SplitTriangles()) return refuse();
  slicer.BuildCaps();
  return SlicedHull(slicer.TakeLower(), slicer.TakeUpper(), planePoint, normal, slicer.CapSubmesh(), slicer.Stats());
}

}  // namespace engine::mesh
