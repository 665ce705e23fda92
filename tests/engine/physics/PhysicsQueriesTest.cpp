// Rays, sweeps and overlaps: sorting, the hit cap, layer masks, triggers, and the game's helpers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/HelperFunctionsPhysics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

using game::core::HelperFunctionsPhysics;

// Static boxes on the +x axis at x = 2, 4, 6, ... created far to near, on alternating layers 0 and 1.
class QueryScene : public PhysicsScene {
 public:
  // Boxes are made in reverse order of distance, so a query that returned creation order would
  // fail the sorting checks. The layer is i % 2, which puts Box1, Box3 and Box5 on layer 1 and
  // Box2 and Box4 on layer 0.
  explicit QueryScene(int count = 5) {
    for (int i = count; i >= 1; --i) {
      Box("Box" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, glm::vec3(1.0f), Kind::Static, i % 2);
    }
  }
};

TEST(PhysicsQueries, RaycastAllIsSortedNearestFirstWithOneHitPerCollider) {
  QueryScene scene;
  RaycastHit hits[10];
  // The direction has length 2 on purpose: the distances below are in world units, so the query
  // must normalise it. Box1's near face is at 2 - 0.5 = 1.5, Box2's at 3.5.
  const int n = scene.physics.RaycastAll({0, 0, 0}, {2, 0, 0}, 100.0f, hits);
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(hits[i].collider->gameObject().name(), "Box" + std::to_string(i + 1));
    EXPECT_NEAR(hits[i].distance, 2.0f * static_cast<float>(i + 1) - 0.5f, 1e-3f);
    // The ray starts at x = 0 and runs along +x, so the hit's x and its distance are the same
    // number.
    EXPECT_NEAR(hits[i].point.x, hits[i].distance, 1e-3f);
    EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-3f);
    // Static boxes are built without a Rigidbody, so a hit on one reports null here and callers
    // must check before using it.
    EXPECT_EQ(hits[i].rigidbody, nullptr);
  }
  RaycastHit nearest;
  ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {1, 0, 0}, nearest));
  EXPECT_EQ(nearest.collider, hits[0].collider);
  // Near faces lie at 1.5, 3.5 and 5.5, so a limit of 5 reaches two boxes.
  EXPECT_EQ(scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 5.0f, hits), 2) << "maxDistance stops the ray";
  RaycastHit two[2];
  // The capacity comes from the array's size. Box1 and Box2 were created last, so filling the
  // buffer in creation order and sorting afterwards would keep the wrong two.
  ASSERT_EQ(scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, two), 2) << "a short buffer keeps the nearest";
  EXPECT_EQ(two[1].collider->gameObject().name(), "Box2");
}

TEST(PhysicsQueries, LayerMaskAndTriggerInteractionFilter) {
  QueryScene scene;
  scene.world().Find("Box2")->GetComponent<BoxCollider>()->SetIsTrigger(true);  // Box2 is on layer 0
  struct Case {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    std::vector<std::string> expected;
  };
  // UseGlobal follows queriesHitTriggers, while Ignore and Collide override it, which is why those
  // rows set the flag to the opposite value. The mask has one bit per layer: 1u << 1 selects the
  // odd boxes, and 0 selects nothing even when triggers are included.
  const Case cases[] = {
      {kAllLayers, QueryTriggerInteraction::UseGlobal, true, {"Box1", "Box2", "Box3", "Box4", "Box5"}},
      {kAllLayers, QueryTriggerInteraction::UseGlobal, false, {"Box1", "Box3", "Box4", "Box5"}},
      {kAllLayers, QueryTriggerInteraction::Ignore, true, {"Box1", "Box3", "Box4", "Box5"}},
      {kAllLayers, QueryTriggerInteraction::Collide, false, {"Box1", "Box2", "Box3", "Box4", "Box5"}},
      {1u << 1, QueryTriggerInteraction::Collide, true, {"Box1", "Box3", "Box5"}},
      {1u << 0, QueryTriggerInteraction::Collide, true, {"Box2", "Box4"}},
      {0u, QueryTriggerInteraction::Collide, true, {}},
  };
  for (const Case& c : cases) {
    scene.physics.queriesHitTriggers = c.globalHitsTriggers;
    RaycastHit hits[10];
    const int n = scene.physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, hits, c.mask, c.triggers);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(hits[i].collider->gameObject().name());
    // Comparing whole vectors checks the order as well as the set of names.
    EXPECT_EQ(names, c.expected) << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers);
  }
}

