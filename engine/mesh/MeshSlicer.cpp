#include "engine/mesh/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/mesh/PolygonTriangulator.h"

namespace engine::mesh {
namespace {

constexpr uint32_t kNone = 0xffffffffu;
// Outline points are named by key until the halves get their vertices: an input vertex on the
// plane is its own index, a cut point is its number with this bit set.
constexpr uint32_t kCutKey = 0x80000000u;
// Vertex side codes; OR-ing a triangle's three codes tells where it lies.
constexpr uint8_t kOn = 0, kBelow = 1, kAbove = 2, kBoth = 3;
// Outlines of up to this many edges are chained by plain search instead of hashing and tables.
constexpr size_t kShortOutline = 8;
// Halves of up to this many vertices are gathered in scratch arrays and copied out at their length.
constexpr size_t kSmallHalf = 4096;
// Meshes of up to this many vertices (props, debris, the pieces of pieces) list the vertices each
// half keeps and copy each attribute through the lists straight into the halves.
constexpr size_t kTinyMesh = 256;
// Meshes of up to this many triangles look their cut edges up in a list, not a table.
constexpr size_t kFewTriangles = 64;

uint64_t EdgeKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

// The largest of the floats' bits with the sign cleared, four at a time: with the sign cleared,
// larger bits are larger magnitudes, and infinity and NaN are above every finite value.
int32_t LargestMagnitudeBits(const float* values, size_t count) {
  using Int4 = int32_t __attribute__((vector_size(16)));  // GCC and Clang vector types
  const Int4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  Int4 most = {0, 0, 0, 0};
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Int4 bits;
    std::memcpy(&bits, values + i, sizeof(bits));
    bits &= magnitude;
    most = bits > most ? bits : most;
  }
  int32_t result = std::max(std::max(most[0], most[1]), std::max(most[2], most[3]));
  for (; i < count; ++i) result = std::max(result, int32_t(std::bit_cast<uint32_t>(values[i]) & 0x7fffffffu));
  return result;
}

inline void Push3(std::vector<uint32_t>& v, uint32_t a, uint32_t b, uint32_t c) {
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
}

// An index list of a half written through a plain pointer: it starts at an estimate of its length
// and grows in steps when that falls short. Big lists are written in place and cut to length when
// closed; small ones are written to a scratch buffer and copied out at their length.
class IndexList {
 public:
  void Open(std::vector<uint32_t>& list, size_t estimate, std::vector<uint32_t>* scratch) {
    list_ = &list;
    buffer_ = scratch ? scratch : &list;
    if (!scratch || buffer_->size() < estimate) buffer_->resize(estimate);  // scratch only grows
    at_ = buffer_->data();
    end_ = at_ + buffer_->size();
  }
  void Put(uint32_t a, uint32_t b, uint32_t c) {
    if (end_ - at_ < 3) Grow();
    at_[0] = a;
    at_[1] = b;
    at_[2] = c;
    at_ += 3;
  }
  void Close() {
    if (buffer_ == list_) list_->resize(size_t(at_ - list_->data()));
    else list_->assign(buffer_->data(), at_);
  }

 private:
  [[gnu::noinline]] void Grow() {
    const size_t used = size_t(at_ - buffer_->data());
    buffer_->resize(buffer_->size() * 2 + 64);
    at_ = buffer_->data() + used;
    end_ = buffer_->data() + buffer_->size();
  }
  std::vector<uint32_t>* list_ = nullptr;
  std::vector<uint32_t>* buffer_ = nullptr;
  uint32_t* at_ = nullptr;
  uint32_t* end_ = nullptr;
};

// Open-addressing map from a mesh edge to the number of its cut point. Only edges the plane
// crosses go in, about the square root of the triangle count, so a small flat table beats a
// node-based map.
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
  std::pair<uint32_t*, bool> Find(uint64_t key) {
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
    std::vector<uint32_t> values = std::move(values_);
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
  std::vector<uint32_t> values_;
  size_t size_ = 0;
};

// Where the plane crosses a mesh edge: at t from `from` (the lexicographically smaller end) to `to`.
struct CutPoint {
  uint32_t from, to;
  float t;
};

// Working arrays kept per thread between slices: a cut in a game frame should not pay for a
// dozen allocations of buffers it throws away. Only the halves themselves are allocated, each
// array once.
struct Scratch {
  std::vector<float> distance;
  std::vector<uint8_t> code;
  std::vector<uint32_t> lowerIndex, upperIndex;
  std::vector<std::pair<uint32_t, uint32_t>> capEdges, lowerRuns, upperRuns;
  std::vector<uint32_t> lowerKeep, upperKeep;  // tiny meshes: the input vertices each half keeps
  CutTable cuts;
  std::vector<uint64_t> cutKeys;  // the edges cut, in cut order, for meshes of few triangles
  std::vector<CutPoint> cutPoints;
  std::vector<glm::vec3> cutPositions;
  // Outline chaining: position ids by hash, the edges leaving each id, the loops found.
  std::vector<uint32_t> idSlots, cutIds, representative, outStart, outEdges, loopKeys, loopStarts, loopIds;
  std::vector<uint32_t> balance, arriving, leaving, mergedInto;
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  std::vector<uint8_t> used, visits;
  // Cap building: every outline point in loop order, the corners kept for the triangulator, and
  // for each kept corner the next one (the points between lie on a straight run); then the cap
  // vertex of each point the triangles use, and the point of each cap vertex.
  std::vector<glm::dvec2> points;
  std::vector<uint32_t> keyOf, nextKept, loopOf, loopBegin, loopEnd, capVertex, capPoint, capTriangles;
  std::vector<std::vector<uint32_t>> pointLoops;
  PolygonTriangulator::Result triangulation;
  // Index lists and vertex attributes of small halves, gathered before they are copied out.
  std::vector<uint32_t> gatherIndices[2];
  std::vector<glm::vec3> gatherPositions[2], gatherNormals[2];
  std::vector<glm::vec2> gatherUvs[2];
  std::vector<glm::vec4> gatherColors[2];
};
thread_local Scratch tScratch;

// Halves of small meshes go back to a short list per thread when their last owner lets go, with
// their arrays' memory, and the next cuts fill them again: the game cuts the same few objects and
// their pieces over and over, and a small cut would otherwise spend much of its time allocating
// and freeing a dozen arrays. A half let go on a thread that cuts keeps to that thread's list;
// big halves, and halves let go elsewhere, are freed.
class HalfPool {
 public:
  static constexpr size_t kKept = 4;
  static constexpr size_t kLargestKept = kSmallHalf;  // vertices a kept half may have room for
  static constexpr size_t kLargestKeptIndices = kSmallHalf * 8;

