/*
 * Keeps the list of live top-level tweens and advances them each frame. Register passes a new
 * tween to the current runner, whose Add puts it in tweens_, or in added_ while an update is
 * running. Update prunes, advances by index and prunes again, which merges added_ for the next
 * update. The calls by target search both lists, and tweens_ is not pruned during an update, so
 * the index stays valid.
 */
#include "engine/anim/tween/TweenRunner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::anim::tween {
namespace {
// Not owned: the first runner made sets it, Init replaces it, and the destructor clears it if it
// still points there.
TweenRunner* g_current = nullptr;
}  // namespace

TweenDefaults& TweenDefaults::Current() {
  static TweenDefaults defaults;
  return defaults;
}

TweenRunner::TweenRunner() {
  if (!g_current) g_current = this;
}

TweenRunner::~TweenRunner() {
  // Targets may already be gone at shutdown, so no callbacks run here.
  for (const TweenPtr& t : tweens_) t->killed_ = true;
  // Setting the flag directly skips Kill and its OnKill callback, while handles held elsewhere now
  // read as inactive.
  for (const TweenPtr& t : added_) t->killed_ = true;
  if (g_current == this) g_current = nullptr;
}

void TweenRunner::Init(const TweenDefaults& defaults) {
  TweenDefaults::Current() = defaults;
  g_current = this;
  warnedCapacity_ = false;
}

TweenRunner* TweenRunner::Current() { return g_current; }

void TweenRunner::Register(const TweenPtr& tween) {
  if (!tween) return;
  if (!g_current) {
    core::Log::Warning("TweenRunner: Register: no tween runner exists; the tween will not play");
    return;
  }
  g_current->Add(tween);
}

void TweenRunner::Add(const TweenPtr& tween) {
  if (!tween) return;
  (updating_ ? added_ : tweens_).push_back(tween);
  const size_t live = tweens_.size() + added_.size();
  // A capacityWarning of 0 or less turns the warning off; Init arms it again.
  if (!warnedCapacity_ && TweenDefaults::Current().capacityWarning > 0 &&
      live > static_cast<size_t>(TweenDefaults::Current().capacityWarning)) {
    warnedCapacity_ = true;
    core::Log::Warning("TweenRunner: Add: " + std::to_string(live) +
                       " live tweens; are tweens being made every frame without being killed?");
  }
}

void TweenRunner::AfterLateUpdate() { Update(time::Time::deltaTime(), time::Time::unscaledDeltaTime()); }

void TweenRunner::Update(float scaledSeconds, float unscaledSeconds) {
  // Drops tweens that were killed or placed in a sequence since the last frame, since a sequence
  // drives its own.
  Prune();
  updating_ = true;
  // Index loop over a list that only grows at its end through added_; copies keep each tween alive
  // while its callbacks run.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenPtr tween = tweens_[i];
    // Checked again because a callback earlier in this pass may have killed or nested this tween.
    if (!tween->IsActive() || tween->IsNested()) continue;
    tween->Advance(tween->unscaledTime() ? unscaledSeconds : scaledSeconds);
  }
  // Must be cleared before Prune, which leaves added_ alone during an update.
  updating_ = false;
  Prune();
}

void TweenRunner::Prune() {
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
  if (!added_.empty() && !updating_) {
    for (TweenPtr& t : added_) {
      if (t->IsActive() && !t->IsNested()) tweens_.push_back(std::move(t));
    }
    added_.clear();
  }
}

namespace {
template <class F>
int ForTarget(const std::vector<TweenPtr>& a, const std::vector<TweenPtr>& b, const scene::Object* target, F&& call) {
  // Tweens without a live target report null, so a null search would match them all.
  if (!target) return 0;
  // Copy first: killing runs callbacks that may make or kill tweens.
  std::vector<TweenPtr> matches;
  for (const auto* list : {&a, &b}) {
    for (const TweenPtr& t : *list) {
      if (t->IsActive() && !t->IsNested() && t->target() == target) matches.push_back(t);
    }
  }
  for (const TweenPtr& t : matches) call(*t);
  return static_cast<int>(matches.size());
}
}  // namespace

int TweenRunner::Kill(const scene::Object* target, bool complete) {
  int count = ForTarget(tweens_, added_, target, [complete](Tween& t) { t.Kill(complete); });
  // During an update the erase waits for Update's own Prune; erasing now would shift the indices
  // it is walking.
  if (!updating_) Prune();
  return count;
}

void TweenRunner::KillAll(bool complete) {
  // Works on a copy, as OnKill callbacks may add tweens to the lists.
  std::vector<TweenPtr> all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  for (const TweenPtr& t : all) {
    if (!t->IsNested()) t->Kill(complete);
  }
  if (!updating_) Prune();
}

// The count covers all matching tweens, including those already paused.
int TweenRunner::Pause(const scene::Object* target) {
  return ForTarget(tweens_, added_, target, [](Tween& t) { t.Pause(); });
}

int TweenRunner::Play(const scene::Object* target) {
  return ForTarget(tweens_, added_, target, [](Tween& t) { t.Play(); });
}

// Paused tweens count too, as only killed and nested ones are passed over.
bool TweenRunner::IsTweening(const scene::Object* target) const {
  if (!target) return false;
  for (const auto* list : {&tweens_, &added_}) {
    for (const TweenPtr& t : *list) {
      if (t->IsActive() && !t->IsNested() && t->target() == target) return true;
    }
  }
  return false;
}

size_t TweenRunner::ActiveCount() const {
  size_t count = 0;
  for (const auto* list : {&tweens_, &added_}) {
    for (const TweenPtr& t : *list) count += t->IsActive() && !t->IsNested() ? 1 : 0;
  }
  return count;
}

}  // namespace engine::anim::tween
