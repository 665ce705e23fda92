// Trigger and contact events: once per pair, both sides, points on the surfaces, kinematic pairs,
// the layer matrix, and objects that go away mid-contact.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(PhysicsEvents, ContactBeginsOnceWithPointsOnTheSurfacesForBothSides) {
  PhysicsScene scene;
  auto* groundLog = scene.Ground()->AddComponent<ContactRecorder>();
  GameObject* box = scene.Box("Box", {0, 1, 0});
  box->transform().SetEulerAngles({0, 30, 0});
  auto* boxLog = box->AddComponent<ContactRecorder>();
  scene.Steps(200);  // falls, settles, sleeps
  ASSERT_EQ(boxLog->collisionsWith, std::vector<std::string>{"Ground"}) << "enter fires once while resting";
  ASSERT_EQ(groundLog->collisionsWith, std::vector<std::string>{"Box"});
  const Collision& hit = boxLog->collisions[0];
  EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
  EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "seen from the falling box, the ground comes up";
  EXPECT_LT(groundLog->collisions[0].relativeVelocity.y, -1.0f);
  ASSERT_GT(hit.contactCount(), 0);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f) << "on the ground's top face";
    EXPECT_LE(std::abs(p.point.x), 0.75f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground toward the box";
    EXPECT_LT(p.separation, 0.03f);
  }
  for (const ContactPoint& p : groundLog->collisions[0].contacts) EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(groundLog->collisions[0].rigidbody, box->GetComponent<Rigidbody>());
}

TEST(PhysicsEvents, TriggerEnterAndExitFireOnceEach) {
  PhysicsScene scene;
  GameObject* zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, PhysicsScene::Kind::Static);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* runner = scene.Box("Runner", {-3, 0, 0}, glm::vec3(0.5f), PhysicsScene::Kind::Kinematic);
  auto* runnerLog = runner->AddComponent<ContactRecorder>();
  auto* body = runner->GetComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {  // -3 -> +3 at 0.1 per step, through the zone and out
    body->MovePosition({-3.0f + 0.1f * static_cast<float>(i + 1), 0, 0});
    scene.Steps(1);
  }
  EXPECT_EQ(zoneLog->triggerEnters, std::vector<std::string>{"Runner"});
  EXPECT_EQ(zoneLog->triggerExits, std::vector<std::string>{"Runner"});
  EXPECT_EQ(runnerLog->triggerEnters, std::vector<std::string>{"Zone"});
  EXPECT_EQ(runnerLog->triggerExits, std::vector<std::string>{"Zone"});
  EXPECT_TRUE(zoneLog->collisionsWith.empty() && runnerLog->collisionsWith.empty()) << "triggers make no contacts";
}

// Several bodies in one trigger: each one's exit arrives on the step it leaves, also for the last
// one out, whichever way it is moved. Bullet keeps a pair's manifold (and its old points) until the
// broadphase lets the pair go, so a body just out of the zone must not be counted as touching.
TEST(PhysicsEvents, EveryBodyLeavingASharedTriggerGetsItsExit) {
  PhysicsScene scene;
  GameObject* zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, PhysicsScene::Kind::Static);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  const char* names[] = {"First", "Second", "Third"};
  Rigidbody* bodies[3];
  for (int i = 0; i < 3; ++i) {
    bodies[i] = scene.Box(names[i], {-3, 0, -0.6f + 0.6f * static_cast<float>(i)}, glm::vec3(0.4f), PhysicsScene::Kind::Kinematic)
                    ->GetComponent<Rigidbody>();
  }
  // One after another into the middle of the zone.
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 start = bodies[i]->transform().position();
    for (int s = 1; s <= 10; ++s) {
      bodies[i]->MovePosition({start.x + 0.3f * static_cast<float>(s), start.y, start.z});
      scene.Steps(1);
    }
    ASSERT_EQ(Count(zoneLog->triggerEnters, names[i]), 1) << names[i];
  }
  ASSERT_EQ(zoneLog->triggerEnters.size(), 3u);
  // First and second leave: first by MovePosition to the far side, second by moving its Transform.
  struct Leave {
    int body;
    bool byMovePosition;
    glm::vec3 target;
  };
  // The last one stops 3 cm outside, where Bullet still keeps the pair (and its manifold).
  const Leave leaves[] = {{0, true, {3.0f, 0, -0.6f}}, {1, false, {0, 3.0f, 0}}, {2, true, {1.23f, 0, 0.6f}}};
  for (const Leave& leave : leaves) {
    const glm::vec3 from = bodies[leave.body]->transform().position();
    int steps = 0;
    for (int s = 1; s <= 10; ++s) {
      const glm::vec3 p = from + (leave.target - from) * (static_cast<float>(s) / 10.0f);
      if (leave.byMovePosition) {
        bodies[leave.body]->MovePosition(p);
      } else {
        bodies[leave.body]->transform().SetPosition(p);
      }
      scene.Steps(1);
      ++steps;
      // Out once the box (half size 0.2) clears the zone (half size 1) on any axis by a centimetre.
      const glm::vec3 gap = glm::abs(bodies[leave.body]->transform().position()) - glm::vec3(1.2f);
      const bool out = std::max({gap.x, gap.y, gap.z}) > 0.01f;
      EXPECT_EQ(Count(zoneLog->triggerExits, names[leave.body]), out ? 1 : 0) << names[leave.body] << " at step " << s;
    }
  }
  EXPECT_EQ(zoneLog->triggerExits.size(), 3u);
  scene.Steps(200);
  EXPECT_EQ(zoneLog->triggerExits.size(), 3u) << "each exit once";
  EXPECT_EQ(zoneLog->triggerEnters.size(), 3u) << "and nothing comes back in";
  EXPECT_EQ(scene.physics.touchingPairCount(), 0u);
}