TEST(PhysicsQueries, ShapeCastsHitEachColliderInTheirPath) {
  QueryScene scene;
  // Off the axis by 0.9: a ray misses (boxes reach 0.5), shapes of radius / half-extent 0.5 touch.
  const glm::vec3 origin(0, 0.9f, 0), along(1, 0, 0);
  RaycastHit hits[10];
  EXPECT_EQ(scene.physics.RaycastAll(origin, along, 100.0f, hits), 0);
  // The sphere's lowest point is at 0.9 - 0.5 = 0.4, just under the box tops at 0.5. It meets
  // Box1's top edge (1.5, 0.5) when its centre is at x = 1.2, because 0.3 and 0.4 are the sides of
  // a triangle with hypotenuse 0.5. The distance is therefore positive for Box1 and grows by 2 per
  // box.
  ASSERT_EQ(scene.physics.SphereCast(origin, 0.5f, along, 100.0f, hits), 5);
  for (int i = 0; i < 5; ++i) EXPECT_GT(hits[i].distance, 0.0f);
  // The moving box's front starts at x = 0.5 and meets the faces at 1.5, 3.5 and 5.5 after 1, 3
  // and 5 units. Box4's face at 7.5 would be reached only at the very end of the sweep and is not
  // counted.
  EXPECT_EQ(scene.physics.BoxCast(origin, glm::vec3(0.5f), glm::quat(1, 0, 0, 0), along, 7.0f, hits), 3)
      << "boxes at 2, 4, 6 start within 7";
  // The capsule lies along z from -1 to 1, across the direction of travel, and spans the full
  // depth of the boxes.
  EXPECT_EQ(scene.physics.CapsuleCast({0, 0.9f, -1}, {0, 0.9f, 1}, 0.5f, along, 100.0f, hits), 5);
  EXPECT_EQ(scene.physics.SphereCast({0, 3, 0}, 0.5f, along, 100.0f, hits), 0);
  RaycastHit one[1];
  // The distance is how far the centre travels, 1.5 - 0.25 = 1.25, while the point lies on the
  // surface that was hit.
  ASSERT_EQ(scene.physics.SphereCast({0, 0, 0}, 0.25f, along, 3.0f, one), 1);
  EXPECT_NEAR(one[0].distance, 1.25f, 0.02f) << "the sphere's front meets Box1's face at 1.5";
  EXPECT_NEAR(one[0].point.x, 1.5f, 0.02f);
}

TEST(PhysicsQueries, OverlapsFindTouchingCollidersOnce) {
  QueryScene scene;
  Collider* found[10];
  // The sphere covers x from 2.4 to 3.6. Box1 ends at 2.5 and Box2 begins at 3.5, so radius 0.4
  // (2.6 to 3.4) fits in the gap between them.
  EXPECT_EQ(scene.physics.OverlapSphere({3, 0, 0}, 0.6f, found), 2) << "Box1 and Box2 both reach within 0.6 of x = 3";
  EXPECT_EQ(scene.physics.OverlapSphere({3, 0, 0}, 0.4f, found), 0);
  // The second argument holds half extents: x runs from 2.8 to 9.2, which takes in Box2, Box3 and
  // Box4 but not Box1 (ends at 2.5) or Box5 (starts at 9.5).
  EXPECT_EQ(scene.physics.OverlapBox({6, 0, 0}, {3.2f, 0.1f, 0.1f}, glm::quat(1, 0, 0, 0), found), 3);
  // The capsule passes right through Box1 and sticks out on both sides, yet the collider is
  // counted once.
  EXPECT_EQ(scene.physics.OverlapCapsule({2, 0, -5}, {2, 0, 5}, 0.2f, found), 1);
  EXPECT_EQ(found[0]->gameObject().name(), "Box1");
  EXPECT_EQ(scene.physics.OverlapSphere({3, 0, 0}, 0.6f, found, 1u << 0), 1) << "layer mask";
}

