// Slicer benchmarks. Every case cuts the same closed mesh with the same plane in our slicer and in
// CGAL (capped clip of both sides, split, and the plane slicer, whose loop count is the reference
// for ours), and copies the mesh's buffers once as the floor any slicer pays. After the runs one
// table of ratios is printed; goals are checked there. The ratios the goals rest on (clip against
// ours, the end to end cut against the slice) are timed side by side within each repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include "engine/core/Log.h"
#include "engine/mesh/ConvexHull.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/TestShapes.h"

namespace {

using engine::mesh::ConvexHull;
using engine::mesh::Mesh;
using engine::mesh::MeshSlicer;
using engine::mesh::TestShapes;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct Plane {
  glm::vec3 point, normal;
};

struct Case {
  std::string name;
  Mesh mesh;
  std::vector<Plane> planes;  // one, or a sequence of successive cuts (each cuts the last lower half)
  bool crossesInterior = true;
  SurfaceMesh cgal;
};

// CGAL wants one vertex per position; our meshes split vertices at seams and hard edges.
SurfaceMesh ToSurfaceMesh(const Mesh& mesh) {
  SurfaceMesh out;
  std::map<std::tuple<float, float, float>, SurfaceMesh::Vertex_index> ids;
  std::vector<SurfaceMesh::Vertex_index> vertexOf;
  for (const glm::vec3& p : mesh.positions) {
    auto it = ids.find({p.x, p.y, p.z});
    if (it == ids.end()) it = ids.emplace(std::tuple{p.x, p.y, p.z}, out.add_vertex(K::Point_3(p.x, p.y, p.z))).first;
    vertexOf.push_back(it->second);
  }
  for (const auto& indices : mesh.submeshes) {
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
      auto a = vertexOf[indices[k]], b = vertexOf[indices[k + 1]], c = vertexOf[indices[k + 2]];
      if (a != b && b != c && a != c) out.add_face(a, b, c);
    }
  }
  return out;
}

K::Plane_3 ToCgal(const Plane& p) {
  return K::Plane_3(K::Point_3(p.point.x, p.point.y, p.point.z), K::Vector_3(p.normal.x, p.normal.y, p.normal.z));
}

std::vector<Case>& Cases() {
  static std::vector<Case> cases = [] {
    std::vector<Case> list;
    auto add = [&](std::string name, Mesh mesh, std::vector<Plane> planes, bool interior = true) {
      list.push_back({std::move(name), std::move(mesh), std::move(planes), interior, {}});
    };
    const Plane oblique{{0.05f, 0.1f, -0.03f}, {0.3f, 1.0f, 0.2f}};
    add("sphere_2k", TestShapes::UvSphere(32, 32), {oblique});
    add("sphere_25k", TestShapes::UvSphere(112, 112), {oblique});
    add("sphere_250k", TestShapes::UvSphere(354, 354), {oblique});
    Mesh ring = TestShapes::UvSphere(112, 112);
    float ringY = ring.positions[40 * 113].y;  // every vertex of ring 40 lies in this plane
    add("sphere_25k_ring", std::move(ring), {{{0, ringY, 0}, {0, 1, 0}}});
    add("cube_vertex", TestShapes::Box(), {{{1, 1, 1}, {1, 2, -4}}});
    add("cube_edge", TestShapes::Box(), {{{1, 1, 0}, {1, -0.5f, 0}}});
    add("cube_face", TestShapes::Box(), {{{1, 0, 0}, {1, 0, 0}}}, false);
    add("character_1k", TestShapes::Character(), {{{0, 1.1f, 0}, {0.1f, 1, 0.05f}}});
    add("torus_20k", TestShapes::Torus(100, 100), {{{0, 0.05f, 0}, {0.02f, 1, 0}}});
    add("torus_200k", TestShapes::Torus(316, 316), {{{0.01f, 0, 0}, {1, 0.05f, 0.02f}}});
    add("star_prism", TestShapes::StarPrism(), {{{0, 0.5f, 0}, {0.1f, 1, 0.05f}}});
    add("c_extrusion", TestShapes::CExtrusion(), {{{0.2f, 0.25f, 0}, {1, 0.2f, 0}}});
    // 16 successive cuts of one object, each through the current piece near its centre.
    {
      Mesh piece = TestShapes::UvSphere(64, 64);
      Mesh original = piece;
      std::vector<Plane> planes;
      uint32_t seed = 7;
      auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
      };
      while (planes.size() < 16) {
        engine::mesh::Bounds b = piece.bounds();
        Plane p{b.center + glm::vec3(random(), random(), random()) * b.extents * 0.2f,
                glm::normalize(glm::vec3(random(), random(), random()))};
        auto hull = MeshSlicer::Slice(piece, p.point, p.normal);
        if (!hull) continue;
        planes.push_back(p);
        piece = *hull->Lower();
      }
      add("successive_16", std::move(original), planes);
    }
    for (Case& c : list) c.cgal = ToSurfaceMesh(c.mesh);
    return list;
  }();
  return cases;
}