  HalfPool();
  ~HalfPool();
  std::unique_ptr<Mesh> Take() {
    if (spare_.empty()) return std::make_unique<Mesh>();
    std::unique_ptr<Mesh> mesh = std::move(spare_.back());
    spare_.pop_back();
    return mesh;
  }
  void Give(Mesh* mesh) {
    size_t indices = 0;
    for (const auto& list : mesh->submeshes) indices += list.capacity();
    if (spare_.size() >= kKept || mesh->positions.capacity() > kLargestKept || indices > kLargestKeptIndices) {
      delete mesh;
      return;
    }
    // The index lists emptied now; the vertex arrays keep their length, so that a cut of a tiny
    // mesh sets it without zeroing what it writes anyway. Every cut writes or empties each of
    // them, so nothing of the old half shows through in the next one.
    mesh->name.clear();
    for (auto& indices : mesh->submeshes) indices.clear();
    mesh->version = 0;
    spare_.emplace_back(mesh);
  }

  // The blocks in which the halves' shared pointers count their owners, kept the same way: a
  // few, each big enough for one, from the heap once.
  static constexpr size_t kBlockSize = 64;
  void* TakeBlock() {
    if (blocks_.empty()) return ::operator new(kBlockSize);
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
  }
  void GiveBlock(void* block) {
    if (blocks_.size() >= 2 * kKept) {
      ::operator delete(block);
      return;
    }
    blocks_.push_back(block);
  }

 private:
  std::vector<std::unique_ptr<Mesh>> spare_;
  std::vector<void*> blocks_;
};
// Whether this thread's list exists: not yet (the thread has not cut), yes, or no more (its end
// has come). Plain data, so it can be read at any point of the thread's life, and letting a half
// go never makes a list.
enum class PoolState : uint8_t { kNone, kAlive, kGone };
thread_local PoolState tHalfPoolState = PoolState::kNone;
thread_local HalfPool tHalfPool;
HalfPool::HalfPool() { tHalfPoolState = PoolState::kAlive; }
HalfPool::~HalfPool() {
  tHalfPoolState = PoolState::kGone;
  for (void* block : blocks_) ::operator delete(block);
}

struct ReturnToPool {
  void operator()(Mesh* mesh) const {
    if (tHalfPoolState == PoolState::kAlive) tHalfPool.Give(mesh);
    else delete mesh;
  }
};

// Allocates a half's shared-pointer block from the pool of the thread that cuts, and gives it back
// to the pool of the thread that lets the half go (or to the heap once that thread has ended).
// The blocks are plain memory of one size, so any thread's pool may keep any of them.
template <typename T>
struct PooledBlocks {
  using value_type = T;
  PooledBlocks() = default;
  template <typename U>
  PooledBlocks(const PooledBlocks<U>&) {}
  T* allocate(size_t n) {
    if (n != 1 || sizeof(T) > HalfPool::kBlockSize) return static_cast<T*>(::operator new(n * sizeof(T)));
    if (tHalfPoolState == PoolState::kAlive) return static_cast<T*>(tHalfPool.TakeBlock());
    return static_cast<T*>(::operator new(HalfPool::kBlockSize));
  }
  void deallocate(T* block, size_t n) {
    if (n == 1 && sizeof(T) <= HalfPool::kBlockSize && tHalfPoolState == PoolState::kAlive) tHalfPool.GiveBlock(block);
    else ::operator delete(block);
  }
  template <typename U>
  bool operator==(const PooledBlocks<U>&) const {
    return true;
  }
};

MeshPtr PooledHalf(std::unique_ptr<Mesh> mesh) { return MeshPtr(mesh.release(), ReturnToPool{}, PooledBlocks<Mesh>{}); }

class Slicer {
 public:
  Slicer(const Mesh& in, const glm::vec3& normal, float offset, const MeshSlicer::Options& options, Scratch& scratch)
      : in_(in), n_(normal), offset_(offset), options_(options), s_(scratch) {
    // 2D frame in the plane with u x v = n, so counter-clockwise in (u, v) faces along n.
    glm::vec3 helper = std::abs(n_.x) < 0.6f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    u_ = glm::normalize(helper - n_ * glm::dot(helper, n_));
    v_ = glm::cross(n_, u_);
    s_.capEdges.clear();
    s_.cutPoints.clear();
    s_.cutPositions.clear();
    s_.capVertex.clear();
    s_.capPoint.clear();
    s_.capTriangles.clear();
  }

