// Rigid bodies: falling and resting, kinds of body, forces, teleports, scale, determinism.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

// The first 10 steps stop while the box is still falling, so both height and speed can be checked.
// The other 290 bring the run to 300 steps, or 6 s at 0.02 s each, which leaves time to land,
// settle and fall asleep. The box's centre then rests half its height, 0.5, above the ground's top
// at 0.
TEST(PhysicsBodies, BoxFallsRestsOnGroundAndSleeps) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* box = scene.Box("Box", {0, 3, 0});
  auto* body = box->GetComponent<Rigidbody>();
  scene.Steps(10);
  EXPECT_LT(box->transform().position().y, 3.0f) << "gravity pulls it down";
  EXPECT_LT(body->velocity().y, -1.0f);
  scene.Steps(290);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f) << "rests with its bottom face on the ground";
  EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  EXPECT_TRUE(body->IsSleeping());
}

// The parent is moved and turned, so the box's local pose differs from its world pose: world (5,
// 2, 0) is local (0, 2, 0).
TEST(PhysicsBodies, ParentedBodyWritesWorldPoseThroughItsParent) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* level = scene.world().CreateGameObject("Level");
  level->transform().SetPosition({5, 0, 0});
  level->transform().SetEulerAngles({0, 90, 0});
  GameObject* box = scene.Box("Box", {5, 2, 0});
  // With true the box keeps its world pose when it gets the parent, so it still starts at x = 5,
  // above the ground.
  box->transform().SetParent(&level->transform(), true);
  scene.Steps(200);
  EXPECT_NEAR(box->transform().position().x, 5.0f, 0.02f);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping()) << "read-back rounding must not count as a teleport";
}

TEST(PhysicsBodies, KinematicBodyFollowsMovesAndSwitchesToDynamic) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* box = scene.Box("Box", {0, 3, 0}, glm::vec3(1.0f), PhysicsScene::Kind::Kinematic);
  auto* body = box->GetComponent<Rigidbody>();
  scene.Steps(20);
  EXPECT_FLOAT_EQ(box->transform().position().y, 3.0f) << "no gravity on a kinematic body";
  // The target is only taken up by the next step, which is why one step must run before the
  // Transform and the velocity are read.
  body->MovePosition({1, 3, 0});
  scene.Steps(1);
  EXPECT_FLOAT_EQ(box->transform().position().x, 1.0f) << "the move lands on the Transform after the step";
  EXPECT_NEAR(body->velocity().x, 50.0f, 0.5f) << "1 m in one 0.02 s step";
  // The body still reports about 50 m/s here. If that carried over into the dynamic body, the box
  // would fly off along x during the 151 steps below instead of landing near x = 1.
  body->SetIsKinematic(false);
  scene.Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(body->velocity().y, 0.0f);
  scene.Steps(150);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->transform().position().x, 1.0f, 0.05f) << "switching does not keep the kinematic velocity";
}

TEST(PhysicsBodies, ForceModesChangeVelocityByTheirRule) {
  // Mass 2, no gravity, one 0.02 s step after applying (3, 0, 0).
  struct Case {
    ForceMode mode;
    float expectedVx;
  };
  // Force and Impulse are divided by the mass, and Force and Acceleration are multiplied by the
  // step time. For (3, 0, 0) on mass 2 the speeds are 0.03, 0.06, 1.5 and 3.
  const Case cases[] = {
      {ForceMode::Force, 3.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 3.0f * 0.02f},
      {ForceMode::Impulse, 3.0f / 2.0f},
      {ForceMode::VelocityChange, 3.0f},
  };
  for (const Case& c : cases) {
    // Each mode gets a scene of its own, so no speed is left over from the mode before.
    PhysicsScene scene;
    GameObject* box = scene.Box("Box", {0, 0, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    body->AddForce({3, 0, 0}, c.mode);
    scene.Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4f) << "mode " << static_cast<int>(c.mode);
    scene.Steps(1);
    // A force that stayed on would add its share again, 0.06 instead of 0.03 for Force. The two
    // instant modes have no such check after the second step.
    if (c.mode == ForceMode::Force || c.mode == ForceMode::Acceleration) {
      EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4f) << "a continuous force lasts one step";
    }
  }
}