struct Result {
  double ms = 0;
  double outVertices = 0, outTriangles = 0, loops = 0;
};
std::map<std::string, Result> g_results;  // "peer/case" -> last run's counters

void Record(benchmark::State& state, const std::string& key, double vertices, double triangles, double loops) {
  state.counters["out_verts"] = vertices;
  state.counters["out_tris"] = triangles;
  state.counters["loops"] = loops;
  g_results[key] = {0, vertices, triangles, loops};
}

// One run of our slicer over a case's cuts: output vertices, triangles and loops.
struct Counts {
  double vertices = 0, triangles = 0, loops = 0;
};
Counts SliceCase(const Case& c) {
  Counts out;
  Mesh current;
  const Mesh* input = &c.mesh;
  for (const Plane& p : c.planes) {
    auto hull = MeshSlicer::Slice(*input, p.point, p.normal);
    if (!hull) break;
    out.vertices += double(hull->Lower()->vertexCount() + hull->Upper()->vertexCount());
    out.triangles += double(hull->Lower()->triangleCount() + hull->Upper()->triangleCount());
    out.loops += hull->GetStats().loops;
    benchmark::DoNotOptimize(hull->Upper()->positions.data());
    if (c.planes.size() > 1) {
      current = std::move(*hull->Lower());
      input = &current;
    }
  }
  return out;
}

// One run of CGAL's capped clip of both sides over a case's cuts.
Counts ClipCase(const Case& c) {
  Counts out;
  SurfaceMesh lower = c.cgal;
  for (const Plane& p : c.planes) {
    SurfaceMesh upper = lower;
    PMP::clip(lower, ToCgal(p), CGAL::parameters::clip_volume(true));
    PMP::clip(upper, ToCgal({p.point, -p.normal}), CGAL::parameters::clip_volume(true));
    out.vertices += double(lower.number_of_vertices() + upper.number_of_vertices());
    out.triangles += double(lower.number_of_faces() + upper.number_of_faces());
  }
  benchmark::DoNotOptimize(lower.number_of_faces());
  return out;
}

using BenchClock = std::chrono::steady_clock;
double SecondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

void BM_Hewn(benchmark::State& state, size_t index) {
  Case& c = Cases()[index];
  Counts counts;
  for (auto _ : state) counts = SliceCase(c);
  Record(state, "hewn/" + c.name, counts.vertices, counts.triangles, counts.loops);
}

void BM_Copy(benchmark::State& state, size_t index) {
  Case& c = Cases()[index];
  for (auto _ : state) {
    Mesh copy;
    copy.positions = c.mesh.positions;
    copy.normals = c.mesh.normals;
    copy.uvs = c.mesh.uvs;
    copy.colors = c.mesh.colors;
    copy.submeshes = c.mesh.submeshes;
    benchmark::DoNotOptimize(copy.positions.data());
    benchmark::DoNotOptimize(copy.submeshes.data());
  }
  Record(state, "copy/" + c.name, double(c.mesh.vertexCount()), double(c.mesh.triangleCount()), 0);
}