  // Returns false when the plane leaves every vertex on one side; sets error_ for bad input.
  bool Classify() {
    const size_t count = in_.positions.size();
    // The largest coordinate and whether every one is finite, from the float bits.
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    const float* coordinates = count > 0 ? &in_.positions[0].x : nullptr;
    const int32_t maxBits = LargestMagnitudeBits(coordinates, count * 3);
    if (maxBits >= 0x7f800000) {
      error_ = true;
      return false;
    }
    const float maxCoord = std::max(std::abs(offset_), std::bit_cast<float>(maxBits));
    // Points this close to the plane are on it: float noise in the distance must not make slivers.
    const float eps = 2e-6f * maxCoord + 1e-30f;
    maxCoord_ = maxCoord;
    eps_ = eps;
    // Distances, side codes, each side's vertex numbering, and the runs of consecutive vertices
    // each side keeps (meshes store neighbours together, so a cut leaves few long runs to copy),
    // or for tiny meshes the list of the vertices each side keeps.
    s_.distance.resize(count);
    s_.code.resize(count);
    s_.lowerIndex.resize(count);
    s_.upperIndex.resize(count);
    tiny_ = count <= kTinyMesh;
    if (tiny_) {
      Number<true>(eps);
    } else {
      Number<false>(eps);
    }
    // Coordinates near the float limit can overflow the distance; only they need the check.
    if (maxCoord > 1e30f) {
      for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(s_.distance[i])) {
          error_ = true;
          return false;
        }
      }
    }
    belowCount_ = count - nextUpper_;
    aboveCount_ = count - nextLower_;
    onCount_ = count - belowCount_ - aboveCount_;
    lowerSide_ = uint32_t(belowCount_ + onCount_);
    upperSide_ = uint32_t(aboveCount_ + onCount_);
    return belowCount_ > 0 && aboveCount_ > 0;
  }

  // The distance and side code of every vertex, its number in each half that keeps it, and
  // either the runs of vertices each half keeps or (kKeepLists) the list of them.
  template <bool kKeepLists>
  void Number(float eps) {
    const size_t count = in_.positions.size();
    // Plain pointers: the byte-sized code stores could alias the vectors' own pointers otherwise.
    float* distance = s_.distance.data();
    uint8_t* codes = s_.code.data();
    uint32_t* lowerIndex = s_.lowerIndex.data();
    uint32_t* upperIndex = s_.upperIndex.data();
    uint32_t* lowerKeep = nullptr;
    uint32_t* upperKeep = nullptr;
    if constexpr (kKeepLists) {
      s_.lowerKeep.resize(count);
      s_.upperKeep.resize(count);
      lowerKeep = s_.lowerKeep.data();
      upperKeep = s_.upperKeep.data();
    }
    const glm::vec3* positions = in_.positions.data();
    std::vector<std::pair<uint32_t, uint32_t>>& lowerRuns = s_.lowerRuns;
    std::vector<std::pair<uint32_t, uint32_t>>& upperRuns = s_.upperRuns;
    lowerRuns.clear();
    upperRuns.clear();
    uint32_t nextLower = 0, nextUpper = 0;
    bool inLower = false, inUpper = false;
    const glm::vec3 n = n_;
    const float offset = offset_;
    for (size_t i = 0; i < count; ++i) {
      const glm::vec3& p = positions[i];
      float d = p.x * n.x + p.y * n.y + p.z * n.z - offset;
      distance[i] = d;
      uint8_t code = d > eps ? kAbove : (d < -eps ? kBelow : kOn);
      codes[i] = code;
      bool lower = code != kAbove, upper = code != kBelow;
      lowerIndex[i] = lower ? nextLower : kNone;
      upperIndex[i] = upper ? nextUpper : kNone;
      if constexpr (kKeepLists) {
        // Written in any case, and kept by moving on only where the half keeps the vertex.
        lowerKeep[nextLower] = uint32_t(i);
        upperKeep[nextUpper] = uint32_t(i);
      }
      nextLower += lower;
      nextUpper += upper;
      if constexpr (!kKeepLists) {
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
    }
    if (inLower) lowerRuns.back().second = uint32_t(count);
    if (inUpper) upperRuns.back().second = uint32_t(count);
    nextLower_ = nextLower;
    nextUpper_ = nextUpper;
  }

  // Fills the halves' index lists. Cut points are recorded, their vertices written later. False if
  // an index is out of range (the input is then refused).
  bool SplitTriangles(Mesh& lower, Mesh& upper) {
    const size_t submeshCount = in_.submeshes.size();
    const bool append = options_.capSubmesh < 0;
    capSubmesh_ = append ? int(submeshCount) : options_.capSubmesh;
    const size_t vertexCount = in_.positions.size();
    // Vertex arrays are reserved before the index lists, with room for the cut points and the cap
    // copies (a little more is taken later if an outline is longer). The order matters to the heap:
    // with the index lists first, freeing a pair of big halves let the allocator hand the memory
    // back to the system after every cut, and the next cut faulted all of it in again.
    const size_t room = size_t(std::sqrt(double(in_.triangleCount()))) * 8 + 16;
    smallHalves_ = lowerSide_ + room <= kSmallHalf && upperSide_ + room <= kSmallHalf;
    for (auto [half, total] : {std::pair{&lower, lowerSide_ + room}, std::pair{&upper, upperSide_ + room}}) {
      if (smallHalves_) break;  // their vertex arrays are made at their final length
      half->positions.reserve(total);
      if (!in_.normals.empty()) half->normals.reserve(total);
      if (!in_.uvs.empty()) half->uvs.reserve(total);
      if (!in_.colors.empty()) half->colors.reserve(total);
    }
    lower.submeshes.resize(submeshCount + (append ? 1 : 0));
    upper.submeshes.resize(submeshCount + (append ? 1 : 0));
    // A few dozen triangles cross the plane on a handful of edges: those are found by a plain
    // search of the edges cut so far, without a table to clear.
    const size_t triangles = in_.triangleCount();
    fewCuts_ = triangles <= kFewTriangles;
    if (fewCuts_) {
      s_.cutKeys.clear();
    } else {
      s_.cuts.Reset(size_t(std::sqrt(double(triangles))) * 4 + 16);
    }
    const double lowerShare = double(lowerSide_) / double(std::max<size_t>(vertexCount, 1));
    const uint8_t* codes = s_.code.data();
    const uint32_t* lowerIndex = s_.lowerIndex.data();
    const uint32_t* upperIndex = s_.upperIndex.data();
    for (size_t s = 0; s < submeshCount; ++s) {
      const std::vector<uint32_t>& indices = in_.submeshes[s];
      IndexList lo, up;
      lo.Open(lower.submeshes[s], size_t(double(indices.size()) * lowerShare * 1.05) + 64,
              smallHalves_ ? &s_.gatherIndices[0] : nullptr);
      up.Open(upper.submeshes[s], size_t(double(indices.size()) * (1.0 - lowerShare) * 1.05 + double(onCount_) * 6) + 64,
              smallHalves_ ? &s_.gatherIndices[1] : nullptr);
      for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (std::max({i0, i1, i2}) >= vertexCount) return false;
        if (i0 == i1 || i1 == i2 || i0 == i2) continue;  // no area, nothing to draw or cut
        uint8_t c0 = codes[i0], c1 = codes[i1], c2 = codes[i2];
        uint8_t sides = c0 | c1 | c2;
        if (sides == kBelow) {
          lo.Put(lowerIndex[i0], lowerIndex[i1], lowerIndex[i2]);
          if (onCount_ > 0) RecordOnPlaneEdges(i0, i1, i2, c0, c1, c2);
        } else if (sides == kAbove) {
          up.Put(upperIndex[i0], upperIndex[i1], upperIndex[i2]);
        } else if (sides == kBoth) {
          Split(i0, i1, i2, c0, c1, c2, lo, up);
        } else {
          // Lying in the plane: it bounds the half it faces away from.
          int facing = Facing(i0, i1, i2);
          if (facing > 0) {
            lo.Put(lowerIndex[i0], lowerIndex[i1], lowerIndex[i2]);
            RecordOnPlaneEdges(i0, i1, i2, c0, c1, c2);
          } else if (facing < 0) {
            up.Put(upperIndex[i0], upperIndex[i1], upperIndex[i2]);
          }
        }
      }
      lo.Close();
      up.Close();
    }
    stats_.cutEdges = s_.cutPoints.size();
    return true;
  }

  void BuildCaps() {
    if (options_.cap && CapShortConvexOutline()) return;
    FindLoops();
    Scratch& s = s_;
    const size_t loopCount = s.loopStarts.size() - 1;
    stats_.loops = int(loopCount);
    if (!options_.cap || loopCount == 0) return;

    const glm::dvec3 origin(n_ * offset_), du(u_), dv(v_);
    // A position the outlines pass more than once (outlines touching in a point) stays a corner.
    s.visits.assign(s.representative.size(), 0);
    for (uint32_t id : s.loopIds) s.visits[id] = uint8_t(std::min(s.visits[id] + 1, 2));
    const size_t outlinePoints = s.loopKeys.size();
    s.points.resize(outlinePoints);
    s.keyOf.resize(outlinePoints);
    s.loopOf.resize(outlinePoints);
    s.loopBegin.resize(loopCount);
    s.loopEnd.resize(loopCount);
    s.pointLoops.resize(loopCount);
    for (size_t l = 0; l < loopCount; ++l) {
      const uint32_t begin = s.loopStarts[l], end = s.loopStarts[l + 1];
      s.loopBegin[l] = begin;
      s.loopEnd[l] = end;
      for (uint32_t k = begin; k < end; ++k) {
        const uint32_t key = s.loopKeys[k];
        // In double: points a float ulp apart must stay apart, or their edge drops out of the cap.
        const glm::dvec3 rel = glm::dvec3(KeyPosition(key)) - origin;
        s.points[k] = {glm::dot(rel, du), glm::dot(rel, dv)};
        s.keyOf[k] = key;
        s.loopOf[k] = uint32_t(l);
      }
    }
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
      if (tri.triangles.empty()) {
        s.capTriangles.clear();
        return;
      }
      RestoreRunPoints(tri.triangles);
    }
    stats_.capTriangles = s.capTriangles.size() / 3;

    glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (size_t p = 0; p < outlinePoints; ++p) {
      lo = glm::min(lo, s.points[p]);
      hi = glm::max(hi, s.points[p]);
    }
    uvScale_ = options_.capUvScale > 0.0f ? options_.capUvScale : 1.0 / std::max({hi.x - lo.x, hi.y - lo.y, 1e-12});
    uvOrigin_ = options_.capUvScale > 0.0f ? glm::dvec2(0.0) : lo;
    // Cap vertices are copies with their own normal and planar UV, so the cut edge stays sharp:
    // one per outline point the cap triangles use, numbered as they are first used.
    s.capVertex.assign(outlinePoints, kNone);
    for (uint32_t point : s.capTriangles) {
      if (s.capVertex[point] != kNone) continue;
      s.capVertex[point] = uint32_t(s.capPoint.size());
      s.capPoint.push_back(point);
    }
  }

  // The cap of the usual cut of a small mesh: one short outline that closes on itself without
  // touching itself, turns left all the way round and may have points on straight runs between its
  // corners (where the cut crosses a face's diagonal). Its cap is a fan from one of its points,
  // without the general chaining, corner search and ear clipping. False, with nothing of the
  // result set, for any other outline.
  bool CapShortConvexOutline() {
    Scratch& s = s_;
    constexpr uint32_t kEdges = uint32_t(kShortOutline), kIds = 2 * kEdges;
    const uint32_t cut = uint32_t(s.capEdges.size());
    if (cut < 3 || cut > kEdges) return false;
    // One id per distinct position, as the general chaining gives them.
    glm::vec3 position[kIds];
    uint32_t keyOfId[kIds], ids = 0;
    auto idOf = [&](uint32_t key) {
      const glm::vec3& p = KeyPosition(key);
      for (uint32_t id = 0; id < ids; ++id) {
        if (position[id] == p) return id;
      }
      position[ids] = p;
      keyOfId[ids] = key;
      return ids++;
    };
    uint32_t from[kEdges], to[kEdges], edges = 0;
    for (const auto& [a, b] : s.capEdges) {
      const uint32_t ia = idOf(a), ib = idOf(b);
      if (ia == ib) continue;
      from[edges] = ia;
      to[edges] = ib;
      ++edges;
    }
    // An edge in the plane between two lower triangles is inside the half: it and its reverse go.
    uint32_t next[kIds], arrivals[kIds] = {};
    for (uint32_t id = 0; id < ids; ++id) next[id] = kNone;
    uint32_t kept = 0;
    for (uint32_t e = 0; e < edges; ++e) {
      bool inner = false;
      if (onPlaneEdges_) {
        for (uint32_t f = 0; f < edges; ++f) inner |= from[f] == to[e] && to[f] == from[e];
      }
      if (inner) continue;
      if (next[from[e]] != kNone) return false;  // two ways on from one point
      next[from[e]] = to[e];
      ++arrivals[to[e]];
      ++kept;
    }
    // One cycle through every edge left.
    if (kept < 3) return false;
    uint32_t start = kNone;
    for (uint32_t id = 0; id < ids; ++id) {
      if ((next[id] != kNone) != (arrivals[id] == 1)) return false;
      if (next[id] != kNone && start == kNone) start = id;
    }
    uint32_t loop[kIds], length = 0;
    for (uint32_t id = start; length <= kept; id = next[id]) {
      loop[length++] = id;
      if (next[id] == start) break;
    }
    if (length != kept) return false;
    // The outline in the plane's frame, in double as the general path has it.
    const glm::dvec3 origin(n_ * offset_), du(u_), dv(v_);
    glm::dvec2 point[kIds];
    for (uint32_t k = 0; k < length; ++k) {
      const glm::dvec3 rel = glm::dvec3(position[loop[k]]) - origin;
      point[k] = {glm::dot(rel, du), glm::dot(rel, dv)};
    }
    double area = 0.0;
    for (uint32_t k = 0; k < length; ++k) {
      const glm::dvec2 &a = point[k], &b = point[k + 1 == length ? 0 : k + 1];
      area += a.x * b.y - a.y * b.x;
    }
    if (!(area > 0.0)) return false;  // a hole, or flat
    // Corners, as the general search finds them: from the lowest point, a point is on a run when
    // the next one carries on along the run's line within the same tolerance.
    auto following = [&](uint32_t k) { return k + 1 == length ? 0u : k + 1; };
    uint32_t first = 0;
    for (uint32_t k = 1; k < length; ++k) {
      if (point[k].x < point[first].x || (point[k].x == point[first].x && point[k].y < point[first].y)) first = k;
    }
    const double noise = 4e-7 * double(maxCoord_);
    uint32_t corner[kIds], corners = 0;
    corner[corners++] = first;
    {
      uint32_t anchor = first;
      glm::dvec2 direction(0.0);
      bool haveDirection = false;
      uint32_t p = following(first);
      for (uint32_t step = 1; step < length; ++step, p = following(p)) {
        const uint32_t q = following(p);
        if (!haveDirection) {
          direction = point[p] - point[anchor];
          const double size = glm::length(direction);
          haveDirection = size > 0.0;
          if (haveDirection) direction /= size;
        }
        bool onRun = false;
        if (haveDirection) {
          const glm::dvec2 toNext = point[q] - point[p], fromAnchor = point[q] - point[anchor];
          const double along = glm::dot(fromAnchor, direction);
          const double off = std::abs(direction.x * fromAnchor.y - direction.y * fromAnchor.x);
          onRun = glm::dot(toNext, direction) > 0.0 && off <= 1e-6 * along + noise;
        }
        if (onRun) continue;
        corner[corners++] = p;
        anchor = p;
        haveDirection = false;
      }
    }
    if (corners < 3) return false;
    // Convex: every corner turns left, clearly.
    auto turnsLeft = [&](uint32_t a, uint32_t b, uint32_t c) {
      const glm::dvec2 e = point[b] - point[a], f = point[c] - point[a];
      return e.x * f.y - e.y * f.x > 1e-6 * glm::length(e) * glm::length(f);
    };
    for (uint32_t c = 0; c < corners; ++c) {
      if (!turnsLeft(corner[c], corner[(c + 1) % corners], corner[(c + 2) % corners])) return false;
    }
    // The apex: a point whose neighbours on the outline are both corners, that is a corner with no
    // run points on its edges or the only run point of its edge. No other outline edge lies on a
    // line through it, so the fan from it has no flat triangle.
    bool isCorner[kIds] = {};
    for (uint32_t c = 0; c < corners; ++c) isCorner[corner[c]] = true;
    uint32_t top = kNone;
    for (uint32_t k = 0; k < length && top == kNone; ++k) {
      if (isCorner[k == 0 ? length - 1 : k - 1] && isCorner[following(k)]) top = k;
    }
    if (top == kNone) return false;
    // The fan over every outline edge not at the apex, each triangle clearly turning left.
    uint32_t triangles[3 * kIds], count = 0;
    for (uint32_t p = following(top); following(p) != top; p = following(p)) {
      const uint32_t q = following(p);
      if (!turnsLeft(top, p, q)) return false;
      triangles[count++] = top;
      triangles[count++] = p;
      triangles[count++] = q;
    }
    // The result, as the general path leaves it.
    s.points.resize(length);
    s.keyOf.resize(length);
    for (uint32_t k = 0; k < length; ++k) {
      s.points[k] = point[k];
      s.keyOf[k] = keyOfId[loop[k]];
    }
    s.capTriangles.assign(triangles, triangles + count);
    stats_.loops = 1;
    stats_.capRegions = 1;
    stats_.capTriangles = count / 3;
    glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (uint32_t k = 0; k < length; ++k) {
      lo = glm::min(lo, point[k]);
      hi = glm::max(hi, point[k]);
    }
    uvScale_ = options_.capUvScale > 0.0f ? options_.capUvScale : 1.0 / std::max({hi.x - lo.x, hi.y - lo.y, 1e-12});
    uvOrigin_ = options_.capUvScale > 0.0f ? glm::dvec2(0.0) : lo;
    s.capVertex.assign(length, kNone);
    for (uint32_t k = 0; k < count; ++k) {
      const uint32_t p = triangles[k];
      if (s.capVertex[p] != kNone) continue;
      s.capVertex[p] = uint32_t(s.capPoint.size());
      s.capPoint.push_back(p);
    }
    return true;
  }

  // Writes every vertex of both halves: the kept input vertices run by run, the cut points, then
  // the cap copies.
  void WriteVertices(Mesh& lower, Mesh& upper) {
    Scratch& s = s_;
    // A reused half may still hold an attribute this mesh has not.
    if (in_.normals.empty()) lower.normals.clear(), upper.normals.clear();
    if (in_.uvs.empty()) lower.uvs.clear(), upper.uvs.clear();
    if (in_.colors.empty()) lower.colors.clear(), upper.colors.clear();
    if (tiny_) GatherKept(lower, upper);
    WriteAttribute(
        in_.positions, lower.positions, upper.positions, s.gatherPositions, [&](size_t k) { return s.cutPositions[k]; },
        [&](size_t c) { return KeyPosition(s.keyOf[s.capPoint[c]]); },
        [&](size_t c) { return KeyPosition(s.keyOf[s.capPoint[c]]); });
    if (!in_.normals.empty()) {
      WriteAttribute(
          in_.normals, lower.normals, upper.normals, s.gatherNormals,
          [&](size_t k) {
            const CutPoint& cut = s.cutPoints[k];
            const glm::vec3 &na = in_.normals[cut.from], &nb = in_.normals[cut.to];
            glm::vec3 normal = na + (nb - na) * cut.t;
            float length = glm::length(normal);
            return length > 1e-20f ? normal / length : na;
          },
          [&](size_t) { return n_; }, [&](size_t) { return -n_; });
    }
    if (!in_.uvs.empty()) {
      auto capUv = [&](size_t c) { return (s.points[s.capPoint[c]] - uvOrigin_) * uvScale_; };
      WriteAttribute(
          in_.uvs, lower.uvs, upper.uvs, s.gatherUvs,
          [&](size_t k) {
            const CutPoint& cut = s.cutPoints[k];
            const glm::vec2 &ua = in_.uvs[cut.from], &ub = in_.uvs[cut.to];
            return ua + (ub - ua) * cut.t;
          },
          [&](size_t c) { return glm::vec2(capUv(c)); },
          [&](size_t c) {
            // Seen from the other side the u axis flips; mirror it so the texture does not.
            glm::dvec2 uv = capUv(c);
            return glm::vec2(options_.capUvScale > 0.0f ? -uv.x : 1.0 - uv.x, uv.y);
          });
    }
    if (!in_.colors.empty()) {
      auto cutColor = [&](size_t k) {
        const CutPoint& cut = s.cutPoints[k];
        const glm::vec4 &ca = in_.colors[cut.from], &cb = in_.colors[cut.to];
        return ca + (cb - ca) * cut.t;
      };
      auto capColor = [&](size_t c) {
        uint32_t key = s.keyOf[s.capPoint[c]];
        return key & kCutKey ? cutColor(key & ~kCutKey) : in_.colors[key];
      };
      WriteAttribute(in_.colors, lower.colors, upper.colors, s.gatherColors, cutColor, capColor, capColor);
    }
  }

  // Adds the cap triangles to the cap submesh of both halves; the upper cap faces the other way.
  void WriteCaps(Mesh& lower, Mesh& upper) const {
    const Scratch& s = s_;
    if (s.capTriangles.empty()) return;
    std::vector<uint32_t>& lowerCap = lower.submeshes[size_t(capSubmesh_)];
    std::vector<uint32_t>& upperCap = upper.submeshes[size_t(capSubmesh_)];
    const size_t lowerStart = lowerCap.size(), upperStart = upperCap.size();
    lowerCap.resize(lowerStart + s.capTriangles.size());
    upperCap.resize(upperStart + s.capTriangles.size());
    uint32_t* lo = lowerCap.data() + lowerStart;
    uint32_t* up = upperCap.data() + upperStart;
    const uint32_t lowerBase = lowerSide_ + uint32_t(s.cutPoints.size());
    const uint32_t upperBase = upperSide_ + uint32_t(s.cutPoints.size());
    for (size_t k = 0; k < s.capTriangles.size(); k += 3) {
      uint32_t a = s.capVertex[s.capTriangles[k]], b = s.capVertex[s.capTriangles[k + 1]],
               c = s.capVertex[s.capTriangles[k + 2]];
      lo[k] = lowerBase + a;
      lo[k + 1] = lowerBase + b;
      lo[k + 2] = lowerBase + c;
      up[k] = upperBase + a;
      up[k + 1] = upperBase + c;
      up[k + 2] = upperBase + b;
    }
  }

  // Picks the corners of loop `l` that the triangulator needs: points on a straight run of the
  // outline (cut points along a flat face, or across an earlier cap) add no area, only ear-clipping
  // time, so they are left out here and put back into the cap triangles afterwards.
  void KeepCorners(size_t l) {
    Scratch& s = s_;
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
    Scratch& s = s_;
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

  int CapSubmesh() const { return capSubmesh_; }
  const SlicedHull::Stats& Stats() const { return stats_; }
  bool Error() const { return error_; }

 private:
  // Where an outline point lies: an input vertex on the plane or a cut point.
  const glm::vec3& KeyPosition(uint32_t key) const {
    return key & kCutKey ? s_.cutPositions[key & ~kCutKey] : in_.positions[key];
  }

  // +1 if a triangle lying in the plane faces along the normal (it bounds the lower half), -1 if
  // against it, 0 if it has no area to face with.
  int Facing(uint32_t i0, uint32_t i1, uint32_t i2) const {
    const glm::vec3 &p0 = in_.positions[i0], &p1 = in_.positions[i1], &p2 = in_.positions[i2];
    float facing = glm::dot(glm::cross(p1 - p0, p2 - p0), n_);
    return facing > 0.0f ? 1 : (facing < 0.0f ? -1 : 0);
  }

  // One attribute of both halves: the kept input values, then one value per cut point and per cap
  // vertex. Big halves are appended to run by run in the arrays reserved early (no zero-filling of
  // what is copied anyway); small ones, whose runs are short and many, are gathered in scratch
  // arrays and copied out once, each half's array allocated at its final length; the halves of
  // tiny meshes hold their kept values already (GatherKept) and are written in place.
  template <typename T, typename CutValue, typename CapLower, typename CapUpper>
  void WriteAttribute(const std::vector<T>& from, std::vector<T>& lower, std::vector<T>& upper, std::vector<T>* gather,
                      CutValue cutValue, CapLower capLower, CapUpper capUpper) {
    const size_t cuts = s_.cutPoints.size(), caps = s_.capPoint.size();
    const size_t lowerTotal = lowerSide_ + cuts + caps, upperTotal = upperSide_ + cuts + caps;
    T *lo, *up;
    if (tiny_) {
      // The halves are at their length and hold the kept values already.
      lo = lower.data();
      up = upper.data();
    } else if (smallHalves_) {
      lo = Room(gather[0], lowerTotal + 1);  // one more for the compacting copy's last write
      up = Room(gather[1], upperTotal + 1);
      if (ShortRuns()) {
        CompactCopy(from.data(), lo, up);
      } else {
        CopyRuns(from.data(), lo, s_.lowerRuns);
        CopyRuns(from.data(), up, s_.upperRuns);
      }
    } else {
      AppendRuns(from, lower, s_.lowerRuns, lowerTotal);
      AppendRuns(from, upper, s_.upperRuns, upperTotal);
      lo = lower.data();
      up = upper.data();
    }
    for (size_t k = 0; k < cuts; ++k) {
      const T value = cutValue(k);
      lo[lowerSide_ + k] = value;
      up[upperSide_ + k] = value;
    }
    for (size_t c = 0; c < caps; ++c) {
      lo[lowerSide_ + cuts + c] = capLower(c);
      up[upperSide_ + cuts + c] = capUpper(c);
    }
    if (smallHalves_ && !tiny_) {
      lower.assign(lo, lo + lowerTotal);
      upper.assign(up, up + upperTotal);
    }
  }
  template <typename T>
  static T* Room(std::vector<T>& buffer, size_t total) {
    if (buffer.size() < total) buffer.resize(total);  // grows only, so it is not cleared every time
    return buffer.data();
  }
  // Each attribute array of the halves of a tiny mesh set to its length and given the kept input
  // values, in one pass over each half's list of kept vertices.
  void GatherKept(Mesh& lower, Mesh& upper) {
    Scratch& s = s_;
    const size_t extra = s.cutPoints.size() + s.capPoint.size();
    const bool normals = !in_.normals.empty(), uvs = !in_.uvs.empty(), colors = !in_.colors.empty();
    // Plain pointers: the stores could alias the vectors' own pointers as far as the compiler knows.
    const glm::vec3* positionsIn = in_.positions.data();
    const glm::vec3* normalsIn = in_.normals.data();
    const glm::vec2* uvsIn = in_.uvs.data();
    const glm::vec4* colorsIn = in_.colors.data();
    for (int side = 0; side < 2; ++side) {
      const uint32_t* keep = side == 0 ? s.lowerKeep.data() : s.upperKeep.data();
      const size_t kept = side == 0 ? lowerSide_ : upperSide_;
      Mesh& half = side == 0 ? lower : upper;
      half.positions.resize(kept + extra);
      if (normals) half.normals.resize(kept + extra);
      if (uvs) half.uvs.resize(kept + extra);
      if (colors) half.colors.resize(kept + extra);
      glm::vec3* p = half.positions.data();
      glm::vec3* n = half.normals.data();
      glm::vec2* t = half.uvs.data();
      glm::vec4* c = half.colors.data();
      if (normals && uvs && colors) {  // the usual mesh: one loop without tests
        for (size_t k = 0; k < kept; ++k) {
          const uint32_t i = keep[k];
          p[k] = positionsIn[i];
          n[k] = normalsIn[i];
          t[k] = uvsIn[i];
          c[k] = colorsIn[i];
        }
        continue;
      }
      for (size_t k = 0; k < kept; ++k) {
        const uint32_t i = keep[k];
        p[k] = positionsIn[i];
        if (normals) n[k] = normalsIn[i];
        if (uvs) t[k] = uvsIn[i];
        if (colors) c[k] = colorsIn[i];
      }
    }
  }
  // Runs of a few vertices each (small meshes cut across their faces) cost more as one copy call
  // per run than a pass that writes every vertex to both halves and advances where it is kept.
  bool ShortRuns() const { return (s_.lowerRuns.size() + s_.upperRuns.size()) * 8 > in_.positions.size(); }
  template <typename T>
  void CompactCopy(const T* from, T* lower, T* upper) const {
    const uint8_t* codes = s_.code.data();
    const size_t count = in_.positions.size();
    size_t l = 0, u = 0;
    for (size_t i = 0; i < count; ++i) {
      // Read before the writes, which could otherwise change them as far as the compiler knows.
      const uint8_t code = codes[i];
      const T value = from[i];
      lower[l] = value;
      upper[u] = value;
      l += code != kAbove;
      u += code != kBelow;
    }
  }
  template <typename T>
  static void CopyRuns(const T* from, T* to, const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    for (const auto& [begin, end] : runs) to = std::copy(from + begin, from + end, to);
  }
  template <typename T>
  static void AppendRuns(const std::vector<T>& from, std::vector<T>& to,
                         const std::vector<std::pair<uint32_t, uint32_t>>& runs, size_t total) {
    to.clear();  // a reused half keeps its old length
    to.reserve(total);
    for (const auto& [begin, end] : runs) to.insert(to.end(), from.begin() + begin, from.begin() + end);
    to.resize(total);
  }

  // The number of the cut point where the plane crosses edge (a, b); made once per edge.
  uint32_t Cut(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t key = EdgeKey(a, b);
    uint32_t* slot = nullptr;
    if (fewCuts_) {
      const std::vector<uint64_t>& keys = s_.cutKeys;
      for (uint32_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == key) return k;
      }
      s_.cutKeys.push_back(key);
    } else {
      auto [found, inserted] = s_.cuts.Find(key);
      if (!inserted) return *found;
      slot = found;
    }
    // Interpolate from the lexicographically smaller end, so the copies of an edge that split
    // vertices give (hard edges, seams) get bit-identical cut points.
    const glm::vec3 &pa = in_.positions[a], &pb = in_.positions[b];
    if (pb.x < pa.x || (pb.x == pa.x && (pb.y < pa.y || (pb.y == pa.y && pb.z < pa.z)))) std::swap(a, b);
    float da = s_.distance[a], db = s_.distance[b];
    float t = da / (da - db);
    const uint32_t cut = uint32_t(s_.cutPoints.size());
    s_.cutPoints.push_back({a, b, t});
    s_.cutPositions.push_back(in_.positions[a] + (in_.positions[b] - in_.positions[a]) * t);
    if (slot) *slot = cut;
    return cut;
  }

  // Lower-half edges that lie in the plane, stored reversed: the cap runs the other way round.
  void RecordOnPlaneEdges(uint32_t i0, uint32_t i1, uint32_t i2, uint8_t c0, uint8_t c1, uint8_t c2) {
    if (c0 == kOn && c1 == kOn) s_.capEdges.push_back({i1, i0});
    if (c1 == kOn && c2 == kOn) s_.capEdges.push_back({i2, i1});
    if (c2 == kOn && c0 == kOn) s_.capEdges.push_back({i0, i2});
    onPlaneEdges_ = true;
  }

  void Split(uint32_t i0, uint32_t i1, uint32_t i2, uint8_t c0, uint8_t c1, uint8_t c2, IndexList& lo, IndexList& up) {
    const uint32_t* lowerIndex = s_.lowerIndex.data();
    const uint32_t* upperIndex = s_.upperIndex.data();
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
      const uint32_t k = Cut(b, c);
      const uint32_t kl = lowerSide_ + k, ku = upperSide_ + k;
      if (cb == kBelow) {
        lo.Put(lowerIndex[a], lowerIndex[b], kl);
        up.Put(upperIndex[a], ku, upperIndex[c]);
        s_.capEdges.push_back({a, k | kCutKey});
      } else {
        up.Put(upperIndex[a], upperIndex[b], ku);
        lo.Put(lowerIndex[a], kl, lowerIndex[c]);
        s_.capEdges.push_back({k | kCutKey, a});
      }
      return;
    }
    // a alone: cuts x on a-b and y on a-c; triangle (a, x, y) on a's side, quad (x, b, c, y) on the other.
    const uint32_t x = Cut(a, b), y = Cut(a, c);
    const bool aBelow = ca == kBelow;
    IndexList& single = aBelow ? lo : up;
    IndexList& quad = aBelow ? up : lo;
    const uint32_t* singleIndex = aBelow ? lowerIndex : upperIndex;
    const uint32_t* quadIndex = aBelow ? upperIndex : lowerIndex;
    const uint32_t singleBase = aBelow ? lowerSide_ : upperSide_, quadBase = aBelow ? upperSide_ : lowerSide_;
    const uint32_t xq = quadBase + x, yq = quadBase + y;
    single.Put(singleIndex[a], singleBase + x, singleBase + y);
    // Split the quad along its shorter diagonal.
    const glm::vec3 &pb = in_.positions[b], &pc = in_.positions[c];
    const glm::vec3 &px = s_.cutPositions[x], &py = s_.cutPositions[y];
    glm::vec3 dxc = pc - px, dby = py - pb;
    if (glm::dot(dxc, dxc) <= glm::dot(dby, dby)) {
      quad.Put(xq, quadIndex[b], quadIndex[c]);
      quad.Put(xq, quadIndex[c], yq);
    } else {
      quad.Put(xq, quadIndex[b], yq);
      quad.Put(quadIndex[b], quadIndex[c], yq);
    }
    if (aBelow) s_.capEdges.push_back({y | kCutKey, x | kCutKey});
    else s_.capEdges.push_back({x | kCutKey, y | kCutKey});
  }

  // Chains the cap edges into closed loops of outline keys, in cap winding, left in the scratch's
  // loopKeys (with loopIds, their position ids) split at loopStarts. Ends are joined by position:
  // faces with split vertices (hard edges, UV seams) still make one outline.
  void FindLoops() {
    Scratch& s = s_;
    s.loopKeys.clear();
    s.loopIds.clear();
    s.loopStarts.clear();
    // One id per distinct position, numbered as first seen. Short outlines (most cuts of small
    // meshes) compare against the ids so far; longer ones hash the position, keeping a cut point's
    // id so its second edge need not hash again.
    std::vector<uint32_t>& representative = s.representative;  // id -> first key seen there
    representative.clear();
    const bool small = s.capEdges.size() <= kShortOutline;
    size_t mask = 0;
    if (!small) {
      size_t capacity = 16;
      while (capacity < s.capEdges.size() * 4) capacity *= 2;
      s.idSlots.assign(capacity, kNone);
      s.cutIds.assign(s.cutPoints.size(), kNone);
      mask = capacity - 1;
    }
    uint32_t* slots = s.idSlots.data();
    uint32_t* cutIds = s.cutIds.data();
    glm::vec3 seen[2 * kShortOutline];  // a short outline's positions by id
    auto idOf = [&](uint32_t key) {
      const glm::vec3& p = KeyPosition(key);
      if (small) {
        const uint32_t count = uint32_t(representative.size());
        for (uint32_t id = 0; id < count; ++id) {
          if (seen[id] == p) return id;
        }
        seen[count] = p;
        representative.push_back(key);
        return count;
      }
      uint32_t* cached = key & kCutKey ? &cutIds[key & ~kCutKey] : nullptr;
      if (cached && *cached != kNone) return *cached;
      // Adding zero turns -0 into +0: positions that compare equal must hash alike.
      uint32_t h = std::bit_cast<uint32_t>(p.x + 0.0f) * 0x9E3779B1u ^ std::bit_cast<uint32_t>(p.y + 0.0f) * 0x85EBCA77u ^
                   std::bit_cast<uint32_t>(p.z + 0.0f) * 0xC2B2AE3Du;
      h ^= h >> 15;
      uint32_t id = kNone;
      for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        if (slots[slot] == kNone) {
          id = slots[slot] = uint32_t(representative.size());
          representative.push_back(key);
          break;
        }
        if (KeyPosition(representative[slots[slot]]) == p) {
          id = slots[slot];
          break;
        }
      }
      if (cached) *cached = id;
      return id;
    };
    std::vector<std::pair<uint32_t, uint32_t>>& edges = s.edges;
    edges.clear();
    for (const auto& [from, to] : s.capEdges) {
      uint32_t a = idOf(from), b = idOf(to);
      if (a != b) edges.push_back({a, b});
    }
    JoinNearlyCoincidentEnds();
    std::vector<uint8_t>& used = s.used;
    if (onPlaneEdges_ && small) {
      // An edge in the plane between two lower triangles is inside the half, not on its outline.
      // Few edges: each is looked for the other way round among all, the rest kept in order.
      size_t kept = 0;
      for (size_t i = 0; i < edges.size(); ++i) {
        bool inner = false;
        for (const auto& other : edges) inner |= other.first == edges[i].second && other.second == edges[i].first;
        if (!inner) edges[kept++] = edges[i];
      }
      edges.resize(kept);
      std::sort(edges.begin(), edges.end());
    } else if (onPlaneEdges_) {
      std::sort(edges.begin(), edges.end());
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
    // The edges leaving each id, in edge order, for the walk: all edges stand in for them on a
    // short outline (the walk skips those leaving elsewhere), a table of blocks on a long one.
    const uint32_t edgeCount = uint32_t(edges.size());
    std::vector<uint32_t>& outStart = s.outStart;
    std::vector<uint32_t>& outEdges = s.outEdges;
    if (!small) {
      outStart.assign(representative.size() + 1, 0);
      for (const auto& edge : edges) ++outStart[edge.first];
      for (size_t id = 1; id < outStart.size(); ++id) outStart[id] += outStart[id - 1];  // block ends
      outEdges.resize(edges.size());
      for (size_t e = edges.size(); e-- > 0;) outEdges[--outStart[edges[e].first]] = uint32_t(e);  // block starts
    }
    used.assign(edges.size(), 0);
    auto flat = [&](uint32_t id) {
      glm::vec3 p = KeyPosition(representative[id]);
      return glm::dvec2(glm::dot(p, u_), glm::dot(p, v_));
    };
    // Where outlines touch in one point, leave along the edge that turns most clockwise from the
    // way we came: that follows the region on the left and keeps touching outlines apart.
    auto take = [&](uint32_t from, uint32_t cameFrom) -> int {
      const uint32_t first = small ? 0 : outStart[from], last = small ? edgeCount : outStart[from + 1];
      auto edgeAt = [&](uint32_t k) { return small ? k : outEdges[k]; };
      int only = -1, candidates = 0;
      for (uint32_t k = first; k < last; ++k) {
        const uint32_t index = edgeAt(k);
        if (!used[index] && edges[index].first == from) {
          only = int(index);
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
      for (uint32_t k = first; k < last; ++k) {
        const uint32_t index = edgeAt(k);
        if (used[index] || edges[index].first != from) continue;
        glm::dvec2 out = flat(edges[index].second) - here;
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
    s.loopKeys.resize(loop.size());
    for (size_t k = 0; k < loop.size(); ++k) s.loopKeys[k] = representative[loop[k]];
  }

  // Meshes whose seams are not bit-identical (a ring closed with cos(2 pi) != 1) leave outline
  // ends a rounding error apart, and the outline would not close. An end that only arrives is
  // joined to the nearest end that only leaves, if that is within the on-plane tolerance.
  void JoinNearlyCoincidentEnds() {
    Scratch& s = s_;
    std::vector<uint32_t>& balance = s.balance;  // (leaving - arriving) per position id, offset by the edge count
    const uint32_t zero = uint32_t(s.edges.size());
    balance.assign(s.representative.size(), zero);
    for (const auto& [from, to] : s.edges) {
      ++balance[from];
      --balance[to];
    }
    std::vector<uint32_t>& arriving = s.arriving;
    std::vector<uint32_t>& leaving = s.leaving;
    arriving.clear();
    leaving.clear();
    for (uint32_t id = 0; id < balance.size(); ++id) {
      if (balance[id] < zero) arriving.push_back(id);
      else if (balance[id] > zero) leaving.push_back(id);
    }
    if (arriving.empty() || leaving.empty() || arriving.size() * leaving.size() > 65536) return;
    const float tolerance = eps_ * 2.0f;
    std::vector<uint32_t>& mergedInto = s.mergedInto;
    mergedInto.assign(s.representative.size(), kNone);
    size_t joined = 0;
    for (uint32_t a : arriving) {
      const glm::vec3& pa = KeyPosition(s.representative[a]);
      int best = -1;
      float bestDistance = tolerance;
      for (size_t i = 0; i < leaving.size(); ++i) {
        if (leaving[i] == kNone) continue;
        float distance = glm::length(KeyPosition(s.representative[leaving[i]]) - pa);
        if (distance <= bestDistance) {
          best = int(i);
          bestDistance = distance;
        }
      }
      if (best < 0) continue;
      mergedInto[leaving[size_t(best)]] = a;
      leaving[size_t(best)] = kNone;
      ++joined;
    }
    if (joined == 0) return;
    size_t kept = 0;
    for (auto [from, to] : s.edges) {
      if (mergedInto[from] != kNone) from = mergedInto[from];
      if (mergedInto[to] != kNone) to = mergedInto[to];
      if (from != to) s.edges[kept++] = {from, to};
    }
    s.edges.resize(kept);
  }

  const Mesh& in_;
  glm::vec3 n_, u_, v_;
  float offset_;
  MeshSlicer::Options options_;
  Scratch& s_;
  size_t belowCount_ = 0, aboveCount_ = 0, onCount_ = 0;
  uint32_t lowerSide_ = 0, upperSide_ = 0;  // input vertices each half keeps; its cut points follow
  float maxCoord_ = 0.0f, eps_ = 0.0f;
  double uvScale_ = 1.0;
  glm::dvec2 uvOrigin_{0.0};
  bool onPlaneEdges_ = false;
  bool smallHalves_ = false;
  bool tiny_ = false;  // kept vertices listed, not in runs
  bool fewCuts_ = false;  // cut edges in a list, not a table
  uint32_t nextLower_ = 0, nextUpper_ = 0;  // input vertices each half keeps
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
  if (n >= kCutKey) {
    core::Log::Warning("MeshSlicer: slice: '" + mesh.name + "' refused: " + std::to_string(n) + " vertices is too many");
    return std::nullopt;
  }
  Options checked = options;
  if (checked.capSubmesh >= int(mesh.submeshes.size())) {
    core::Log::Warning("MeshSlicer: slice: cap submesh " + std::to_string(options.capSubmesh) + " but '" + mesh.name +
                       "' has " + std::to_string(mesh.submeshes.size()) + "; appending the cap instead");
    checked.capSubmesh = -1;
  }
  glm::vec3 normal = planeNormal / length;
  Slicer slicer(mesh, normal, glm::dot(planePoint, normal), checked, tScratch);
  if (!slicer.Classify()) {
    if (slicer.Error()) return refuse();
    return std::nullopt;  // the plane misses the mesh: not an error, callers try another plane
  }
  std::unique_ptr<Mesh> lower = tHalfPool.Take(), upper = tHalfPool.Take();
  if (!slicer.SplitTriangles(*lower, *upper)) return refuse();
  slicer.BuildCaps();
  slicer.WriteVertices(*lower, *upper);
  slicer.WriteCaps(*lower, *upper);
  using std::string_view_literals::operator""sv;
  lower->name.assign(mesh.name).append("_lower"sv);
  upper->name.assign(mesh.name).append("_upper"sv);
  return SlicedHull(PooledHalf(std::move(lower)), PooledHalf(std::move(upper)), planePoint,
                    normal, slicer.CapSubmesh(), slicer.Stats());
}

}  // namespace engine::mesh
