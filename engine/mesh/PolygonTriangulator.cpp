#include "engine/mesh/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::mesh {
namespace {

using P = glm::dvec2;

double Cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Cross(const P& a, const P& b) { return a.x * b.y - a.y * b.x; }

// Inclusive of the edges, with `slack` for rounding: a point on the new diagonal of an ear must
// stop the ear, or the cap would get a T-junction (and a sliver) there.
inline bool InTriangle(const P& p, const P& a, const P& b, const P& c, double slack = 0.0) {
  double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool hasNegative = d1 < -slack || d2 < -slack || d3 < -slack, hasPositive = d1 > slack || d2 > slack || d3 > slack;
  return !(hasNegative && hasPositive);
}

double SquaredLength(const P& v) { return v.x * v.x + v.y * v.y; }

// Corners this close to straight count as flat: cut points along one face of the mesh are
// collinear up to float rounding, and clipping them as ears would make slivers.
constexpr double kFlat = 1e-4;

bool IsConvex(const P& a, const P& b, const P& c) {
  double cross = Cross(a, b, c);
  return cross > kFlat * std::sqrt(SquaredLength(b - a) * SquaredLength(c - b));
}

bool InPolygon(const std::vector<P>& points, const std::vector<uint32_t>& loop, const P& p) {
  bool inside = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const P& a = points[loop[i]];
    const P& b = points[loop[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// A single loop that is convex at every corner and winds once around (a cut through a box, most
// cuts of a convex body) is fanned from its last point, which is what ear clipping gives it, without
// building the ring. False, with nothing written, for any other loop.
bool FanConvex(const std::vector<P>& points, const std::vector<uint32_t>& loop, double flat, std::vector<uint32_t>& out) {
  const size_t n = loop.size();
  if (n < 3) return false;
  double area = 0.0;
  int upturns = 0;  // edge directions passing +x counter-clockwise: once for a simple convex loop
  for (size_t i = 0; i < n; ++i) {
    const P& prev = points[loop[i == 0 ? n - 1 : i - 1]];
    const P& here = points[loop[i]];
    const P& next = points[loop[i + 1 == n ? 0 : i + 1]];
    if (!IsConvex(prev, here, next)) return false;
    upturns += here.y < prev.y && next.y >= here.y;
    area += Cross(here, next);
  }
  if (upturns != 1 || area * 0.5 <= flat) return false;
  const uint32_t apex = loop[n - 1];
  for (size_t i = 0; i + 2 < n; ++i) out.insert(out.end(), {apex, loop[i], loop[i + 1]});
  return true;
}

struct Node {
  uint32_t point;
  int prev, next;
  bool reflex = false;
  bool listed = false;
};

// Working arrays kept per thread, so a triangulation allocates nothing once they have grown.
struct Workspace {
  std::vector<Node> nodes;
  std::vector<int> reflex;
  std::vector<double> areas;
  std::vector<size_t> outers, holes;
  std::vector<std::vector<size_t>> holesOf;
  std::vector<std::pair<double, int>> holeRings;
};
thread_local Workspace tWorkspace;

// A doubly linked ring of polygon corners; bridged holes add second nodes for the same point.
class Ring {
 public:
  Ring(const std::vector<P>& points, std::vector<uint32_t>& out, Workspace& work)
      : points_(points), out_(out), nodes_(work.nodes), reflex_(work.reflex) {
    nodes_.clear();
    reflex_.clear();
  }

  // Appends a loop as its own ring, dropping repeated consecutive points. Returns a node or -1.
  int AddLoop(const std::vector<uint32_t>& loop) {
    int first = -1, last = -1;
    for (uint32_t point : loop) {
      if (last >= 0 && points_[point] == At(last)) continue;
      int node = int(nodes_.size());
      nodes_.push_back({point, last, -1});
      if (last >= 0) nodes_[size_t(last)].next = node;
      if (first < 0) first = node;
      last = node;
    }
    if (first < 0) return -1;
    if (last != first && At(last) == At(first)) {
      int before = nodes_[size_t(last)].prev;
      nodes_.pop_back();
      last = before;
    }
    nodes_[size_t(last)].next = first;
    nodes_[size_t(first)].prev = last;
    int count = 0;
    for (int n = first;; n = Next(n)) {
      ++count;
      if (Next(n) == first) break;
    }
    return count >= 3 ? first : -1;
  }

  // Joins a hole ring into the ring through `outer` by a two-way bridge. False if no bridge exists.
  bool Bridge(int outer, int hole) {
    int m = hole;
    for (int n = Next(hole); n != hole; n = Next(n)) {
      if (At(n).x > At(m).x || (At(n).x == At(m).x && At(n).y < At(m).y)) m = n;
    }
    int target = FindBridgeTarget(outer, At(m));
    if (target < 0) return false;
    target = PickCorner(outer, target, At(m));
    // target -> m -> ...hole... -> m' -> target' -> old next of target
    int mCopy = int(nodes_.size());
    nodes_.push_back({nodes_[size_t(m)].point, nodes_[size_t(m)].prev, -1});
    int tCopy = int(nodes_.size());
    nodes_.push_back({nodes_[size_t(target)].point, mCopy, nodes_[size_t(target)].next});
    nodes_[size_t(mCopy)].next = tCopy;
    nodes_[size_t(nodes_[size_t(m)].prev)].next = mCopy;
    nodes_[size_t(nodes_[size_t(target)].next)].prev = tCopy;
    nodes_[size_t(target)].next = m;
    nodes_[size_t(m)].prev = target;
    return true;
  }

  void EarClip(int start) {
    int count = 0;
    for (int n = start;; n = Next(n)) {
      ++count;
      UpdateReflex(n);
      if (Next(n) == start) break;
    }
    std::sort(reflex_.begin(), reflex_.end(), [&](int x, int y) { return At(x).x < At(y).x; });
    sorted_ = reflex_.size();
    int node = start, stall = 0;
    while (count > 3) {
      if (IsEar(node)) {
        node = Clip(node, true);
        --count;
        stall = 0;
        continue;
      }
      node = Next(node);
      if (++stall <= count) continue;
      // No clean ear (self-touching or numerically flat input): take any convex corner, then any
      // corner with area left, and only then drop a flat one, so the loop always ends and no
      // area (no edge of the outline) goes missing.
      int pick = -1;
      for (int n = Next(node); pick < 0; n = Next(n)) {
        if (!nodes_[size_t(n)].reflex) pick = n;
        if (n == node) break;
      }
      for (int n = Next(node); pick < 0; n = Next(n)) {
        if (Cross(At(Prev(n)), At(n), At(Next(n))) > 0) pick = n;
        if (n == node) break;
      }
      node = Clip(pick >= 0 ? pick : node, pick >= 0);
      --count;
      stall = 0;
    }
    int a = Prev(node), c = Next(node);
    if (Cross(At(a), At(node), At(c)) > 0) Emit(a, node, c);
  }

 private:
  const P& At(int n) const { return points_[nodes_[size_t(n)].point]; }
  int Next(int n) const { return nodes_[size_t(n)].next; }
  int Prev(int n) const { return nodes_[size_t(n)].prev; }

  void UpdateReflex(int n) {
    Node& node = nodes_[size_t(n)];
    node.reflex = !IsConvex(At(node.prev), At(n), At(node.next));
    if (node.reflex && !node.listed) {
      node.listed = true;
      reflex_.push_back(n);
    }
  }

  bool IsEar(int b) const {
    int a = Prev(b), c = Next(b);
    if (nodes_[size_t(b)].reflex) return false;
    const P &pa = At(a), &pb = At(b), &pc = At(c);
    double slack = kFlat * std::max({SquaredLength(pb - pa), SquaredLength(pc - pb), SquaredLength(pa - pc)});
    // Box of the ear, widened by the rounding slack, to skip most corners without the full test.
    double margin = std::sqrt(slack) + 1e-300;
    P lo = glm::min(glm::min(pa, pb), pc) - P(margin), hi = glm::max(glm::max(pa, pb), pc) + P(margin);
    auto blocks = [&](int r) {
      const Node& node = nodes_[size_t(r)];
      if (!node.reflex || node.prev < 0 || r == a || r == b || r == c) return false;
      const P& pr = At(r);
      if (pr.x < lo.x || pr.y < lo.y || pr.x > hi.x || pr.y > hi.y) return false;
      if (pr == pa || pr == pb || pr == pc) return false;
      return InTriangle(pr, pa, pb, pc, slack);
    };
    // Reflex corners sorted by x when clipping started: only those in the ear's x range are looked
    // at. Corners that turned reflex later (rounding) are few and tested one by one.
    const auto sortedEnd = reflex_.begin() + std::ptrdiff_t(sorted_);
    auto first = std::lower_bound(reflex_.begin(), sortedEnd, lo.x, [&](int r, double x) { return At(r).x < x; });
    for (auto it = first; it != sortedEnd && At(*it).x <= hi.x; ++it) {
      if (blocks(*it)) return false;
    }
    for (size_t k = sorted_; k < reflex_.size(); ++k) {
      if (blocks(reflex_[k])) return false;
    }
    return true;
  }

  int Clip(int b, bool emit) {
    int a = Prev(b), c = Next(b);
    if (emit) Emit(a, b, c);
    nodes_[size_t(a)].next = c;
    nodes_[size_t(c)].prev = a;
    nodes_[size_t(b)].prev = nodes_[size_t(b)].next = -1;
    nodes_[size_t(b)].reflex = false;
    UpdateReflex(a);
    UpdateReflex(c);
    return c;
  }

  void Emit(int a, int b, int c) {
    out_.push_back(nodes_[size_t(a)].point);
    out_.push_back(nodes_[size_t(b)].point);
    out_.push_back(nodes_[size_t(c)].point);
  }

  // The corner of the ring that the hole's rightmost point m can see: cast a ray towards +x, take
  // the nearest edge it hits, then prefer a reflex corner inside the triangle (m, hit, edge end)
  // that makes the smallest angle with the ray.
  int FindBridgeTarget(int outer, const P& m) {
    double bestX = std::numeric_limits<double>::infinity();
    int candidate = -1;
    bool exact = false;
    for (int a = outer;;) {
      int b = Next(a);
      const P &pa = At(a), &pb = At(b);
      if (pa.y == m.y && pa.x >= m.x && pa.x < bestX) {
        bestX = pa.x;
        candidate = a;
        exact = true;
      }
      if ((pa.y > m.y) != (pb.y > m.y)) {
        double x = pa.x + (m.y - pa.y) * (pb.x - pa.x) / (pb.y - pa.y);
        if (x >= m.x && x < bestX) {
          bestX = x;
          candidate = pa.x > pb.x ? a : b;
          exact = false;
        }
      }
      a = b;
      if (a == outer) break;
    }
    if (candidate < 0 || exact) return candidate;
    P hit{bestX, m.y};
    const P& p = At(candidate);
    int best = candidate;
    double bestCos = (p.x - m.x) / std::max(glm::length(p - m), 1e-300), bestDistance = glm::length(p - m);
    for (int r = outer;;) {
      if (nodes_[size_t(r)].reflex || Cross(At(Prev(r)), At(r), At(Next(r))) <= 0) {
        const P& pr = At(r);
        if (pr != p && pr.x >= m.x && InTriangle(pr, m, hit, p)) {
          double distance = glm::length(pr - m);
          double cosine = (pr.x - m.x) / std::max(distance, 1e-300);
          if (cosine > bestCos || (cosine == bestCos && distance < bestDistance)) {
            best = r;
            bestCos = cosine;
            bestDistance = distance;
          }
        }
      }
      r = Next(r);
      if (r == outer) break;
    }
    return best;
  }

  // A point may already appear twice (an earlier bridge); the bridge must leave from the copy whose
  // interior angle faces m.
  int PickCorner(int outer, int target, const P& m) const {
    const P& p = At(target);
    for (int n = outer;;) {
      if (At(n) == p) {
        P toPrev = At(Prev(n)) - p, toNext = At(Next(n)) - p, d = m - p;
        bool convex = Cross(toNext, toPrev) >= 0;
        bool inside = convex ? (Cross(toNext, d) >= 0 && Cross(d, toPrev) >= 0)
                             : !(Cross(toPrev, d) > 0 && Cross(d, toNext) > 0);
        if (inside) return n;
      }
      n = Next(n);
      if (n == outer) break;
    }
    return target;
  }

  const std::vector<P>& points_;
  std::vector<uint32_t>& out_;
  std::vector<Node>& nodes_;
  std::vector<int>& reflex_;
  size_t sorted_ = 0;  // reflex_[0, sorted_) is sorted by x
};

}  // namespace

double PolygonTriangulator::SignedArea(const std::vector<glm::dvec2>& points, const std::vector<uint32_t>& loop) {
  double area = 0.0;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) area += Cross(points[loop[j]], points[loop[i]]);
  return area * 0.5;
}

PolygonTriangulator::Result PolygonTriangulator::Triangulate(const std::vector<glm::dvec2>& points,
                                                             const std::vector<std::vector<uint32_t>>& loops) {
  Result result;
  Triangulate(points, loops, result);
  return result;
}

void PolygonTriangulator::Triangulate(const std::vector<glm::dvec2>& points,
                                      const std::vector<std::vector<uint32_t>>& loops, Result& result) {
  result.triangles.clear();
  result.regions = result.holes = result.droppedLoops = 0;
  Workspace& work = tWorkspace;
  double extent = 0.0;
  for (const P& p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
  const double flat = 1e-14 * std::max(extent * extent, 1e-300);
  if (loops.size() == 1 && FanConvex(points, loops[0], flat, result.triangles)) {
    result.regions = 1;
    return;
  }

  std::vector<double>& areas = work.areas;
  std::vector<size_t>& outers = work.outers;
  std::vector<size_t>& holes = work.holes;
  areas.resize(loops.size());
  outers.clear();
  holes.clear();
  for (size_t i = 0; i < loops.size(); ++i) {
    areas[i] = loops[i].size() >= 3 ? SignedArea(points, loops[i]) : 0.0;
    if (areas[i] > flat) outers.push_back(i);
    else if (areas[i] < -flat) holes.push_back(i);
    else ++result.droppedLoops;
  }
  // A hole belongs to the smallest outer boundary around it (islands inside holes have their own).
  std::sort(outers.begin(), outers.end(), [&](size_t a, size_t b) { return areas[a] < areas[b]; });
  std::vector<std::vector<size_t>>& holesOf = work.holesOf;
  if (holesOf.size() < loops.size()) holesOf.resize(loops.size());
  for (size_t i = 0; i < loops.size(); ++i) holesOf[i].clear();
  for (size_t h : holes) {
    const std::vector<uint32_t>& hole = loops[h];
    // Test with the hole's midpoint of its first edge: its corners may touch the outer boundary.
    P probe = (points[hole[0]] + points[hole[1]]) * 0.5;
    bool placed = false;
    for (size_t o : outers) {
      if (-areas[h] < areas[o] && InPolygon(points, loops[o], probe)) {
        holesOf[o].push_back(h);
        placed = true;
        break;
      }
    }
    if (!placed) ++result.droppedLoops;
  }

  for (size_t o : outers) {
    Ring ring(points, result.triangles, work);
    int start = ring.AddLoop(loops[o]);
    if (start < 0) {
      ++result.droppedLoops;
      continue;
    }
    std::vector<std::pair<double, int>>& holeRings = work.holeRings;
    holeRings.clear();
    for (size_t h : holesOf[o]) {
      int node = ring.AddLoop(loops[h]);
      if (node < 0) {
        ++result.droppedLoops;
        continue;
      }
      double maxX = -std::numeric_limits<double>::infinity();
      for (uint32_t point : loops[h]) maxX = std::max(maxX, points[point].x);
      holeRings.push_back({maxX, node});
    }
    // Rightmost holes first, so a bridge never has to cross a hole that is not merged yet.
    std::sort(holeRings.begin(), holeRings.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [maxX, node] : holeRings) {
      if (ring.Bridge(start, node)) ++result.holes;
      else ++result.droppedLoops;
    }
    ring.EarClip(start);
    ++result.regions;
  }
}

}  // namespace engine::mesh