// CGAL's capped clip, each run followed by runs of our slicer on the same case for about as long,
// each timed on its own: the ratio of the two is taken within one repetition, so a load on the
// machine that comes and goes falls on both alike.
void BM_CgalClipCapped(benchmark::State& state, size_t index) {
  Case& c = Cases()[index];
  Counts counts;
  double clipSeconds = 0, hewnSeconds = 0, clips = 0, slices = 0;
  for (auto _ : state) {
    const BenchClock::time_point clipStart = BenchClock::now();
    counts = ClipCase(c);
    const double clip = SecondsSince(clipStart);
    clipSeconds += clip;
    ++clips;
    // Ours in batches (so that reading the clock stays out of the timing) until half as long.
    double hewn = 0;
    for (int batch = 1; hewn < 0.5 * clip; batch = std::min(batch * 2, 64)) {
      const BenchClock::time_point hewnStart = BenchClock::now();
      for (int k = 0; k < batch; ++k) SliceCase(c);
      hewn += SecondsSince(hewnStart);
      slices += batch;
    }
    hewnSeconds += hewn;
  }
  state.counters["clip_ms"] = clipSeconds / clips * 1e3;
  state.counters["hewn_ms"] = hewnSeconds / slices * 1e3;
  state.counters["clip_per_hewn"] = (clipSeconds / clips) / (hewnSeconds / slices);
  Record(state, "cgal_clip/" + c.name, counts.vertices, counts.triangles, 0);
}

void BM_CgalSplit(benchmark::State& state, size_t index) {
  Case& c = Cases()[index];
  double vertices = 0, triangles = 0;
  for (auto _ : state) {
    SurfaceMesh mesh = c.cgal;
    vertices = triangles = 0;
    for (const Plane& p : c.planes) {
      // Successive cuts keep splitting the whole (uncapped) result; one split per plane.
      PMP::split(mesh, ToCgal(p));
    }
    vertices = double(mesh.number_of_vertices());
    triangles = double(mesh.number_of_faces());
    benchmark::DoNotOptimize(mesh.number_of_faces());
  }
  Record(state, "cgal_split/" + c.name, vertices, triangles, 0);
}

void BM_CgalSlicer(benchmark::State& state, size_t index) {
  Case& c = Cases()[index];
  double loops = 0;
  // For successive cuts the reference loops are those of each cut of the lower piece.
  std::vector<SurfaceMesh> pieces{c.cgal};
  for (size_t i = 0; i + 1 < c.planes.size(); ++i) {
    SurfaceMesh next = pieces.back();
    PMP::clip(next, ToCgal(c.planes[i]), CGAL::parameters::clip_volume(true));
    pieces.push_back(std::move(next));
  }
  for (auto _ : state) {
    loops = 0;
    for (size_t i = 0; i < c.planes.size(); ++i) {
      CGAL::Polygon_mesh_slicer<SurfaceMesh, K> slicer(pieces[i]);
      std::vector<std::vector<K::Point_3>> polylines;
      slicer(ToCgal(c.planes[i]), std::back_inserter(polylines));
      for (const auto& line : polylines) loops += line.size() > 2 && line.front() == line.back();
    }
  }
  Record(state, "cgal_slicer/" + c.name, 0, 0, loops);
}

// What the game does with a piece: a convex collider from its hull (a box of its bounds when the
// hull is flat) and a dynamic body. Returns the collider's point count.
size_t MakeBody(const Mesh& half) {
  ConvexHull hull = ConvexHull::Build(half);
  std::unique_ptr<btCollisionShape> shape;
  size_t points = 0;
  if (hull.IsValid()) {
    // The shape takes the points in one copy (and its bounds once), not a point at a time.
    const std::vector<glm::vec3>& corners = hull.Points();
    auto convex = std::make_unique<btConvexHullShape>(&corners[0].x, int(corners.size()), int(sizeof(glm::vec3)));
    points = corners.size();
    shape = std::move(convex);
  } else {
    engine::mesh::Bounds b = half.bounds();
    shape = std::make_unique<btBoxShape>(btVector3(b.extents.x, b.extents.y, b.extents.z));
  }
  const btScalar mass = 1.0f;
  btVector3 inertia(0, 0, 0);
  shape->calculateLocalInertia(mass, inertia);
  btDefaultMotionState motion;
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(mass, &motion, shape.get(), inertia));
  benchmark::DoNotOptimize(body.getInvMass());
  return points;
}

