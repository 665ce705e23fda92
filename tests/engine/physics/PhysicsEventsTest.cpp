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
