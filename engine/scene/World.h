#pragma once
// Owns every scene object, runs the component callbacks phase by phase, and removes destroyed objects
// at the end of the frame. One World runs the game; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/task/TaskScheduler.h"

namespace engine::scene {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new active root object (or child of `parent`).
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  // Marks `object` and its subtree; they are removed at the end of the frame, or once `delay`
  // seconds of scaled game time have passed.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  // Removes everything that is not persistent (a scene change); persistent roots keep running.
  // Scene-change listeners hear it first.
  void UnloadScene();
  // Called at the start of every UnloadScene; returns an id for RemoveSceneChangeListener.
  int AddSceneChangeListener(std::function<void()> listener);
  void RemoveSceneChangeListener(int id);

  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (GameObject* root : roots_) {
      for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
    }
    return found;
  }

  // The phases of a frame, in the order the frame loop calls them.
  void RunFixedUpdate();
  void RunUpdate();  // Start for components that have not started, then Update
  void RunCoroutines();
  void RunLateUpdate();
  void FlushDestroyed();
  void NotifyApplicationPause(bool paused);
  void NotifyApplicationFocus(bool focused);

  task::TaskScheduler& tasks() { return tasks_; }
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;

  void Register(Component* component);
  void Unregister(Component* component);
  void CompactComponents();
  void RegisterRoot(GameObject* object);
  void UnregisterRoot(GameObject* object);
  void MarkSubtree(GameObject& object);
  void RemoveSubtree(GameObject& object);
  template <class F>
  void ForEachLiveComponent(F&& call);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null where removed
  struct PendingDestroy {
    Ref<GameObject> object;
    double atTime;
  };
  std::vector<PendingDestroy> delayed_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  task::TaskScheduler tasks_;
  std::vector<std::pair<int, std::function<void()>>> sceneChangeListeners_;
  int nextSceneChangeListener_ = 1;
  bool flushing_ = false;
};

}  // namespace engine::scene
