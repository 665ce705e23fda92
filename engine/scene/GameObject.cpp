/*
 * Wakes, enables and disables components as their object's place in the active hierarchy changes.
 * Attach does this for a new component, while SetActive and OnParentChanged go through
 * RefreshActivation, which walks the subtree. The awoken_ and enabledCallbackDone_ flags on each
 * component record what has run, so Awake is not repeated and OnEnable alternates with OnDisable.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine::scene {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must change before the refresh, which reads it through activeInHierarchy.
  activeSelf_ = active;
  RefreshActivation(!active);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::string typeName) {
  return Attach(std::move(component), std::move(typeName));
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::string typeName) {
  Component* raw = component.get();
  raw->owner_ = this;
  if (!typeName.empty()) raw->typeName_ = std::move(typeName);
  raw->destroyMarked_ = destroyMarked_;
  components_.push_back(std::move(component));
  world_->Register(raw);
  // On an inactive object Awake is left to the RefreshActivation that follows activation.
  if (activeInHierarchy() && !destroyMarked_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled, destroyed or deactivated things, so all is checked again. If it
    // switched the component off and on, SetEnabled has already run OnEnable and the flag prevents
    // a second call.
    if (raw->enabled_ && !raw->enabledCallbackDone_ && !raw->destroyMarked_ && raw->owner_->activeInHierarchy()) {
      raw->enabledCallbackDone_ = true;
      raw->OnEnable();
    }
  }
  return raw;
}

void GameObject::OnParentChanged() {
  if (transform_.parent()) {
    world_->UnregisterRoot(this);
  } else {
    world_->RegisterRoot(this);
  }
  RefreshActivation(!activeInHierarchy());
}

void GameObject::RefreshActivation(bool /*wasActive*/) {
  // Brings every component of the subtree in line with its object's activeInHierarchy. Idempotent, so
  // callbacks that change activation again while this runs are handled by their own refresh.
  bool active = activeInHierarchy() && !destroyMarked_;
  // By index, because a callback may add components and reallocate the vector; the component
  // behind `c` does not move.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyMarked_) continue;
    if (active) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCallbackDone_ && activeInHierarchy()) {
        c->enabledCallbackDone_ = true;
        c->OnEnable();
      }
    } else if (c->enabledCallbackDone_) {
      c->enabledCallbackDone_ = false;
      c->StopAllCoroutines();
      c->OnDisable();
    }
  }
  auto children = transform_.children();
  for (Transform* child : children) {
    // A child switched off itself is inactive whatever its parents do, so its subtree has nothing
    // to update.
    if (child->gameObject().activeSelf_) child->gameObject().RefreshActivation(!active);
  }
}

}  // namespace engine::scene
