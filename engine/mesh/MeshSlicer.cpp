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
  std::vector<std::pair<uint32_t, uint32_t>> capEdges;
  CutTable cuts;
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
    code_.resize(count);
    size_t below = 0, above = 0;
    for (size_t i = 0; i < count; ++i) {
      float d = distance_[i];
      uint8_t code = d > eps ? kAbove : (d < -eps ? kBelow : kOn);
      code_[i] = code;
      below += code == kBelow;
      above += code == kAbove;
    }
    onCount_ = count - below - above;
    belowCount_ = below;
    aboveCount_ = above;
    return below > 0 && above > 0;
  }

  void CopyVertices() {
    const size_t count = in_.positions.size();
    lowerIndex_.resize(count);
    upperIndex_.resize(count);
    Prepare(lower_, belowCount_ + onCount_, "_lower");
    Prepare(upper_, aboveCount_ + onCount_, "_upper");
    uint32_t nextLower = 0, nextUpper = 0;
    for (size_t i = 0; i < count; ++i) {
      uint8_t code = code_[i];
      lowerIndex_[i] = code != kAbove ? nextLower++ : kNone;
      upperIndex_[i] = code != kBelow ? nextUpper++ : kNone;
    }
    CopySide(in_, lower_, lowerIndex_, nextLower);
    CopySide(in_, upper_, upperIndex_, nextUpper);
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
    std::vector<std::vector<uint32_t>> loops = FindLoops();
    stats_.loops = int(loops.size());
    if (!options_.cap || loops.empty()) return;

    glm::vec3 u, v;
    PlaneFrame(u, v);
    glm::vec3 origin = n_ * offset_;
    std::vector<glm::dvec2> points;
    std::vector<uint32_t> vertexOf;
    std::vector<std::vector<uint32_t>> pointLoops(loops.size());
    for (size_t l = 0; l < loops.size(); ++l) {
      for (uint32_t vertex : loops[l]) {
        // In double: points a float ulp apart must stay apart, or their edge drops out of the cap.
        glm::dvec3 rel = glm::dvec3(lower_.positions[vertex]) - glm::dvec3(origin);
        pointLoops[l].push_back(uint32_t(points.size()));
        points.push_back({glm::dot(rel, glm::dvec3(u)), glm::dot(rel, glm::dvec3(v))});
        vertexOf.push_back(vertex);
      }
    }
    PolygonTriangulator::Result tri = PolygonTriangulator::Triangulate(points, pointLoops);
    stats_.capRegions = tri.regions;
    stats_.capTriangles = tri.triangles.size() / 3;
    if (tri.triangles.empty()) return;

    glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (const glm::dvec2& p : points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    double uvScale = options_.capUvScale > 0.0f ? options_.capUvScale : 1.0 / std::max({hi.x - lo.x, hi.y - lo.y, 1e-12});
    glm::dvec2 uvOrigin = options_.capUvScale > 0.0f ? glm::dvec2(0.0) : lo;

    std::vector<uint32_t> capLower(points.size(), kNone), capUpper(points.size(), kNone);
    std::vector<uint32_t>& lowerCap = lower_.submeshes[size_t(capSubmesh_)];
    std::vector<uint32_t>& upperCap = upper_.submeshes[size_t(capSubmesh_)];
    lowerCap.reserve(lowerCap.size() + tri.triangles.size());
    upperCap.reserve(upperCap.size() + tri.triangles.size());
    // Cap vertices are copies with their own normal and planar UV, so the cut edge stays sharp.
    auto vertexFor = [&](uint32_t point) {
      if (capLower[point] != kNone) return point;
      uint32_t source = vertexOf[point];
      capLower[point] = uint32_t(lower_.positions.size());
      capUpper[point] = uint32_t(upper_.positions.size());
      glm::vec3 position = lower_.positions[source];
      lower_.positions.push_back(position);
      upper_.positions.push_back(position);
      if (!lower_.normals.empty()) {
        lower_.normals.push_back(n_);
        upper_.normals.push_back(-n_);
      }
      if (!lower_.uvs.empty()) {
        glm::dvec2 uv = (points[point] - uvOrigin) * uvScale;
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
    for (size_t k = 0; k < tri.triangles.size(); k += 3) {
      uint32_t a = vertexFor(tri.triangles[k]), b = vertexFor(tri.triangles[k + 1]), c = vertexFor(tri.triangles[k + 2]);
      Push3(lowerCap, capLower[a], capLower[b], capLower[c]);
      Push3(upperCap, capUpper[a], capUpper[c], capUpper[b]);
    }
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

  // Sized once and written by index: the branchy push_back loop was the slowest part of a cut.
  static void CopySide(const Mesh& in, Mesh& half, const std::vector<uint32_t>& index, size_t count) {
    const size_t n = in.positions.size();
    half.positions.resize(count);
    for (size_t i = 0; i < n; ++i) {
      if (index[i] != kNone) half.positions[index[i]] = in.positions[i];
    }
    if (!in.normals.empty()) {
      half.normals.resize(count);
      for (size_t i = 0; i < n; ++i) {
        if (index[i] != kNone) half.normals[index[i]] = in.normals[i];
      }
    }
    if (!in.uvs.empty()) {
      half.uvs.resize(count);
      for (size_t i = 0; i < n; ++i) {
        if (index[i] != kNone) half.uvs[index[i]] = in.uvs[i];
      }
    }
    if (!in.colors.empty()) {
      half.colors.resize(count);
      for (size_t i = 0; i < n; ++i) {
        if (index[i] != kNone) half.colors[index[i]] = in.colors[i];
      }
    }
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

  // Chains the cap edges into closed loops of lower-half vertices, in cap winding. Ends are joined
  // by position: faces with split vertices (hard edges, UV seams) still make one outline.
  std::vector<std::vector<uint32_t>> FindLoops() {
    // Distinct endpoint vertices, then one id per distinct position.
    std::vector<uint32_t> ends;
    ends.reserve(capEdges_.size() * 2);
    for (const auto& [from, to] : capEdges_) {
      ends.push_back(from);
      ends.push_back(to);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<uint32_t> order(ends.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return PositionLess(lower_.positions[ends[a]], lower_.positions[ends[b]]);
    });
    std::vector<uint32_t> positionId(ends.size()), representative;
    for (size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || lower_.positions[ends[order[k]]] != lower_.positions[ends[order[k - 1]]]) {
        representative.push_back(ends[order[k]]);
      }
      positionId[order[k]] = uint32_t(representative.size() - 1);
    }
    auto idOf = [&](uint32_t vertex) {
      return positionId[size_t(std::lower_bound(ends.begin(), ends.end(), vertex) - ends.begin())];
    };
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(capEdges_.size());
    for (const auto& [from, to] : capEdges_) {
      uint32_t a = idOf(from), b = idOf(to);
      if (a != b) edges.push_back({a, b});
    }
    std::sort(edges.begin(), edges.end());
    if (onPlaneEdges_) {
      // An edge in the plane between two lower triangles is inside the half, not on its outline.
      std::vector<std::pair<uint32_t, uint32_t>> sorted = edges;
      auto present = [&](uint32_t from, uint32_t to) {
        return std::binary_search(sorted.begin(), sorted.end(), std::pair<uint32_t, uint32_t>{from, to});
      };
      edges.erase(std::remove_if(edges.begin(), edges.end(), [&](const auto& e) { return present(e.second, e.first); }),
                  edges.end());
    }
    std::vector<bool> used(edges.size(), false);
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
      int best = -1;
      double bestAngle = 0.0;
      glm::dvec2 here = flat(from), back = flat(cameFrom) - here;
      for (auto it = first; it != edges.end() && it->first == from; ++it) {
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
      if (best >= 0) used[size_t(best)] = true;
      return best;
    };
    std::vector<std::vector<uint32_t>> loops;
    for (size_t start = 0; start < edges.size(); ++start) {
      if (used[start]) continue;
      used[start] = true;
      std::vector<uint32_t> loop{edges[start].first};
      uint32_t current = edges[start].second;
      bool closed = false;
      for (size_t steps = 0; steps <= edges.size(); ++steps) {
        if (current == loop.front()) {
          closed = true;
          break;
        }
        loop.push_back(current);
        int next = take(current, loop[loop.size() - 2]);
        if (next < 0) break;
        current = edges[size_t(next)].second;
      }
      if (closed && loop.size() >= 3) {
        for (uint32_t& id : loop) id = representative[id];
        loops.push_back(std::move(loop));
      } else if (!closed) {
        ++stats_.openChains;
      }
    }
    return loops;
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
