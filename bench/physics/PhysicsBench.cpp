// 300 convex halves tumbling onto a triangle-mesh level: one step of our PhysicsWorld against raw
// Bullet set up exactly as our world sets it up (our overhead; goal under 10%), the same pile once
// settled (goal: under a tenth of the tumbling step), and raycasts against the pile. A table of ratios
// follows the benchmarks, then a check that both worlds run the same simulation bit for bit.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ConvexHullBuilder.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

constexpr int kBodies = 300;
constexpr float kStep = 0.02f;
constexpr int kTumbleSteps = 60;   // the first 1.2 s after the drop
constexpr int kSettleSteps = 600;  // 10 s

// Deterministic small random numbers.
struct Lcg {
  uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

// A half of a cut ball: the points of a sphere on one side of a plane, off the origin as a real
// half is (the mesh keeps the whole object's origin).
std::vector<glm::vec3> HalfBall(float radius, Lcg& rng) {
  std::vector<glm::vec3> points;
  const int n = 120;
  const glm::vec3 cut = glm::normalize(glm::vec3(rng.Next() - 0.5f, 1.0f, rng.Next() - 0.5f));
  for (int i = 0; i < n; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / n;
    const float r = std::sqrt(1.0f - y * y), phi = 2.39996323f * static_cast<float>(i);
    glm::vec3 p = radius * glm::vec3(r * std::cos(phi), y, r * std::sin(phi));
    const float side = glm::dot(p, cut);
    if (side < 0.0f) p -= cut * side;  // flatten onto the cut plane
    points.push_back(p);
  }
  return points;
}

struct Spawn {
  std::shared_ptr<mesh::Mesh> mesh;
  glm::vec3 position;
  glm::quat rotation;
};

std::vector<Spawn> MakeSpawns() {
  Lcg rng;
  std::vector<Spawn> spawns;
  for (int i = 0; i < kBodies; ++i) {
    auto m = std::make_shared<mesh::Mesh>();
    m->positions = HalfBall(0.25f + 0.2f * rng.Next(), rng);
    const int layer = i / 100, row = (i % 100) / 10, column = i % 10;
    const glm::vec3 position(static_cast<float>(column) - 4.5f + 0.2f * rng.Next(), 1.0f + 1.2f * static_cast<float>(layer),
                             static_cast<float>(row) - 4.5f + 0.2f * rng.Next());
    const glm::quat rotation = glm::normalize(glm::quat(rng.Next(), rng.Next() - 0.5f, rng.Next() - 0.5f, rng.Next() - 0.5f));
    spawns.push_back({m, position, rotation});
  }
  return spawns;
}

std::shared_ptr<mesh::Mesh> LevelMesh() {
  auto m = std::make_shared<mesh::Mesh>();
  const int cells = 20;
  const float size = 2.0f;
  std::vector<uint32_t> indices;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      const float fx = (static_cast<float>(x) - cells / 2.0f) * size, fz = (static_cast<float>(z) - cells / 2.0f) * size;
      m->positions.emplace_back(fx, 0.05f * std::sin(fx * 0.7f) * std::cos(fz * 0.5f), fz);
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const uint32_t a = static_cast<uint32_t>(z * (cells + 1) + x), b = a + 1, c = a + cells + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  m->submeshes.push_back(indices);
  return m;
}

// --- ours --------------------------------------------------------------------------------------------

struct OurScene {
  scene::World world;
  std::unique_ptr<physics::PhysicsWorld> physics;
  std::vector<physics::Rigidbody*> bodies;
  OurScene() {
    physics = std::make_unique<physics::PhysicsWorld>(world);
    scene::GameObject* level = world.CreateGameObject("Level");
    auto* floor = level->AddComponent<physics::MeshCollider>();
    floor->SetMesh(LevelMesh());
    for (const Spawn& s : MakeSpawns()) {
      scene::GameObject* half = world.CreateGameObject("Half", level);
      half->transform().SetPositionAndRotation(s.position, s.rotation);
      auto* collider = half->AddComponent<physics::MeshCollider>();
      collider->SetConvex(true);
      collider->SetMesh(s.mesh);
      bodies.push_back(half->AddComponent<physics::Rigidbody>());
    }
    physics->SyncTransforms();
  }
  ~OurScene() { physics.reset(); }
  void Step() { physics->PhysicsStep(kStep); }
  int Awake() const {
    int awake = 0;
    for (auto* b : bodies) awake += b->IsSleeping() ? 0 : 1;
    return awake;
  }
};

// --- raw Bullet: a copy of what PhysicsWorld builds in Bullet, stepped directly ---------------------
//
// Every value Bullet sees is the one our world gives it, taken from the same sources (the component
// defaults, the layer table, ConvexHullBuilder), and every shape is built in the same order of calls:
// the hull's box is computed after its margin is set (ours re-scales the shape once, which recomputes
// it), the level keeps three floats per vertex, level and halves sit in layer 0 with its mask. What is
// left out is what our world adds around Bullet: the pair filter, the material callback, transform
// sync and events. The callback gives every contact the combined friction and bounciness of the two
// materials; here the objects carry square roots of those, so Bullet's product gives the same values.

// Bullet's damping for a per-second drag, as Rigidbody converts it.
float DampingOf(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::shared_ptr<mesh::Mesh> levelMesh = LevelMesh();
  btTriangleMesh triangles{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> levelShape;
  std::unique_ptr<btCollisionObject> level;
  std::vector<std::unique_ptr<btConvexHullShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<size_t> hullPoints;  // per body, to compare with ours

  RawScene() {
    const physics::PhysicsMaterial material;  // what every collider here uses
    const physics::Rigidbody defaults;        // mass and drags of the halves
    const physics::CollisionMatrix matrix;    // layer 0 for everything
    const int group = 1, mask = static_cast<int>(matrix.CollisionMask(0));
    const float friction = physics::PhysicsMaterial::Combine(material.dynamicFriction, material.frictionCombine,
                                                             material.dynamicFriction, material.frictionCombine);
    const float bounce = physics::PhysicsMaterial::Combine(material.bounciness, material.bounceCombine, material.bounciness,
                                                           material.bounceCombine);
    const float objectFriction = std::sqrt(friction), objectRestitution = std::sqrt(bounce);

    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    const auto& p = levelMesh->positions;
    for (const auto& idx : levelMesh->submeshes) {
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        triangles.addTriangle(btVector3(p[idx[i]].x, p[idx[i]].y, p[idx[i]].z),
                              btVector3(p[idx[i + 1]].x, p[idx[i + 1]].y, p[idx[i + 1]].z),
                              btVector3(p[idx[i + 2]].x, p[idx[i + 2]].y, p[idx[i + 2]].z), false);
      }
    }
    levelShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    levelShape->setLocalScaling(btVector3(1, 1, 1));
    level = std::make_unique<btCollisionObject>();
    level->setCollisionShape(levelShape.get());
    level->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    level->setWorldTransform(btTransform::getIdentity());
    level->setFriction(objectFriction);
    level->setRestitution(objectRestitution);
    level->forceActivationState(ISLAND_SLEEPING);  // statics sleep, as ours do
    world.addCollisionObject(level.get(), group, mask);

    const float mass = std::max(defaults.mass(), 1e-4f);
    // The poses as our halves' Transforms hold them (children of the level object): the world
    // rotation comes back renormalised, which moves its last bits.
    scene::World poses;
    scene::GameObject* parent = poses.CreateGameObject("Level");
    for (const Spawn& s : MakeSpawns()) {
      scene::Transform& t = poses.CreateGameObject("Half", parent)->transform();
      t.SetPositionAndRotation(s.position, s.rotation);
      const glm::vec3 position = t.position();
      const glm::quat rotation = t.rotation();
      auto hull = physics::ConvexHullBuilder::Build(s.mesh->positions);
      glm::vec3 centre(0.0f), lo(1e30f), hi(-1e30f);
      for (auto& q : hull.points) centre += q;
      centre /= static_cast<float>(hull.points.size());
      auto shape = std::make_unique<btConvexHullShape>();
      for (auto& q : hull.points) {
        shape->addPoint(btVector3(q.x - centre.x, q.y - centre.y, q.z - centre.z), false);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      shape->recalcLocalAabb();
      const glm::vec3 size = hi - lo;
      shape->setMargin(std::clamp(0.1f * std::min({size.x, size.y, size.z}), 0.001f, 0.02f));
      shape->setLocalScaling(btVector3(1, 1, 1));  // recomputes the box with the final margin
      hullPoints.push_back(hull.points.size());

      btVector3 inertia;
      shape->calculateLocalInertia(mass, inertia);
      const glm::vec3 origin = position + rotation * centre;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                               btVector3(origin.x, origin.y, origin.z));
      info.m_linearDamping = DampingOf(defaults.drag());
      info.m_angularDamping = DampingOf(defaults.angularDrag());
      info.m_friction = objectFriction;
      info.m_restitution = objectRestitution;
      info.m_linearSleepingThreshold = physics::PhysicsWorld::kSleepLinearSpeed;
      info.m_angularSleepingThreshold = physics::PhysicsWorld::kSleepAngularSpeed;
      auto body = std::make_unique<btRigidBody>(info);
      world.addRigidBody(body.get(), group, mask);
      body->activate(true);
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(level.get());
  }
  void Step() { world.stepSimulation(kStep, 0, kStep); }
  int Awake() const {
    int awake = 0;
    for (auto& b : bodies) awake += b->getActivationState() == ISLAND_SLEEPING ? 0 : 1;
    return awake;
  }
};

template <class Scene>
void Tumbling(benchmark::State& state) {
  std::unique_ptr<Scene> scene;
  int step = 0;
  for (auto _ : state) {
    if (step % kTumbleSteps == 0) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<Scene>();
      state.ResumeTiming();
    }
    scene->Step();
    ++step;
  }
  state.counters["bodies"] = kBodies;
  state.counters["awake"] = scene ? scene->Awake() : 0;
}

// Both worlds in lock-step: step i of ours and step i of the peer do the same Bullet work (the check
// at the end shows the runs are identical), one right after the other, so load from elsewhere on the
// machine falls on both alike. Which goes first alternates. The iteration time is the pair's.
void TumblingPaired(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<OurScene> ours;
  std::unique_ptr<RawScene> raw;
  double oursSeconds = 0.0, rawSeconds = 0.0;
  int step = 0;
  for (auto _ : state) {
    if (step % kTumbleSteps == 0) {
      ours.reset();
      raw.reset();
      ours = std::make_unique<OurScene>();
      raw = std::make_unique<RawScene>();
    }
    double o = 0.0, r = 0.0;
    const auto t0 = Clock::now();
    if (step % 2 == 0) {
      ours->Step();
      const auto t1 = Clock::now();
      raw->Step();
      const auto t2 = Clock::now();
      o = std::chrono::duration<double>(t1 - t0).count();
      r = std::chrono::duration<double>(t2 - t1).count();
    } else {
      raw->Step();
      const auto t1 = Clock::now();
      ours->Step();
      const auto t2 = Clock::now();
      r = std::chrono::duration<double>(t1 - t0).count();
      o = std::chrono::duration<double>(t2 - t1).count();
    }
    oursSeconds += o;
    rawSeconds += r;
    state.SetIterationTime(o + r);
    ++step;
  }
  state.counters["ours_us"] = oursSeconds / step * 1e6;
  state.counters["raw_us"] = rawSeconds / step * 1e6;
  state.counters["ours/raw"] = rawSeconds > 0.0 ? oursSeconds / rawSeconds : 0.0;
  state.counters["awake"] = ours ? ours->Awake() : 0;
  state.counters["awakeRaw"] = raw ? raw->Awake() : 0;
}

template <class Scene>
void Settled(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kSettleSteps; ++i) scene.Step();
  for (auto _ : state) scene.Step();
  state.counters["awake"] = scene.Awake();
}