TEST(PhysicsEvents, DisabledTriggerReportsExitAtTheNextStep) {
  PhysicsScene scene;
  GameObject* zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, PhysicsScene::Kind::Static);
  auto* trigger = zone->GetComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  GameObject* visitor = scene.Box("Visitor", {0, 0, 0}, glm::vec3(0.5f), PhysicsScene::Kind::Kinematic);
  auto* visitorLog = visitor->AddComponent<ContactRecorder>();
  scene.Steps(2);
  ASSERT_EQ(visitorLog->triggerEnters.size(), 1u);
  trigger->SetEnabled(false);
  scene.Steps(2);
  EXPECT_EQ(visitorLog->triggerExits, std::vector<std::string>{"Zone"});
  trigger->SetEnabled(true);
  scene.Steps(2);
  EXPECT_EQ(visitorLog->triggerEnters.size(), 2u) << "enabled again inside: a new enter";
}

TEST(PhysicsEvents, KinematicBladeMovedEveryStepTouchesKinematicAndStaticObjects) {
  PhysicsScene scene;
  scene.Box("StaticPost", {2, 0, 0}, {0.5f, 3, 0.5f}, PhysicsScene::Kind::Static);
  scene.Box("KinematicEnemy", {4, 0, 0}, {0.5f, 3, 0.5f}, PhysicsScene::Kind::Kinematic);
  GameObject* blade = scene.Box("Blade", {0, 0, 0}, {0.1f, 0.1f, 1.0f}, PhysicsScene::Kind::Kinematic);
  auto* bladeLog = blade->AddComponent<ContactRecorder>();
  for (int i = 0; i < 50; ++i) {  // the game moves the blade's Transform directly, every step
    blade->transform().SetPosition({0.12f * static_cast<float>(i + 1), 0, 0});
    scene.Steps(1);
  }
  EXPECT_EQ(Count(bladeLog->collisionsWith, "StaticPost"), 1);
  EXPECT_EQ(Count(bladeLog->collisionsWith, "KinematicEnemy"), 1);
  for (const Collision& c : bladeLog->collisions) {
    ASSERT_GT(c.contactCount(), 0);
    const float faceX = c.gameObject->name() == "StaticPost" ? 1.75f : 3.75f;
    EXPECT_NEAR(c.GetContact(0).point.x, faceX, 0.2f) << c.gameObject->name();
  }
  EXPECT_FLOAT_EQ(scene.world().Find("KinematicEnemy")->transform().position().x, 4.0f) << "kinematic bodies do not push";
}

// A kinematic ball brought up to a static post: no contact while a gap is left (Bullet already keeps
// points there), one when it touches, none more while it pushes through, and a new one when it
// touches again after coming out on the far side.
TEST(PhysicsEvents, ContactBeginsOnlyWhenTheBodiesTouch) {
  PhysicsScene scene;
  scene.Box("Post", {0, 0, 0}, {2, 2, 2}, PhysicsScene::Kind::Static);
  GameObject* ball = scene.Sphere("Ball", {4, 0, 0}, 1.0f, PhysicsScene::Kind::Kinematic);
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  auto* body = ball->GetComponent<Rigidbody>();
  struct Move {
    float x;    // where the ball's centre goes; the post's faces are at +-1, the ball's radius is 1
    int steps;  // to get there, in equal moves
    int contactsAfter;
  };
  const Move moves[] = {
      {2.015f, 5, 0},  // 1.5 cm apart
      {2.008f, 3, 0},  // 8 mm apart
      {1.99f, 3, 1},   // touching
      {0.0f, 5, 1},    // pushed into the middle
      {-2.02f, 5, 1},  // out on the far side, 2 cm apart
      {-1.98f, 3, 2},  // touching again: a new contact
  };
  for (const Move& move : moves) {
    const float from = ball->transform().position().x;
    for (int s = 1; s <= move.steps; ++s) {
      body->MovePosition({from + (move.x - from) * static_cast<float>(s) / static_cast<float>(move.steps), 0, 0});
      scene.Steps(1);
    }
    EXPECT_EQ(Count(ballLog->collisionsWith, "Post"), move.contactsAfter) << "at x = " << move.x;
  }
  ASSERT_EQ(ballLog->collisions.size(), 2u);
  for (const ContactPoint& p : ballLog->collisions.back().contacts) EXPECT_LE(p.separation, PhysicsWorld::kContactDistance);
}