// The three stages of a cut of a 5k-triangle object in turn in every iteration, each timed on
// its own: the slice alone, the slice with its caps, and slice, caps, hulls and bodies. The ratios
// are taken within one repetition.
void BM_EndToEnd(benchmark::State& state) {
  static Mesh object = [] {
    Mesh m = TestShapes::UvSphere(50, 51);  // 5000 triangles
    TestShapes::SplitIntoBands(m, 3);
    return m;
  }();
  MeshSlicer::Options open;
  open.cap = false;
  const MeshSlicer::Options capped;
  double seconds[3] = {0, 0, 0}, points = 0, runs = 0;
  for (auto _ : state) {
    for (int stage = 0; stage < 3; ++stage) {
      const BenchClock::time_point start = BenchClock::now();
      auto hull = MeshSlicer::Slice(object, {0.05f, 0.1f, 0}, {0.3f, 1, 0.2f}, stage == 0 ? open : capped);
      if (stage == 2) points = double(MakeBody(*hull->Lower()) + MakeBody(*hull->Upper()));
      benchmark::DoNotOptimize(hull->Lower()->positions.data());
      hull.reset();
      seconds[stage] += SecondsSince(start);
    }
    ++runs;
  }
  state.counters["slice_ms"] = seconds[0] / runs * 1e3;
  state.counters["slice_cap_ms"] = seconds[1] / runs * 1e3;
  state.counters["full_ms"] = seconds[2] / runs * 1e3;
  state.counters["full_per_slice"] = seconds[2] / seconds[0];
  state.counters["hull_points"] = points;
  Record(state, "e2e", points, double(object.triangleCount()), 0);
}

// Keeps the median real time of each repeated benchmark for the ratio table (with the
// repetitions shuffled, the aggregates come once all of a benchmark's repetitions are in).
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      double toMs = run.time_unit == benchmark::kMillisecond ? 1.0 : run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1e-6;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Without repetitions there is no median: the single run stands in for it.
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime() * toMs;
        for (const auto& [name, counter] : run.counters) counters[run.run_name.function_name][name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;                          // benchmark name -> median ms
  std::map<std::string, std::map<std::string, double>> counters;  // benchmark name -> counter -> median
};

}  // namespace