void RaycastOurs(benchmark::State& state) {
  OurScene scene;
  for (int i = 0; i < kSettleSteps; ++i) scene.Step();
  int i = 0, hits = 0;
  physics::RaycastHit hit;
  for (auto _ : state) {
    const float x = static_cast<float>(i % 20) * 0.5f - 5.0f, z = static_cast<float>((i / 20) % 20) * 0.5f - 5.0f;
    hits += scene.physics->Raycast({x, 10, z}, {0, -1, 0}, hit, 20.0f) ? 1 : 0;
    ++i;
  }
  state.counters["hitRate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
  state.counters["awake"] = scene.Awake();
}

void RaycastRaw(benchmark::State& state) {
  RawScene scene;
  for (int i = 0; i < kSettleSteps; ++i) scene.Step();
  int i = 0, hits = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(i % 20) * 0.5f - 5.0f, z = static_cast<float>((i / 20) % 20) * 0.5f - 5.0f;
    btCollisionWorld::ClosestRayResultCallback callback(btVector3(x, 10, z), btVector3(x, -10, z));
    scene.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    hits += callback.hasHit() ? 1 : 0;
    ++i;
  }
  state.counters["hitRate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
  state.counters["awake"] = scene.Awake();
}

// Ours and the peer run in alternation, several rounds each, so load from other processes on the
// machine falls on both; the table uses the best round (noise only ever adds) and shows the median.
constexpr int kTumbleRounds = 3;
constexpr int kSettledRounds = 3;

void Register() {
  benchmark::RegisterBenchmark("Tumbling/Paired", TumblingPaired)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime()
      ->Iterations(kTumbleSteps * 15);
  for (int round = 0; round < kTumbleRounds; ++round) {
    benchmark::RegisterBenchmark("Tumbling/Ours", Tumbling<OurScene>)->Unit(benchmark::kMicrosecond)->Iterations(kTumbleSteps * 5);
    benchmark::RegisterBenchmark("Tumbling/RawBullet", Tumbling<RawScene>)->Unit(benchmark::kMicrosecond)->Iterations(kTumbleSteps * 5);
  }
  // Fixed iteration counts: each run settles its pile once (12 s of simulation) before timing.
  for (int round = 0; round < kSettledRounds; ++round) {
    benchmark::RegisterBenchmark("Settled/Ours", Settled<OurScene>)->Unit(benchmark::kMicrosecond)->Iterations(1000);
    benchmark::RegisterBenchmark("Settled/RawBullet", Settled<RawScene>)->Unit(benchmark::kMicrosecond)->Iterations(1000);
  }
  for (int round = 0; round < kSettledRounds; ++round) {
    benchmark::RegisterBenchmark("Raycast/Ours", RaycastOurs)->Unit(benchmark::kNanosecond)->Iterations(40000);
    benchmark::RegisterBenchmark("Raycast/RawBullet", RaycastRaw)->Unit(benchmark::kNanosecond)->Iterations(40000);
  }
}

// Keeps each run's time per iteration and its awake count so the table can be printed after.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  struct Result {
    std::vector<double> seconds;  // one per round
    double awake = -1.0;
    std::map<std::string, double> counters;  // of the last round
    double best() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double median() const {
      std::vector<double> sorted = seconds;
      std::sort(sorted.begin(), sorted.end());
      const size_t n = sorted.size();
      return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
  };
  std::map<std::string, Result> results;  // by benchmark name ("Tumbling/Ours")
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
      Result& r = results[run.run_name.function_name];
      r.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      if (auto it = run.counters.find("awake"); it != run.counters.end()) r.awake = it->second.value;
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const Result* Find(const std::string& name) const {
    auto it = results.find(name);
    return it == results.end() || it->second.seconds.empty() ? nullptr : &it->second;
  }
};

