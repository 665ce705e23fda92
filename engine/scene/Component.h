#pragma once
// Base of every behaviour on a scene object. The callbacks are empty by default; the World calls them
// in this order:
//
//   Awake          once, when the component exists on an object that is active in the hierarchy
//                  (for an inactive object: when it first becomes active). Other components of the
//                  same template exist already; their Awake may not have run.
//   OnEnable       each time the component becomes enabled and active in the hierarchy (right after
//                  Awake the first time).
//   Start          once, before the component's first Update, if it is enabled then.
//   FixedUpdate    every physics step, before the physics world steps.
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter
//                  after the physics step, for both objects of a pair.
//   Update         every frame.
//   (coroutines resume and asynchronous loads complete here)
//   LateUpdate     every frame, after every Update.
//   OnDisable      each time it stops being enabled and active (also before OnDestroy).
//   OnDestroy      once, when the object or component is removed at the end of the frame, children
//                  first. Only for components whose Awake ran.
//   OnApplicationPause / OnApplicationFocus
//                  when the app is paused or resumed, or loses or gains focus.
//
// Any callback may create, destroy, activate or deactivate objects: creation takes effect at once,
// destruction at the end of the frame. Coroutines started by a component stop when it is disabled or
// destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine::physics {
struct Collision;
class Collider;
}  // namespace engine::physics

namespace engine::scene {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not marked for destruction.
  bool isActiveAndEnabled() const;

  // Runs `task` at once up to its first wait; the World resumes it after each frame's Update.
  void StartCoroutine(task::Task<void> task);
  void StopAllCoroutines();

  // Type name used in templates and logs ("GameManager"); set when created through the registry.
  const std::string& typeName() const { return typeName_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
  virtual void OnTriggerExit(physics::Collider& /*other*/) {}
  virtual void OnCollisionEnter(const physics::Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCallbackDone_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyMarked_ = false;
  size_t worldIndex_ = 0;  // position in the World's component list
  std::vector<std::shared_ptr<task::TaskRoot>> coroutines_;
};

}  // namespace engine::scene
