#pragma once
// A scene with a physics world on the frame loop, one physics step (0.02 s) per frame, and a few
// builders for the bodies the physics tests need.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "support/FrameDriver.h"

namespace physics_test {

using namespace engine::physics;
using engine::scene::Component;
using engine::scene::GameObject;

// Records what the physics world tells the object it sits on.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> triggerEnters, triggerExits, collisionsWith;
  std::vector<Collision> collisions;  // pointers inside are valid only in the step they arrived
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onTriggerEnter;

  void OnTriggerEnter(Collider& other) override {
    triggerEnters.push_back(other.gameObject().name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override { triggerExits.push_back(other.gameObject().name()); }
  void OnCollisionEnter(const Collision& collision) override {
    collisionsWith.push_back(collision.gameObject->name());
    collisions.push_back(collision);
    if (onCollision) onCollision(collision);
  }
};

class PhysicsScene {
 public:
  PhysicsScene() : physics(driver.world()), savedLayers_(engine::scene::Layers::Names()) {
    driver.SetFrameSeconds(0.02);
    engine::time::Time::SetFixedDeltaTime(0.02f);
    driver.loop().AddSystem(&physics);
  }
  ~PhysicsScene() {
    driver.loop().RemoveSystem(&physics);
    engine::scene::Layers::SetNames(savedLayers_);
  }

  engine::scene::World& world() { return driver.world(); }
  void Steps(int count) { driver.Frames(count); }

  // A static slab whose top face is at height `top`.
  GameObject* Ground(float top = 0.0f, const std::string& name = "Ground") {
    GameObject* ground = world().CreateGameObject(name);
    ground->transform().SetPosition({0, top - 0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return ground;
  }
  // A box collider, dynamic / kinematic / static.
  enum class Kind { Dynamic, Kinematic, Static };
  GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                  Kind kind = Kind::Dynamic, int layer = 0) {
    GameObject* box = world().CreateGameObject(name);
    box->SetLayer(layer);
    box->transform().SetPosition(position);
    box->AddComponent<BoxCollider>()->SetSize(size);
    if (kind != Kind::Static) box->AddComponent<Rigidbody>()->SetIsKinematic(kind == Kind::Kinematic);
    return box;
  }
  GameObject* Sphere(const std::string& name, const glm::vec3& position, float radius, Kind kind = Kind::Dynamic) {
    GameObject* sphere = world().CreateGameObject(name);
    sphere->transform().SetPosition(position);
    sphere->AddComponent<SphereCollider>()->SetRadius(radius);
    if (kind != Kind::Static) sphere->AddComponent<Rigidbody>()->SetIsKinematic(kind == Kind::Kinematic);
    return sphere;
  }

  testing_support::FrameDriver driver;
  PhysicsWorld physics;

 private:
  std::vector<std::string> savedLayers_;
};

}  // namespace physics_test