TEST(PhysicsEvents, AuthoredLayerMatrixKeepsApartLayersThatMustNotTouch) {
  struct Case {
    const char* a;
    const char* b;
    bool touch;
  };
  const Case cases[] = {
      {"SlicedPart", "Player", false},  {"SlicedPart", "Sword", false},   {"SlicedPart", "Level", true},
      {"SlicedPart", "Default", true},  {"SlicedPart", "SlicedPart", true}, {"Sword", "Enemy", true},
      {"Sword", "Protector", true},     {"Sword", "Projectile_Enemy", true}, {"Sword", "Default", true},
      {"Sword", "Player", false},       {"Projectile_Enemy", "Player", true}, {"Projectile_Reflected", "Player", false},
      {"EnemySword", "Player", true},   {"EnemySword", "Enemy", false},    {"Projectile_Player", "Enemy", true},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    ASSERT_TRUE(scene.physics.LoadLayersFile(std::string(HEWN_SOURCE_DIR) + "/content/physics/layers.json"));
    const int la = engine::scene::Layers::NameToLayer(c.a), lb = engine::scene::Layers::NameToLayer(c.b);
    ASSERT_GE(la, 0);
    ASSERT_GE(lb, 0);
    scene.Box("A", {0, 0, 0}, glm::vec3(1.0f), PhysicsScene::Kind::Kinematic, la);
    auto* log = scene.Box("B", {0.5f, 0, 0}, glm::vec3(1.0f), PhysicsScene::Kind::Kinematic, lb)->AddComponent<ContactRecorder>();
    scene.Steps(2);
    EXPECT_EQ(!log->collisionsWith.empty(), c.touch) << c.a << " / " << c.b;
  }
}

TEST(PhysicsEvents, LayerChangeAtRunTimeTakesEffect) {
  PhysicsScene scene;
  CollisionMatrix matrix;
  engine::content::ContentErrors errors;
  ASSERT_TRUE(matrix.Parse(engine::content::Json::parse(R"({"layers": ["Default", "Ghost"], "collide": {"Default": ["Default"]}})"),
                           "test", errors));
  scene.physics.SetCollisionMatrix(matrix);
  scene.Ground();
  GameObject* box = scene.Box("Box", {0, 0.5f, 0});
  scene.Steps(20);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  box->SetLayer(1);  // Ghost passes through the ground
  scene.Steps(40);
  EXPECT_LT(box->transform().position().y, -1.0f);
  box->SetLayer(0);
  box->transform().SetPosition({0, 2, 0});
  box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  scene.Steps(100);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f) << "and lands again once back on Default";
}

// Destroys the other object, and its own, when touched.
class Destroyer : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override {
    world().Destroy(collision.gameObject);
    world().Destroy(&gameObject());
  }
  void OnTriggerEnter(Collider& other) override { world().Destroy(&other.gameObject()); }
};

TEST(PhysicsEvents, ObjectsDestroyedMidContactAreDroppedSafely) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* a = scene.Box("A", {0, 2, 0});
  a->AddComponent<Destroyer>();
  GameObject* b = scene.Box("B", {0, 0.5f, 0});
  auto* bLog = b->AddComponent<ContactRecorder>();
  GameObject* zone = scene.Box("Zone", {5, 0.5f, 0}, glm::vec3(2.0f), PhysicsScene::Kind::Static);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  zone->AddComponent<Destroyer>();
  GameObject* c = scene.Box("C", {5, 0.5f, 0}, glm::vec3(0.5f), PhysicsScene::Kind::Kinematic);
  engine::scene::Ref<GameObject> aRef(a), bRef(b), cRef(c);
  scene.Steps(60);
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(bRef);
  EXPECT_FALSE(cRef);
  EXPECT_EQ(scene.physics.colliderCount(), 2u) << "ground and zone remain";
  EXPECT_EQ(scene.physics.touchingPairCount(), 0u);
  (void)bLog;
}

TEST(PhysicsEvents, EventsReachTheBodyObjectOfAChildCollider) {
  PhysicsScene scene;
  scene.Ground();
  GameObject* root = scene.world().CreateGameObject("Root");
  root->transform().SetPosition({0, 1, 0});
  auto* rootLog = root->AddComponent<ContactRecorder>();
  GameObject* foot = scene.world().CreateGameObject("Foot", root);
  foot->AddComponent<SphereCollider>()->SetRadius(0.3f);
  auto* footLog = foot->AddComponent<ContactRecorder>();
  root->AddComponent<Rigidbody>();
  scene.Steps(60);
  EXPECT_EQ(rootLog->collisionsWith, std::vector<std::string>{"Ground"});
  EXPECT_EQ(footLog->collisionsWith, std::vector<std::string>{"Ground"});
}

}  // namespace
}  // namespace physics_test