// The torque is given in the box's own axes and the result is read in world axes. Turned by 90
// degrees, a local (2, 0, 0) must show up as z = -2. Were it applied in world axes, x would be 2
// and z would be 0.
TEST(PhysicsBodies, TorqueModesAndRelativeTorque) {
  PhysicsScene scene;
  GameObject* box = scene.Box("Box", {0, 0, 0});
  box->transform().SetEulerAngles({0, 90, 0});  // local +x is world -z
  auto* body = box->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetAngularDrag(0.0f);
  // VelocityChange leaves mass and inertia out of the sum, so a torque of 2 gives exactly 2 rad/s.
  body->AddRelativeTorque({2, 0, 0}, ForceMode::VelocityChange);
  scene.Steps(1);
  EXPECT_NEAR(body->angularVelocity().z, -2.0f, 1e-3f);
  EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-3f);
}

TEST(PhysicsBodies, SettingTheTransformOfADynamicBodyTeleportsIt) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* box = scene.Box("Box", {0, 0.5f, 0});
  scene.Steps(100);
  box->transform().SetPosition({3, 4, 0});
  // One step is enough to tell a teleport from a write that the simulation overrules: the box must
  // be at its new place, having fallen less than 0.1.
  scene.Steps(1);
  EXPECT_NEAR(box->transform().position().x, 3.0f, 1e-3f);
  EXPECT_GT(box->transform().position().y, 3.9f);
  scene.Steps(150);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

TEST(PhysicsBodies, TeleportingAKinematicBodyDoesNotFlingWhatItLandsOn) {
  // A kinematic body put somewhere new must not carry the speed of the jump into the step: whatever
  // rests where it lands is pushed out gently, not thrown.
  PhysicsScene scene;
  scene.Ground();
  GameObject* crate = scene.Box("Crate", {10.0f, 0.5f, 0.0f});
  GameObject* pusher = scene.Box("Pusher", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), PhysicsScene::Kind::Kinematic);
  scene.Steps(30);
  // The pusher now reaches to x = 9.9 and the crate starts at 9.5, so they overlap by 0.4. Read as
  // motion, the jump of 9.4 m in one 0.02 s step would be 470 m/s, far above the limit of 20
  // checked below.
  pusher->GetComponent<Rigidbody>()->SetPosition({9.4f, 0.5f, 0.0f});
  scene.Steps(3);
  EXPECT_LT(glm::length(crate->GetComponent<Rigidbody>()->velocity()), 20.0f);
}

TEST(PhysicsBodies, ScaleChangesArePickedUp) {
  PhysicsScene scene;
  GameObject* platform = scene.Box("Platform", {0, -0.5f, 0}, {4, 1, 4}, PhysicsScene::Kind::Static);
  GameObject* box = scene.Box("Box", {0, 1, 0});
  scene.Steps(100);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  platform->transform().SetLocalScale({1, 3, 1});  // top rises from 0 to 1
  box->transform().SetLocalScale({1, 2, 1});       // and the box gets twice as tall
  // Right after the change the box's bottom is at -0.5 and the platform's top at 1, so the box has
  // to be pushed up by 1.5. It comes to rest with its centre at 1 + 1 = 2.
  scene.Steps(150);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 0.05f);
}

