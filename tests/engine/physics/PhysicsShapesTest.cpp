// Collider shapes and surfaces: convex hulls and their fallback, capsules, material combine rules,
// and the layer table's parser.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullBuilder.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

// Spreads points over a sphere along a spiral: y falls in equal steps, r is the ring's radius at
// that height, and phi turns by a fixed angle in radians. The half step keeps y off the poles;
// with 200 points it runs from 0.995 to -0.995. Each point lies at distance radius from the
// origin.
std::vector<glm::vec3> SpherePoints(int count, float radius) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < count; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(1.0f - y * y), phi = 2.39996323f * static_cast<float>(i);
    points.push_back(radius * glm::vec3(r * std::cos(phi), y, r * std::sin(phi)));
  }
  return points;
}

// Builds one submesh as a triangle fan around vertex 0, so four positions give (0,1,2) and
// (0,2,3). For sphere points the fan is not the sphere's real surface, so those meshes are used
// here only with convex colliders.
engine::mesh::MeshPtr MeshOf(std::vector<glm::vec3> positions) {
  auto mesh = std::make_shared<engine::mesh::Mesh>();
  mesh->positions = std::move(positions);
  std::vector<uint32_t> indices;
  // Written as i + 2 < size because size - 2 would wrap around for fewer than two positions.
  for (uint32_t i = 0; i + 2 < mesh->positions.size(); ++i) indices.insert(indices.end(), {0, i + 1, i + 2});
  mesh->submeshes.push_back(indices);
  return mesh;
}

TEST(PhysicsShapes, ConvexHullKeepsAtMost64PointsOnTheOutline) {
  const auto cloud = SpherePoints(600, 2.0f);
  auto inner = SpherePoints(100, 0.5f);  // interior points never reach the hull
  std::vector<glm::vec3> all = cloud;
  all.insert(all.end(), inner.begin(), inner.end());
  // All 600 outer points are on the hull, so the builder has to thin them to reach 64. A surviving
  // inner point would have length 0.5 and fail the length check below.
  const auto result = ConvexHullBuilder::Build(all);
  ASSERT_FALSE(result.degenerate);
  EXPECT_LE(result.points.size(), 64u);
  EXPECT_GE(result.points.size(), 32u);
  for (const auto& p : result.points) EXPECT_NEAR(glm::length(p), 2.0f, 1e-3f);
  // Thinning keeps the extent in every axis direction.
  for (int axis = 0; axis < 3; ++axis) {
    // The cloud nearly reaches the radius along each axis; in y its highest point is 2 * (1 -
    // 1/600), about 1.997. Dropping the extreme points while thinning would pull this below 1.9.
    float best = 0.0f;
    for (const auto& p : result.points) best = std::max(best, p[axis]);
    EXPECT_GT(best, 1.9f) << "axis " << axis;
  }
  const std::vector<glm::vec3> cube = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}};
  EXPECT_EQ(ConvexHullBuilder::Build(cube).points.size(), 8u) << "small hulls are kept whole, without interior points";
}

TEST(PhysicsShapes, FlatPointCloudsAreDegenerate) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
  };
  // A hull needs at least four finite points that do not share a plane. The repeated point, line
  // and plane rows have enough points but no volume, so a count alone cannot decide it.
  const Case cases[] = {
      {"empty", {}},
      {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"repeated point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
      {"line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
      {"plane", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.3f}, {2, 0, 5}}},
      {"not finite", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {NAN, 0, 1}}},
  };
  for (const Case& c : cases) {
    const auto result = ConvexHullBuilder::Build(c.points);
    EXPECT_TRUE(result.degenerate) << c.name;
    EXPECT_FALSE(result.reason.empty()) << c.name;
  }
}

TEST(PhysicsShapes, FlatMeshColliderFallsBackToABoxAndStillLands) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* card = scene.world().CreateGameObject("Card");
  card->transform().SetPosition({0, 2, 0});
  // Capturing starts before the collider exists, so the warning is caught at whatever moment the
  // hull is built.
  engine::core::LogCapture log;
  auto* collider = card->AddComponent<MeshCollider>();
  collider->SetConvex(true);
  collider->SetMesh(MeshOf({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}));
  card->AddComponent<Rigidbody>();
  // 150 steps are 3 seconds, while a fall from 2 takes about 0.64. Without a working fallback
  // shape the card would be far below the ground by then.
  scene.Steps(150);
  EXPECT_TRUE(collider->usesBoxFallback());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "MeshCollider: build: convex hull of 'Card' is flat"));
  EXPECT_NEAR(card->transform().position().y, 0.005f, 0.03f) << "rests on the ground as a thin box";
}