TEST(PhysicsQueries, HelperRaycastAllSortedCapsAt200SortedHits) {
  PhysicsScene scene;
  // The helpers take no world argument and work on the current one, so it must be set before the
  // first call.
  PhysicsWorld::SetCurrent(&scene.physics);
  for (int i = 250; i >= 1; --i) {  // far to near, so the order must come from sorting
    scene.Sphere("S" + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.3f, PhysicsScene::Kind::Static);
  }
  std::vector<RaycastHit> results(3);  // stale entries are cleared
  // The ray crosses all 250 spheres. The cap must keep the nearest 200, so S201 to S250 drop out
  // although they were created first.
  const int n = HelperFunctionsPhysics::RaycastAllSorted({0, 0, 0}, {1, 0, 0}, 1000.0f, results, kAllLayers,
                                                         glm::vec4(1), QueryTriggerInteraction::UseGlobal);
  EXPECT_EQ(n, 200);
  ASSERT_EQ(results.size(), 200u);
  for (size_t i = 1; i < results.size(); ++i) ASSERT_LE(results[i - 1].distance, results[i].distance);
  EXPECT_EQ(results.front().collider->gameObject().name(), "S1");
  EXPECT_EQ(results.back().collider->gameObject().name(), "S200") << "the nearest 200";

  // The helper takes direction before radius, unlike PhysicsWorld. Radii add up to 0.6 against an
  // offset of 0.5, so sphere i is met at about i - 0.33: S5 at 4.67 is within 5.5, S6 at 5.67 is
  // not.
  EXPECT_EQ(HelperFunctionsPhysics::SphereCast({0, 0.5f, 0}, {1, 0, 0}, 0.3f, 5.5f, results, kAllLayers), 5);
  // The capsule's front starts at 0.5 + 0.1 = 0.6 and the sphere faces are at 0.7, 1.7, 2.7 and
  // 3.7, so S3 is reached after 2.1 and S4 would need 3.1.
  EXPECT_EQ(HelperFunctionsPhysics::CapsuleCast({0, 0, 0}, {0.5f, 0, 0}, 0.1f, 3.0f, results, kAllLayers), 3)
      << "sweeps along p1 - p0";
  EXPECT_EQ(HelperFunctionsPhysics::BoxCast({0, 0, 0}, glm::vec3(0.1f), glm::quat(1, 0, 0, 0), {1, 0, 0}, 2.0f, results,
                                            kAllLayers),
            2);
  // The count is the final size, not a number of entries to append: the vector already holds hits
  // from the casts above and must end with exactly one.
  HelperFunctionsPhysics::AddHits(results, 1);
  EXPECT_EQ(results.size(), 1u);
  // The current world points into the local scene, so it is cleared before that scene is
  // destroyed.
  PhysicsWorld::SetCurrent(nullptr);
}

TEST(PhysicsQueries, HelpersWithoutAWorldLogAndReturnNothing) {
  // Cleared here as well, so the result does not depend on which test ran before.
  PhysicsWorld::SetCurrent(nullptr);
  engine::core::LogCapture log;
  std::vector<RaycastHit> results(2);
  EXPECT_EQ(HelperFunctionsPhysics::SphereCast({0, 0, 0}, {1, 0, 0}, 1.0f, 10.0f, results, kAllLayers), 0);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "HelperFunctions: SphereCast"));
}

TEST(PhysicsQueries, HelperResetRigidbodyStopsAndTurnsTheBody) {
  PhysicsScene scene;
  GameObject* box = scene.Box("Box", {0, 5, 0});
  auto* body = box->GetComponent<Rigidbody>();
  // Gravity would add speed during the last steps and hide whether the reset really stopped the
  // body.
  body->SetUseGravity(false);
  body->AddForce({3, 1, 0}, ForceMode::VelocityChange);
  body->AddTorque({0, 4, 0}, ForceMode::VelocityChange);
  scene.Steps(5);
  const glm::quat start = engine::scene::EulerToQuat({0, 45, 0});
  HelperFunctionsPhysics::ResetRigidbody(body, start);
  // Stepping again after the reset exposes leftover velocity or spin. The spin was about y, the
  // same axis as the target turn, so any remainder would carry the box past it.
  scene.Steps(5);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), start)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