int main(int argc, char** argv) {
  engine::core::Log::SetMinimumLevel(engine::core::LogLevel::Error);
  // Every timed run is warmed up first, so that the slicer's and the hull's kept arrays and the
  // caches are in their steady state when the timing starts (the game cuts over and over).
  constexpr double kWarmUp = 0.02;
  for (size_t i = 0; i < Cases().size(); ++i) {
    const Case& c = Cases()[i];
    bool big = c.mesh.triangleCount() > 100000;
    benchmark::RegisterBenchmark(("hewn/" + c.name).c_str(), BM_Hewn, i)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(kWarmUp);
    benchmark::RegisterBenchmark(("copy/" + c.name).c_str(), BM_Copy, i)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(kWarmUp);
    auto* clip = benchmark::RegisterBenchmark(("cgal_clip/" + c.name).c_str(), BM_CgalClipCapped, i)->Unit(benchmark::kMillisecond);
    auto* split = benchmark::RegisterBenchmark(("cgal_split/" + c.name).c_str(), BM_CgalSplit, i)->Unit(benchmark::kMillisecond);
    auto* slicer = benchmark::RegisterBenchmark(("cgal_slicer/" + c.name).c_str(), BM_CgalSlicer, i)->Unit(benchmark::kMillisecond);
    if (big) {
      for (auto* b : {clip, split, slicer}) b->Iterations(1);
    } else {
      for (auto* b : {clip, split, slicer}) b->MinWarmUpTime(kWarmUp);
    }
  }
  benchmark::RegisterBenchmark("e2e", BM_EndToEnd)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
  // Ratios are taken between benchmarks, and other work on the machine comes and goes: so by
  // default every benchmark is repeated many times in short runs, the repetitions of all of them
  // shuffled together, and the median kept. A load that lasts a few seconds then falls on all
  // the benchmarks alike instead of on whichever ran at that moment.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=11", agg = "--benchmark_report_aggregates_only=true",
              shuffle = "--benchmark_enable_random_interleaving=true", time = "--benchmark_min_time=0.1";
  auto given = [&](const char* flag) {
    for (int i = 1; i < argc; ++i) {
      if (std::string(argv[i]).rfind(flag, 0) == 0) return true;
    }
    return false;
  };
  if (!given("--benchmark_repetitions")) {
    args.push_back(reps.data());
    args.push_back(agg.data());
  }
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(shuffle.data());
  if (!given("--benchmark_min_time")) args.push_back(time.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto& m = reporter.medians;
  auto ms = [&](const std::string& key) { return m.count(key) ? m[key] : 0.0; };
  auto counter = [&](const std::string& key, const std::string& name) {
    auto run = reporter.counters.find(key);
    if (run == reporter.counters.end()) return 0.0;
    auto value = run->second.find(name);
    return value == run->second.end() ? 0.0 : value->second;
  };
  std::printf("\n%-16s %9s %10s %8s %8s %6s %6s %10s %9s %9s %9s\n", "case", "hewn_ms", "tris/us", "out_v", "out_t",
              "loops", "cgal", "clip/hewn", "split/h", "slicer/h", "hewn/copy");
  bool fastEnough = true, loopsMatch = true;
  double bigCopy = 0;
  for (const Case& c : Cases()) {
    // clip/hewn is the median of the ratios timed side by side in the clip's repetitions.
    double hewn = ms("hewn/" + c.name), clipPerHewn = counter("cgal_clip/" + c.name, "clip_per_hewn"),
           split = ms("cgal_split/" + c.name), slicer = ms("cgal_slicer/" + c.name), copy = ms("copy/" + c.name);
    if (hewn <= 0) continue;
    const Result& ours = g_results["hewn/" + c.name];
    const Result& reference = g_results["cgal_slicer/" + c.name];
    double rate = double(c.mesh.triangleCount()) * double(c.planes.size()) / (hewn * 1000.0);
    std::printf("%-16s %9.4f %10.1f %8.0f %8.0f %6.0f %6.0f %10.1f %9.1f %9.1f %9.2f\n", c.name.c_str(), hewn, rate,
                ours.outVertices, ours.outTriangles, ours.loops, reference.loops, clipPerHewn, split / hewn,
                slicer / hewn, hewn / copy);
    if (clipPerHewn > 0 && clipPerHewn < 100.0) fastEnough = false;
    if (c.crossesInterior && ours.loops != reference.loops) loopsMatch = false;
    if (c.name == "sphere_250k") bigCopy = hewn / copy;
  }
  // The stages' medians, and the median of the ratios timed side by side in each repetition.
  double slice = counter("e2e", "slice_ms"), capped = counter("e2e", "slice_cap_ms"), full = counter("e2e", "full_ms"),
         fullPerSlice = counter("e2e", "full_per_slice");
  std::printf("\nend to end, 5k triangles, 3 materials: slice %.4f ms, cap %.4f ms, hulls and bodies %.4f ms (%.0f hull points in both), "
              "total %.4f ms = %.2fx slice\n",
              slice, capped - slice, full - capped, g_results["e2e"].outVertices, full, fullPerSlice);
  std::printf("\ngoals:\n");
  std::printf("  >= 100x faster than CGAL capped clip on every case: %s\n", fastEnough ? "met" : "NOT met");
  std::printf("  loop counts equal CGAL's slicer where the plane crosses the interior: %s\n", loopsMatch ? "met" : "NOT met");
  std::printf("  250k sphere within 8x of the copy bound: %.2fx, %s\n", bigCopy, bigCopy <= 8.0 ? "met" : "NOT met");
  std::printf("  5k end to end within 3x of the slice alone: %.2fx, %s\n", fullPerSlice,
              fullPerSlice > 0 && fullPerSlice <= 3.0 ? "met" : "NOT met");
  benchmark::Shutdown();
  return 0;
}
