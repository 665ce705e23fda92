/*
 * Runs a state machine over clips and poses the object's transforms. Each Advance moves the
 * clocks, gathers the events they crossed, calls listeners, ends a finished blend or looks for a
 * transition, and then writes the pose. States are indices into controller_ with -1 for none, and
 * values_ runs parallel to its parameters, so replacing the controller has to reset them together.
 * Listeners may switch state in the middle of a step, which Advance notices through generation_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::anim {
namespace {

std::vector<scene::Ref<Animator>>& Registry() {
  static std::vector<scene::Ref<Animator>> registry;
  return registry;
}

const std::string kNoName;

}  // namespace

Animator::Animator(AnimatorController controller) { SetController(std::move(controller)); }

void Animator::SetController(AnimatorController controller) {
  controller_ = std::move(controller);
  // Problems are only logged, so later code has to cope with them: an unknown default state falls
  // back to the first, and transitions to unknown states are skipped.
  for (const content::ContentError& e : controller_.Validate("controller")) {
    core::Log::Warning("Animator: SetController: " + e.ToString());
  }
  values_.assign(controller_.parameters.size(), false);
  for (size_t i = 0; i < controller_.parameters.size(); ++i) {
    const AnimatorParameter& p = controller_.parameters[i];
    // A trigger starts unset even when its defaultValue is true.
    values_[i] = p.type == ParameterType::Bool && p.defaultValue;
  }
  paths_.clear();
  // The old indices refer to the replaced controller. Without any states they stay at -1, which
  // the other methods read as nothing to play.
  next_ = -1;
  current_ = -1;
  int start = controller_.defaultState.empty() ? 0 : controller_.FindState(controller_.defaultState);
  if (start < 0) start = 0;
  if (!controller_.states.empty()) Enter(start, 0.0f);
  // Enter already counts a change, but it is not called for a controller without states; this
  // makes that replacement visible to a running Advance too.
  ++generation_;
}

int Animator::ParameterIndex(const std::string& name, const char* operation) const {
  int index = controller_.FindParameter(name);
  // The operation and name together form the key, so a call repeated every frame warns once. The
  // set is never cleared, even by a new controller.
  if (index < 0 && warned_.insert(std::string(operation) + name).second) {
    core::Log::Warning(std::string("Animator: ") + operation + ": no parameter \"" + name + "\"" +
                       (awake_ ? " on " + gameObject().name() : ""));
  }
  return index;
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = ParameterIndex(name, "SetBool");
  if (i >= 0) values_[i] = value;
}

bool Animator::GetBool(const std::string& name) const {
  int i = ParameterIndex(name, "GetBool");
  return i >= 0 && controller_.parameters[i].type == ParameterType::Bool && values_[i];
}

void Animator::SetTrigger(const std::string& name) {
  int i = ParameterIndex(name, "SetTrigger");
  if (i >= 0) values_[i] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = ParameterIndex(name, "ResetTrigger");
  if (i >= 0) values_[i] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  int i = controller_.FindParameter(name);
  return i >= 0 && controller_.parameters[i].type == ParameterType::Trigger && values_[i];
}

// Drops any blend and marks the state fresh, so that an event exactly at the entry time still
// fires. The pose is not written here; that waits for Advance.
void Animator::Enter(int state, float seconds) {
  current_ = state;
  time_ = seconds;
  fresh_ = true;
  next_ = -1;
  ++generation_;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  int state = controller_.FindState(stateName);
  if (state < 0) {
    core::Log::Warning("Animator: Play: no state \"" + stateName + "\"" + (awake_ ? " on " + gameObject().name() : ""));
    return;
  }
  const float length = controller_.states[state].clip.length;
  // Turns the fraction into seconds: 0.5 in a clip of 0.4 seconds starts at 0.2.
  Enter(state, std::max(normalizedTime, 0.0f) * std::max(length, 0.0f));
}

void Animator::CrossFade(const std::string& stateName, float seconds) {
  int state = controller_.FindState(stateName);
  if (state < 0) {
    core::Log::Warning("Animator: CrossFade: no state \"" + stateName + "\"");
    return;
  }
  if (current_ < 0) {
    Enter(state, 0.0f);
    return;
  }
  StartTransition(state, seconds);
}

const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? controller_.states[current_].name : kNoName;
}

const std::string& Animator::nextStateName() const { return next_ >= 0 ? controller_.states[next_].name : kNoName; }

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const float length = controller_.states[current_].clip.length;
  // A clip without length counts as finished, so an exit time of 1 is met at once.
  return length > 0.0f ? time_ / length : 1.0f;
}

int Animator::AddEventListener(EventCallback callback) {
  listeners_.push_back({nextListenerId_, std::move(callback)});
  return nextListenerId_++;
}

void Animator::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// The current state keeps playing while `to` blends in from its start. A call during a blend
// replaces the incoming state, and a duration of 0 or less is a plain cut.
void Animator::StartTransition(int to, float duration) {
  if (duration <= 0.0f) {
    Enter(to, 0.0f);
    return;
  }
  next_ = to;
  nextTime_ = 0.0f;
  nextFresh_ = true;
  transitionElapsed_ = 0.0f;
  transitionDuration_ = duration;
  ++generation_;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  // The clock is not wrapped for looping clips, so once the exit time is reached this stays true
  // on later passes as well.
  if (transition.hasExitTime && normalizedTime() < transition.exitTime) return false;
  for (const AnimatorCondition& c : transition.conditions) {
    int i = controller_.FindParameter(c.parameter);
    if (i < 0) return false;
    const bool value = values_[i];
    if ((c.mode == ConditionMode::If) != value) return false;
  }
  return true;
}

// Runs only after every condition has held, so a transition that fails halfway leaves its triggers
// set. IfNot conditions use nothing up.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions) {
    int i = controller_.FindParameter(c.parameter);
    if (i >= 0 && controller_.parameters[i].type == ParameterType::Trigger && c.mode == ConditionMode::If) {
      values_[i] = false;
    }
  }
}

bool Animator::TryTransitions() {
  const std::string& current = currentStateName();
  // Transitions from any state win over the current state's own, as they are usually interrupts.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_.transitions) {
      const bool any = t.from == AnimatorTransition::kAnyState;
      // The first pass takes only "*" transitions and the second only those from the current
      // state. Within a pass, the first usable one in list order wins.
      if (pass == 0 ? !any : (any || t.from != current)) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;
      const int to = controller_.FindState(t.to);
      if (to < 0) continue;
      if (any && to == current_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      ConsumeTriggers(t);
      StartTransition(to, t.duration);
      return true;
    }
  }
  return false;
}

// Covers the times after `from` up to and including `to`, so an event on a frame boundary fires
// once. A fresh state also includes `from`, or events at time 0 would be missed.
void Animator::CollectEvents(int state, float from, float to, bool fresh, std::vector<std::string>& out) const {
  const AnimationClip& clip = controller_.states[state].clip;
  if (clip.events.empty() || to < from) return;
  const float length = clip.length;
  for (const ClipEvent& e : clip.events) {
    auto due = [&](float at) { return (fresh ? from <= at : from < at) && at <= to; };
    if (!clip.loop || length <= 0.0f) {
      if (due(e.time)) out.push_back(e.name);
      continue;
    }
    // Each pass of a looping clip fires its events again; a long frame fires a few at most.
    const float local = std::fmod(std::max(e.time, 0.0f), length);
    // Finds the first repeat not yet fired. With length 0.4, an event at 0.2 and `from` at 0.5,
    // one whole pass is done, so `at` is 0.6; with `from` at 0.7 it moves on to 1.0.
    float at = local + std::floor(from / length) * length;
    if (at < from || (!fresh && at == from)) at += length;
    for (int n = 0; due(at) && n < 4; ++n, at += length) out.push_back(e.name);
  }
}

// Because the copy is used throughout, a listener removed during the calls still hears the rest of
// this batch, and one added waits for the next.
void Animator::Fire(const std::vector<std::string>& events) {
  if (events.empty() || listeners_.empty()) return;
  const std::vector<Listener> listeners = listeners_;  // a listener may add or remove listeners
  for (const std::string& name : events) {
    for (const Listener& l : listeners) {
      if (l.callback) l.callback(name);
    }
  }
}

void Animator::Advance(float seconds) {
  if (current_ < 0) return;
  // A NaN or infinite step would stay in the clocks for good, so it counts as 0; the pose is still
  // written.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  seconds *= speed_;
  const int generation = generation_;
  std::vector<std::string> events;

  const float before = time_;
  time_ += seconds * controller_.states[current_].speed;
  CollectEvents(current_, before, time_, fresh_, events);
  // Cleared before the listeners run, since one that calls Play sets it again for the new state.
  fresh_ = false;
  if (next_ >= 0) {
    const float nextBefore = nextTime_;
    nextTime_ += seconds * controller_.states[next_].speed;
    CollectEvents(next_, nextBefore, nextTime_, nextFresh_, events);
    nextFresh_ = false;
    // The blend follows the animator's speed but not the speed of either state.
    transitionElapsed_ += seconds;
  }
  Fire(events);
  if (generation != generation_ || current_ < 0) {
    ApplyPose();  // a listener switched state; show it and leave the rest to the next frame
    return;
  }

  // The incoming state keeps its own clock, so its clip carries on without a jump and its events
  // do not repeat.
  if (next_ >= 0 && transitionElapsed_ >= transitionDuration_) {
    current_ = next_;
    time_ = nextTime_;
    next_ = -1;
    ++generation_;
  }
  // Conditions are not tested during a blend, but a blend that has just ended can lead straight
  // into the next transition.
  if (next_ < 0) TryTransitions();
  ApplyPose();
}

// Maps the running clock to a time in the clip: 0.9 in a looping clip of 0.4 becomes 0.1, while
// one that does not loop holds its end.
float Animator::SampleTime(int state, float seconds) const {
  const AnimationClip& clip = controller_.states[state].clip;
  if (clip.length <= 0.0f) return 0.0f;
  if (clip.loop) return std::fmod(std::max(seconds, 0.0f), clip.length);
  return std::clamp(seconds, 0.0f, clip.length);
}

void Animator::ApplyPose() {
  if (current_ < 0 || !awake_) return;
  // The order matters: the current clip is written in full, then the next one reads that result
  // back and moves it by the weight. If they give 0 and 10 at weight 0.25, the result is 2.5.
  ApplyClip(controller_.states[current_].clip, SampleTime(current_, time_), 1.0f);
  if (next_ >= 0) {
    const float weight = transitionDuration_ > 0.0f ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
    ApplyClip(controller_.states[next_].clip, SampleTime(next_, nextTime_), weight);
  }
}

void Animator::ApplyClip(const AnimationClip& clip, float time, float weight) {
  for (const ClipTrack& track : clip.tracks) {
    scene::Transform* target = Resolve(track.path);
    if (!target) continue;
    const glm::vec3 current = ReadTrackProperty(*target, track.property);
    const glm::vec3 value = track.Sample(time, current);
    WriteTrackProperty(*target, track.property, weight >= 1.0f ? value : current + (value - current) * weight);
  }
}

scene::Transform* Animator::Resolve(const std::string& path) {
  if (path.empty()) return &transform();
  auto it = paths_.find(path);
  if (it != paths_.end()) {
    // The cached object may be gone; then the path is searched again and the entry replaced.
    if (scene::GameObject* o = it->second.Get()) return &o->transform();
  }
  scene::Transform* found = transform().Find(path);
  if (!found) {
    // A miss is not cached, so a child added later is still found, while the warning appears once.
    if (warned_.insert("path:" + path).second) {
      core::Log::Warning("Animator: animate: no child \"" + path + "\" under " + gameObject().name());
    }
    return nullptr;
  }
  paths_[path] = scene::Ref<scene::GameObject>(&found->gameObject());
  return found;
}

void Animator::Awake() { awake_ = true; }

void Animator::OnEnable() { Registry().emplace_back(this); }

void Animator::OnDisable() {
  std::erase_if(Registry(), [this](const scene::Ref<Animator>& r) { return r.Get() == this || !r; });
}

// Returns a copy, so enabling or disabling animators while walking the list does not disturb the
// walk.
std::vector<scene::Ref<Animator>> Animator::EnabledAnimators() {
  std::erase_if(Registry(), [](const scene::Ref<Animator>& r) { return !r; });
  return Registry();
}

}  // namespace engine::anim