TEST(PhysicsShapes, ConvexMeshBodyRestsOnAConcaveLevelMesh) {
  PhysicsScene scene;
  GameObject* level = scene.world().CreateGameObject("Level");
  auto* floor = level->AddComponent<MeshCollider>();
  auto floorMesh = std::make_shared<engine::mesh::Mesh>();
  floorMesh->positions = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // This winding makes both triangles face up (+y). MeshOf would wind the same four corners the
  // other way. The floor is left non-convex and has no Rigidbody, so it stays a static triangle
  // mesh.
  floorMesh->submeshes.push_back({0, 2, 1, 0, 3, 2});
  floor->SetMesh(floorMesh);
  GameObject* rock = scene.world().CreateGameObject("Rock");
  rock->transform().SetPosition({0, 3, 0});
  auto* hull = rock->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  auto points = SpherePoints(200, 0.5f);
  for (auto& p : points) p += glm::vec3(2, 0, 0);  // the mesh is off its origin, as a cut half is
  hull->SetMesh(MeshOf(points));
  auto* body = rock->AddComponent<Rigidbody>();
  scene.Steps(250);
  EXPECT_LE(hull->hullPointCount(), 64u);
  EXPECT_NEAR(body->centerOfMass().x, 2.0f, 0.05f) << "the centre of mass follows the hull, not the origin";
  // The hull sits 2 units to the side of the transform and may roll, so the transform's own height
  // says little. The centre of mass in world space rests one radius, 0.5, above the floor.
  EXPECT_NEAR(rock->transform().TransformPoint(body->centerOfMass()).y, 0.5f, 0.05f);
}

TEST(PhysicsShapes, CapsuleStandsOnItsAxis) {
  struct Case {
    int direction;
    float restingY;
  };
  // Direction 1 is the y axis and 0 and 2 lie flat. The height includes the round caps: standing,
  // the centre rests at 2.0 / 2 = 1.0 (not 1.3), and lying down it rests at the radius, 0.3.
  for (const Case c : {Case{1, 1.0f}, Case{0, 0.3f}, Case{2, 0.3f}}) {
    PhysicsScene scene;
    scene.Ground();
    GameObject* capsule = scene.world().CreateGameObject("Capsule");
    capsule->transform().SetPosition({0, 3, 0});
    auto* collider = capsule->AddComponent<CapsuleCollider>();
    collider->SetRadius(0.3f);
    collider->SetHeight(2.0f);
    collider->SetDirection(c.direction);
    auto* body = capsule->AddComponent<Rigidbody>();
    // Without frozen rotation the standing capsule could tip over and settle at 0.3.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    scene.Steps(150);
    EXPECT_NEAR(capsule->transform().position().y, c.restingY, 0.03f) << "axis " << c.direction;
  }
}

