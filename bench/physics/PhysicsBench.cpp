// 300 convex halves tumbling onto a triangle-mesh level: one step of our PhysicsWorld against raw
// Bullet stepping the same bodies (our overhead; goal under 10%), the same pile once settled (goal:
// under a tenth of the tumbling step), and raycasts against the pile. Ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ConvexHullBuilder.h"
#include "engine/physics/MeshCollider.h"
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

// --- raw Bullet: the same shapes, poses, masses and damping, stepped directly ---------------------

struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::shared_ptr<mesh::Mesh> levelMesh = LevelMesh();
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> levelShape;
  std::unique_ptr<btCollisionObject> level;
  std::vector<std::unique_ptr<btConvexHullShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    const auto& p = levelMesh->positions;
    const auto& idx = levelMesh->submeshes[0];
    for (size_t i = 0; i < idx.size(); i += 3) {
      triangles.addTriangle(btVector3(p[idx[i]].x, p[idx[i]].y, p[idx[i]].z),
                            btVector3(p[idx[i + 1]].x, p[idx[i + 1]].y, p[idx[i + 1]].z),
                            btVector3(p[idx[i + 2]].x, p[idx[i + 2]].y, p[idx[i + 2]].z));
    }
    levelShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    level = std::make_unique<btCollisionObject>();
    level->setCollisionShape(levelShape.get());
    level->setFriction(0.7746f);  // sqrt(0.6): Bullet multiplies the two frictions
    level->forceActivationState(ISLAND_SLEEPING);  // as Bullet does for static rigid bodies
    world.addCollisionObject(level.get());
    for (const Spawn& s : MakeSpawns()) {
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
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      const glm::vec3 origin = s.position + s.rotation * centre;
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                               btVector3(origin.x, origin.y, origin.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setFriction(0.7746f);
      body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
      body->setSleepingThresholds(physics::PhysicsWorld::kSleepLinearSpeed, physics::PhysicsWorld::kSleepAngularSpeed);
      world.addRigidBody(body.get());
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
}

BENCHMARK(Tumbling<OurScene>)->Name("Tumbling/Ours")->Unit(benchmark::kMicrosecond)->Iterations(kTumbleSteps * 5);
BENCHMARK(Tumbling<RawScene>)->Name("Tumbling/RawBullet")->Unit(benchmark::kMicrosecond)->Iterations(kTumbleSteps * 5);
BENCHMARK(Settled<OurScene>)->Name("Settled/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Settled<RawScene>)->Name("Settled/RawBullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastOurs)->Name("Raycast/Ours")->Unit(benchmark::kNanosecond);
BENCHMARK(RaycastRaw)->Name("Raycast/RawBullet")->Unit(benchmark::kNanosecond);

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* a, const char* b) {
    auto ia = reporter.seconds.find(a), ib = reporter.seconds.find(b);
    if (ia == reporter.seconds.end() || ib == reporter.seconds.end() || ib->second <= 0.0) return;
    std::printf("%-40s %.3f\n", (std::string(a) + " / " + b).c_str(), ia->second / ib->second);
  };
  std::printf("\nRatios (time per iteration):\n");
  ratio("Tumbling/Ours/iterations:300", "Tumbling/RawBullet/iterations:300");
  ratio("Settled/Ours", "Settled/RawBullet");
  ratio("Settled/Ours", "Tumbling/Ours/iterations:300");
  ratio("Raycast/Ours", "Raycast/RawBullet");
  benchmark::Shutdown();
  return 0;
}
