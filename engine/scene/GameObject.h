#pragma once
// A scene object: name, tag, layer, active flag, a Transform and an ordered list of components.
// Objects belong to a World, which creates and removes them.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine::scene {

class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Survives World::UnloadScene (the engine's "don't destroy on load"); only for root objects.
  bool persistent() const { return persistent_; }
  void SetPersistent(bool persistent) { persistent_ = persistent; }
  bool destroyMarked() const { return destroyMarked_; }

  // Adds a component; Awake and OnEnable run at once when the object is active in the hierarchy.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), "");
    return raw;
  }
  // Adds an already made component (the content registry makes them by type name).
  Component* AddComponent(std::unique_ptr<Component> component, std::string typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyMarked_) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyMarked_) found.push_back(typed);
    }
    return found;
  }
  // This object first, then its descendants depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> found;
    VisitDepthFirst(includeInactive, [&](GameObject& o) {
      for (T* c : o.GetComponents<T>()) found.push_back(c);
      return true;
    });
    return found;
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) {
    for (Transform* t = &transform_; t; t = t->parent()) {
      GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `visit` on this object and each descendant (depth first, child order) until it returns false.
  // Inactive objects and their subtrees are skipped unless includeInactive.
  template <class F>
  bool VisitDepthFirst(bool includeInactive, F&& visit) {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    auto children = transform_.children();
    for (Transform* child : children) {
      if (!child->gameObject().VisitDepthFirst(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  Component* Attach(std::unique_ptr<Component> component, std::string typeName);
  void OnParentChanged();
  // Runs Awake / OnEnable / OnDisable for this subtree after its activeInHierarchy changed.
  void RefreshActivation(bool wasActive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool destroyMarked_ = false;
  size_t worldIndex_ = 0;  // position in the World's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine::scene