std::string FormatTime(double seconds) {
  char text[32];
  if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
  }
  return text;
}

std::string FormatAwake(const RatioReporter::Result* r) {
  return r && r->awake >= 0.0 ? std::to_string(static_cast<int>(r->awake)) : "-";
}

// Steps both scenes side by side and compares every body's pose and velocities bit for bit: a peer
// that copies our Bullet setup runs exactly the same simulation.
void CheckPeer() {
  OurScene ours;
  RawScene raw;
  btDiscreteDynamicsWorld& a = ours.physics->bulletWorld();
  btDiscreteDynamicsWorld& b = raw.world;
  auto same = [](const btVector3& x, const btVector3& y) { return x.x() == y.x() && x.y() == y.y() && x.z() == y.z(); };
  int firstDiff = -1, differing = 0;
  if (a.getNumCollisionObjects() != b.getNumCollisionObjects()) firstDiff = 0;
  for (int step = 1; step <= kSettleSteps && firstDiff < 0; ++step) {
    ours.Step();
    raw.Step();
    for (int i = 0; i < a.getNumCollisionObjects(); ++i) {
      const btRigidBody* x = btRigidBody::upcast(a.getCollisionObjectArray()[i]);
      const btRigidBody* y = btRigidBody::upcast(b.getCollisionObjectArray()[i]);
      if (!x || !y) {
        if (x != y) ++differing;
        continue;
      }
      const btTransform &px = x->getWorldTransform(), &py = y->getWorldTransform();
      const bool equal = same(px.getOrigin(), py.getOrigin()) && same(px.getBasis()[0], py.getBasis()[0]) &&
                         same(px.getBasis()[1], py.getBasis()[1]) && same(px.getBasis()[2], py.getBasis()[2]) &&
                         same(x->getLinearVelocity(), y->getLinearVelocity()) &&
                         same(x->getAngularVelocity(), y->getAngularVelocity()) &&
                         x->getActivationState() == y->getActivationState();
      if (!equal) ++differing;
    }
    if (differing > 0) firstDiff = step;
  }
  if (firstDiff < 0) {
    std::printf("Peer check: both worlds identical bit for bit over %d steps (%.0f s); awake at the end ours %d, raw %d.\n",
                kSettleSteps, kSettleSteps * kStep, ours.Awake(), raw.Awake());
  } else {
    std::printf("Peer check: FAILED: the worlds differ from step %d (%d bodies); awake ours %d, raw %d.\n", firstDiff,
                differing, ours.Awake(), raw.Awake());
  }
}