// The whole scene is built and run twice, and the poses are compared with no tolerance, so even a
// last-digit difference in one float fails the test.
TEST(PhysicsBodies, SameStepsGiveTheSameRun) {
  auto run = [] {
    PhysicsScene scene;
    scene.Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
      // Neighbouring boxes are shifted sideways by less than their width and each is tilted
      // differently, so they hit one another on the way down. For i = 4 the place is (0.3, 5.4,
      // 0.4).
      GameObject* box = scene.Box("Box" + std::to_string(i), {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
      box->transform().SetEulerAngles({10.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0});
      boxes.push_back(box);
    }
    scene.Steps(120);
    std::vector<float> state;
    for (GameObject* box : boxes) {
      glm::vec3 p = box->transform().position();
      glm::quat r = box->transform().rotation();
      // Seven floats for each box, in creation order, make 84 values per run.
      state.insert(state.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
    return state;
  };
  EXPECT_EQ(run(), run());
}

// The parent has no collider of its own; its body is made of the two boxes below it. Their half
// height of 0.25 sets the rest height, and their mirrored places at x = -1 and 1 put the centre of
// mass at 0.
TEST(PhysicsBodies, ChildCollidersJoinTheParentBody) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* dumbbell = scene.world().CreateGameObject("Dumbbell");
  dumbbell->transform().SetPosition({0, 2, 0});
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = scene.world().CreateGameObject("End", dumbbell);
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
  }
  // The body is added after the child colliders, so it has to take in ones that already exist.
  auto* body = dumbbell->AddComponent<Rigidbody>();
  scene.Steps(200);
  EXPECT_NEAR(dumbbell->transform().position().y, 0.25f, 0.03f) << "both ends rest on the ground";
  EXPECT_NEAR(body->centerOfMass().x, 0.0f, 1e-4f);
  // The children must not count as bodies of their own, and the static ground is not counted
  // either.
  EXPECT_EQ(scene.physics.bodyCount(), 1u);
}

TEST(PhysicsBodies, ConstraintsFreezeMotion) {
  PhysicsScene scene;
  GameObject* box = scene.Box("Box", {0, 5, 0});
  auto* body = box->GetComponent<Rigidbody>();
  // Gravity stays on, so it is the frozen Y axis that must hold the height at 5. X is left free: 1
  // m/s over 10 steps moves the box about 0.2, above the 0.1 asked for.
  body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  body->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
  scene.Steps(10);
  EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f);
  EXPECT_GT(box->transform().position().x, 0.1f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-5f);
}

// Colliders and bodies that share a moved and turned parent follow it, each at its own place under it.
TEST(PhysicsBodies, SiblingsUnderAMovingParentTakeTheirWorldPoses) {
  PhysicsScene scene;
  GameObject* rig = scene.world().CreateGameObject("Rig");
  struct Child {
    const char* name;
    glm::vec3 local;
    PhysicsScene::Kind kind;
  };
  const Child children[] = {{"StaticA", {0, 0, 2}, PhysicsScene::Kind::Static},
                            {"KinematicB", {0, 0, -2}, PhysicsScene::Kind::Kinematic},
                            {"StaticC", {0, 3, 0}, PhysicsScene::Kind::Static}};
  for (const Child& c : children) {
    GameObject* child = scene.Box(c.name, {0, 0, 0}, glm::vec3(1.0f), c.kind);
    // With false the child does not hold on to its world pose; its place under the rig is set on
    // the next line.
    child->transform().SetParent(&rig->transform(), false);
    child->transform().SetLocalPosition(c.local);
    if (c.kind == PhysicsScene::Kind::Kinematic) child->GetComponent<Rigidbody>()->SetUseGravity(false);
  }
  struct Pose {
    glm::vec3 position;
    float yawDegrees;
  };
  const Pose poses[] = {{{0, 0, 0}, 0.0f}, {{10, 0, 0}, 90.0f}, {{-4, 1, 6}, 180.0f}};
  // Only the rig is moved from here on, so the colliders can reach their new places only through
  // the parent. At the second pose, StaticA's local (0, 0, 2) becomes world (12, 0, 0).
  for (const Pose& pose : poses) {
    rig->transform().SetPosition(pose.position);
    rig->transform().SetEulerAngles({0, pose.yawDegrees, 0});
    scene.Steps(2);
    for (const Child& c : children) {
      const glm::vec3 expected = rig->transform().TransformPoint(c.local);
      // Straight down onto the child's top face.
      RaycastHit hit;
      // The ray starts 0.9 above the child's centre, outside its box, and meets the top face at
      // 0.5 after 0.4. Its length of 1 ends 0.1 below the centre.
      ASSERT_TRUE(scene.physics.Raycast(expected + glm::vec3(0, 0.9f, 0), {0, -1, 0}, hit, 1.0f)) << c.name << " at yaw " << pose.yawDegrees;
      EXPECT_EQ(hit.collider->gameObject().name(), c.name);
      EXPECT_NEAR(hit.point.y, expected.y + 0.5f, 1e-3f);
      EXPECT_NEAR(glm::length(glm::vec2(hit.point.x, hit.point.z) - glm::vec2(expected.x, expected.z)), 0.0f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace physics_test
