/*
 * Keeps a component's enabled flag, its OnEnable and OnDisable callbacks and its coroutines in
 * step. SetEnabled shares enabledCallbackDone_ with GameObject, which fires the same callbacks on
 * activation, so the two stay paired. Coroutines run in the World's task scheduler; the roots held
 * here are what lets the component cancel them.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::scene {

Component::~Component() { StopAllCoroutines(); }

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag changes; GameObject reads it when it wakes the component.
  if (!owner_ || !awoken_ || destroyMarked_) return;
  if (enabled && !enabledCallbackDone_ && owner_->activeInHierarchy()) {
    // Set before the callback, so a SetEnabled call made inside OnEnable sees the current state.
    enabledCallbackDone_ = true;
    OnEnable();
  } else if (!enabled && enabledCallbackDone_) {
    enabledCallbackDone_ = false;
    StopAllCoroutines();
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroyMarked_ && owner_->activeInHierarchy();
}

void Component::StartCoroutine(task::Task<void> task) {
  if (!isActiveAndEnabled()) {
    core::Log::Warning("Component: coroutine not started because " + owner_->name() + " is inactive or disabled");
    return;
  }
  std::erase_if(coroutines_, [](const auto& root) { return root->done || root->cancelled; });
  auto root = world().tasks().Start(std::move(task));
  // Start has already run the task to its first wait; one that finished there needs no entry.
  if (!root->done) coroutines_.push_back(std::move(root));
}

void Component::StopAllCoroutines() {
  for (auto& root : coroutines_) task::TaskScheduler::Cancel(*root);
  coroutines_.clear();
}

}  // namespace engine::scene