void PrintTable(const RatioReporter& reporter) {
  const auto* tumbleOurs = reporter.Find("Tumbling/Ours");
  const auto* tumbleRaw = reporter.Find("Tumbling/RawBullet");
  const auto* settledOurs = reporter.Find("Settled/Ours");
  const auto* settledRaw = reporter.Find("Settled/RawBullet");
  const auto* rayOurs = reporter.Find("Raycast/Ours");
  const auto* rayRaw = reporter.Find("Raycast/RawBullet");
  auto row = [](const char* what, const RatioReporter::Result* a, const char* aName, const RatioReporter::Result* b,
                const char* bName) {
    if (!a || !b) return;
    std::printf("  %-32s %7.3f %7.3f   %-8s %10s  awake %-4s %-8s %10s  awake %s\n", what, a->best() / b->best(),
                a->median() / b->median(), aName, FormatTime(a->best()).c_str(), FormatAwake(a).c_str(), bName,
                FormatTime(b->best()).c_str(), FormatAwake(b).c_str());
  };
  std::printf("\nRatios of the time per iteration. Paired: both worlds stepped in lock-step, times are means.\n"
              "Apart: separate runs in alternation, best and median round, times are the best round.\n"
              "awake = bodies awake (of %d) at the end of the run.\n", kBodies);
  const auto* paired = reporter.Find("Tumbling/Paired");
  auto counter = [&](const char* name) {
    auto it = paired->counters.find(name);
    return it == paired->counters.end() ? 0.0 : it->second;
  };
  std::printf("  %-32s %7s %7s\n", "", "best", "median");
  if (paired) {
    std::printf("  %-32s %7.3f %7s   %-8s %10s  awake %-4.0f %-8s %10s  awake %.0f\n", "tumbling step, ours / raw, paired",
                counter("ours/raw"), "", "ours", FormatTime(counter("ours_us") * 1e-6).c_str(), counter("awake"), "raw",
                FormatTime(counter("raw_us") * 1e-6).c_str(), counter("awakeRaw"));
  }
  row("tumbling step, ours / raw, apart", tumbleOurs, "ours", tumbleRaw, "raw");
  row("settled / tumbling step, ours", settledOurs, "settled", tumbleOurs, "tumbling");
  row("settled / tumbling step, raw", settledRaw, "settled", tumbleRaw, "tumbling");
  row("settled step, ours / raw", settledOurs, "ours", settledRaw, "raw");
  row("raycast, ours / raw", rayOurs, "ours", rayRaw, "raw");

  std::printf("\nGoals:\n");
  if (paired) {
    const double overhead = counter("ours/raw") - 1.0;
    std::printf("  our overhead over raw Bullet (tumbling step, paired) under 10%%: %+.1f%%  -> %s\n", overhead * 100.0,
                overhead < 0.10 ? "holds" : "DOES NOT HOLD");
  }
  if (tumbleOurs && tumbleRaw) {
    std::printf("  (run apart, best round %+.1f%%, median round %+.1f%%: these move with the machine's load)\n",
                (tumbleOurs->best() / tumbleRaw->best() - 1.0) * 100.0,
                (tumbleOurs->median() / tumbleRaw->median() - 1.0) * 100.0);
  }
  if (settledOurs && tumbleOurs) {
    const double r = settledOurs->best() / tumbleOurs->best();
    std::printf("  settled pile under a tenth of the tumbling one (ours):  %.3f  -> %s\n", r, r < 0.1 ? "holds" : "DOES NOT HOLD");
  }
  if (settledRaw && tumbleRaw) {
    const double r = settledRaw->best() / tumbleRaw->best();
    std::printf("  (the same for raw Bullet:                               %.3f)\n", r);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter);
  std::printf("\n");
  CheckPeer();
  benchmark::Shutdown();
  return 0;
}
