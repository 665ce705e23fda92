/*
 * Drives scene objects and their components from creation through the frame phases to removal.
 * Creation fills objects_, roots_ and components_, and the phase methods walk components_ by
 * index. Destroy without a delay only marks and queues: marked objects drop out of phases and of
 * tag or name searches at once, but stay in memory until FlushDestroyed. That call drains the
 * queues, runs the last callbacks and closes the gaps in components_. Objects and components store
 * their own slot index, which has to be updated whenever they move inside those vectors.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::scene {

World::World() = default;

// Persistent roots go too. Flushing here runs the final OnDisable and OnDestroy calls while the
// members are still alive.
World::~World() {
  for (GameObject* root : std::vector<GameObject*>(roots_)) Destroy(root);
  FlushDestroyed();
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* object = objects_.back().get();
  object->worldIndex_ = objects_.size() - 1;
  roots_.push_back(object);
  // Passing false keeps the local values, so a new child starts at its parent's pose and not at
  // the world origin.
  if (parent) object->transform().SetParent(&parent->transform(), false);
  return object;
}

void World::Register(Component* component) {
  component->worldIndex_ = components_.size();
  components_.push_back(component);
}

// Leaves a null slot instead of erasing, because a running ForEachLiveComponent loop and the
// worldIndex_ of later components rely on slots staying put.
void World::Unregister(Component* component) { components_[component->worldIndex_] = nullptr; }

void World::RegisterRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void World::UnregisterRoot(GameObject* object) { std::erase(roots_, object); }

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyMarked_) return;
  if (delay > 0.0f) {
    // The object is not marked yet, so it keeps running: at time 10 a delay of 2.5 gives 12.5, and
    // the first flush at or after that time destroys it.
    delayed_.push_back({Ref<GameObject>(object), time::Time::time() + delay});
    return;
  }
  MarkSubtree(*object);
  // Only the top object is queued; RemoveSubtree reaches the children from it.
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyMarked_) return;
  component->destroyMarked_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void World::MarkSubtree(GameObject& object) {
  object.destroyMarked_ = true;
  for (auto& c : object.components_) c->destroyMarked_ = true;
  for (Transform* child : object.transform().children()) MarkSubtree(child->gameObject());
}

int World::AddSceneChangeListener(std::function<void()> listener) {
  int id = nextSceneChangeListener_++;
  sceneChangeListeners_.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveSceneChangeListener(int id) {
  std::erase_if(sceneChangeListeners_, [id](const auto& entry) { return entry.first == id; });
}

void World::UnloadScene() {
  auto listeners = sceneChangeListeners_;  // a listener may remove itself
  // Listeners run before the marking below, so they can still find the old objects. One removed by
  // an earlier listener is still called this time, since the loop walks the copy.
  for (auto& [id, listener] : listeners) listener();
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (!root->persistent()) Destroy(root);
  }
}

GameObject* World::FindWithTag(const std::string& tag) const {
  // Swap-removal reorders objects_, so with duplicate tags the object returned can change after an
  // unrelated removal.
  for (const auto& object : objects_) {
    if (object->tag() == tag && object->activeInHierarchy() && !object->destroyMarked_) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (object->tag() == tag && object->activeInHierarchy() && !object->destroyMarked_) found.push_back(object.get());
  }
  return found;
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (object->name() == name && object->activeInHierarchy() && !object->destroyMarked_) return object.get();
  }
  return nullptr;
}

template <class F>
void World::ForEachLiveComponent(F&& call) {
  size_t count = components_.size();  // components added during the phase wait for the next frame
  // Indexing survives a reallocation when a callback adds a component. The vector must not shrink
  // meanwhile, so callbacks must not run FlushDestroyed.
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || c->destroyMarked_ || !c->enabledCallbackDone_) continue;
    call(*c);
  }
}

void World::RunFixedUpdate() {
  ForEachLiveComponent([](Component& c) {
    if (c.started_) c.FixedUpdate();
  });
}

void World::RunUpdate() {
  ForEachLiveComponent([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
  ForEachLiveComponent([](Component& c) {
    // This pass takes a new count, so it also meets components added by a Start above; the check
    // holds back their Update until they have started.
    if (c.started_) c.Update();
  });
}

void World::RunCoroutines() { tasks_.Tick(); }

void World::RunLateUpdate() {
  ForEachLiveComponent([](Component& c) {
    if (c.started_) c.LateUpdate();
  });
}

void World::NotifyApplicationPause(bool paused) {
  // There is no started_ check, so a component can hear this before its Start.
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyApplicationFocus(bool focused) {
  ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::RemoveSubtree(GameObject& object) {
  // Children first, so a parent's OnDestroy still sees a consistent (if emptied) hierarchy.
  while (!object.transform().children().empty()) {
    // Each child detaches itself at the end of its own removal, which is what ends this loop.
    RemoveSubtree(object.transform().children().back()->gameObject());
  }
  for (auto& c : object.components_) {
    if (c->enabledCallbackDone_) {
      c->enabledCallbackDone_ = false;
      c->StopAllCoroutines();
      c->OnDisable();
    }
  }
  for (auto& c : object.components_) {
    // Catches coroutines started during OnDisable, or on components that were not enabled.
    c->StopAllCoroutines();
    if (c->awoken_) c->OnDestroy();
  }
  // OnDestroy may have parented new children here; they go with their parent.
  while (!object.transform().children().empty()) {
    GameObject& late = object.transform().children().back()->gameObject();
    MarkSubtree(late);
    RemoveSubtree(late);
  }
  for (auto& c : object.components_) Unregister(c.get());
  object.transform().DetachFromParent();
  UnregisterRoot(&object);
  // Swap-remove: the order of objects_ means nothing, roots_ keeps the scene order.
  size_t index = object.worldIndex_;
  // The index is read after the children are gone, because their removal can move this object to
  // another slot. Holding the object in doomed delays its destructor until objects_ is consistent
  // again.
  std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
  // Removing slot 1 of 5 moves slot 4 into slot 1 and updates its index. The last slot needs no
  // move.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
  }
  objects_.pop_back();
}

void World::CompactComponents() {
  size_t kept = 0;
  for (Component* c : components_) {
    if (!c) continue;
    c->worldIndex_ = kept;
    components_[kept++] = c;
  }
  components_.resize(kept);
}

void World::FlushDestroyed() {
  // A callback that calls this again returns here; the outer loop picks up whatever it queued.
  if (flushing_) return;
  flushing_ = true;
  double now = time::Time::time();
  for (size_t i = 0; i < delayed_.size();) {
    if (!delayed_[i].object) {
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (now >= delayed_[i].atTime) {
      GameObject* object = delayed_[i].object.Get();
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
      Destroy(object);
    } else {
      ++i;
    }
  }
  // Callbacks may destroy more; keep going until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taking the queue out lets callbacks append to the member without disturbing this loop.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (c->enabledCallbackDone_) {
        c->enabledCallbackDone_ = false;
        c->StopAllCoroutines();
        c->OnDisable();
      }
      c->StopAllCoroutines();
      if (c->awoken_) c->OnDestroy();
      // Must precede the erase below, which frees the component while components_ would still
      // point at it.
      Unregister(c);
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Ref<GameObject>& ref : objects) {
      if (GameObject* object = ref.Get()) RemoveSubtree(*object);
    }
  }
  // Waits until the callbacks are done, since compaction moves slots.
  CompactComponents();
  flushing_ = false;
}

}  // namespace engine::scene