TEST(PhysicsShapes, MaterialCombineRules) {
  using C = PhysicsMaterialCombine;
  struct Case {
    C a, b;
    float expected;  // of 0.2 and 0.6
  };
  // When the rules differ, the stronger one is used, in rising order Average, Minimum, Multiply,
  // Maximum. Multiply with Minimum therefore gives 0.2 * 0.6 = 0.12, and Maximum with Multiply
  // gives 0.6.
  const Case cases[] = {
      {C::Average, C::Average, 0.4f},   {C::Minimum, C::Minimum, 0.2f}, {C::Multiply, C::Multiply, 0.12f},
      {C::Maximum, C::Maximum, 0.6f},   {C::Average, C::Maximum, 0.6f}, {C::Minimum, C::Average, 0.2f},
      {C::Multiply, C::Minimum, 0.12f}, {C::Maximum, C::Multiply, 0.6f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
    // Each value moves together with its own rule, so this checks that the order of the two
    // colliders does not matter.
    EXPECT_NEAR(PhysicsMaterial::Combine(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f) << "symmetric";
  }
}

// Drops a ball with bounciness 1 on a ground with bounciness 0; returns the highest point of its rebound.
float ReboundHeight(PhysicsMaterialCombine rule) {
  PhysicsScene scene;
  GameObject* ground = scene.Ground();
  GameObject* ball = scene.Sphere("Ball", {0, 2, 0}, 0.25f);
  PhysicsMaterial bouncy;
  bouncy.bounciness = 1.0f;
  bouncy.bounceCombine = rule;
  // Only the ball's material is set. Its rule decides the result as long as the ground's default
  // rule does not outrank it.
  ball->GetComponent<SphereCollider>()->SetMaterial(bouncy);
  (void)ground;
  float peak = 0.0f;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    scene.Steps(1);
    const float vy = ball->GetComponent<Rigidbody>()->velocity().y;
    // The ball starts at height 2, so recording the peak from the first step would return about 2
    // for each rule. Waiting for upward speed above 0.5 skips the fall and small jitter; a ball
    // that never rebounds gives 0.
    if (vy > 0.5f) bounced = true;
    if (bounced) peak = std::max(peak, ball->transform().position().y);
  }
  return peak;
}

TEST(PhysicsShapes, BounceCombineDecidesTheRebound) {
  EXPECT_GT(ReboundHeight(PhysicsMaterialCombine::Maximum), 1.5f) << "max(1, 0): nearly all the height back";
  // Average gives (1 + 0) / 2 = 0.5. The ball drops 1.75 to its resting height of 0.25; half the
  // speed returns a quarter of the height, so the peak is about 0.25 + 0.44 = 0.69.
  const float average = ReboundHeight(PhysicsMaterialCombine::Average);
  EXPECT_GT(average, 0.35f);
  EXPECT_LT(average, 1.0f);
  EXPECT_LT(ReboundHeight(PhysicsMaterialCombine::Minimum), 0.3f) << "min(1, 0): no bounce";
}

TEST(PhysicsShapes, FrictionCombineDecidesHowFarABoxSlides) {
  auto slide = [](float friction, PhysicsMaterialCombine rule) {
    PhysicsScene scene;
    scene.Ground();
    GameObject* box = scene.Box("Box", {0, 0.5f, 0});
    PhysicsMaterial m;
    m.dynamicFriction = m.staticFriction = friction;
    m.frictionCombine = rule;
    box->GetComponent<BoxCollider>()->SetMaterial(m);
    // The box starts exactly on the ground and gets a few steps to settle, so friction already
    // acts when it is pushed.
    scene.Steps(5);
    box->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    scene.Steps(100);
    return box->transform().position().x;
  };
  const float slippery = slide(0.0f, PhysicsMaterialCombine::Minimum);  // min(0, 0.6)
  const float grippy = slide(1.0f, PhysicsMaterialCombine::Maximum);    // max(1, 0.6)
  const float average = slide(0.0f, PhysicsMaterialCombine::Average);   // 0.3
  // 100 steps are 2 seconds, so 4 units per second without friction covers about 8.
  EXPECT_GT(slippery, 7.5f) << "no friction: keeps sliding";
  EXPECT_LT(grippy, 1.2f) << "v^2 / (2 mu g) = 0.82";
  // With 0.3 the stopping distance is 16 / (2 * 0.3 * 9.8), about 2.7, and the box stops after
  // about 1.4 seconds, within the run.
  EXPECT_GT(average, grippy);
  EXPECT_LT(average, slippery);
}

TEST(PhysicsShapes, LayerTableParserReportsMistakesAndKeepsTheOldTable) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Each text is valid JSON, so the failure must come from the table's own checks. An unknown
  // layer is reported both as a key and inside a list.
  const Case cases[] = {
      {R"({"layers": ["Default", "A"], "collide": {"B": ["A"]}})", "unknown layer \"B\""},
      {R"({"layers": ["Default", "A"], "collide": {"A": ["C"]}})", "unknown layer \"C\""},
      {R"({"layers": ["Default", "A", "A"]})", "duplicate layer"},
      {R"({"layers": ["A"]})", "must be \"Default\""},
      {R"({"layers": []})", "1 to 32"},
      {R"({"layers": "Default"})", "expected an array"},
  };
  for (const Case& c : cases) {
    CollisionMatrix matrix;
    engine::content::ContentErrors errors;
    EXPECT_FALSE(matrix.Parse(engine::content::Json::parse(c.json), "layers.json", errors)) << c.json;
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_NE(engine::content::JoinErrors(errors).find(c.fragment), std::string::npos) << engine::content::JoinErrors(errors);
    // The matrix is new for each case, so its starting table, the single layer Default, must
    // survive the failed parse unchanged.
    EXPECT_EQ(matrix.layerNames(), std::vector<std::string>{"Default"});
  }
  CollisionMatrix matrix;
  engine::content::ContentErrors errors;
  ASSERT_TRUE(matrix.Parse(engine::content::Json::parse(R"({"layers": ["Default", "A", "B"], "collide": {"A": ["*"], "B": ["Default"]}})"),
                           "layers.json", errors));
  // Indices follow the array: Default 0, A 1, B 2. The * in A's list covers A itself and B, so (2,
  // 1) collides although B lists only Default.
  EXPECT_TRUE(matrix.Collides(1, 0) && matrix.Collides(1, 1) && matrix.Collides(2, 1)) << "* and symmetry";
  // This pair is listed only under B, so it must also hold when asked from Default's side.
  EXPECT_TRUE(matrix.Collides(0, 2));
  EXPECT_FALSE(matrix.Collides(0, 0)) << "pairs never listed do not collide";
  EXPECT_FALSE(matrix.Collides(2, 2));
}

}  // namespace
}  // namespace physics_test
