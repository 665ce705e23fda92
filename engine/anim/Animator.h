#pragma once
// Plays an AnimatorController on its object: bool and trigger parameters pick the state through
// the controller's transitions, the state's clip poses the object and its children, and clip events
// reach listeners. The AnimatorSystem advances every enabled animator after LateUpdate, by scaled
// time unless SetUpdateUnscaled(true) (UI windows that must animate while the game is paused).
//
// Queries mirror what windows and enemies ask: currentStateName() ("is it resting in Idle?"),
// normalizedTime() (0 at the clip's start, 1 at its end, growing past 1 as a looping clip repeats),
// IsInTransition().
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::anim {

class Animator final : public scene::Component {
 public:
  using EventCallback = std::function<void(const std::string& eventName)>;

  Animator() = default;
  explicit Animator(AnimatorController controller);

  // Replaces the controller: parameters take their defaults and the default state starts from its
  // beginning. Authoring mistakes are logged; the usable parts still play.
  void SetController(AnimatorController controller);
  const AnimatorController& controller() const { return controller_; }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return controller_.FindParameter(name) >= 0; }

  // Jumps to `stateName` at `normalizedTime` (0 = its start), cancelling any transition.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);
  // Blends from the current state into `stateName` over `seconds`.
  void CrossFade(const std::string& stateName, float seconds);

  bool hasState() const { return current_ >= 0; }
  // "" when there is no state (no controller, or one without states).
  const std::string& currentStateName() const;
  bool IsInState(const std::string& name) const { return hasState() && currentStateName() == name; }
  float normalizedTime() const;
  bool IsInTransition() const { return next_ >= 0; }
  // The state being blended in; "" when not in a transition.
  const std::string& nextStateName() const;

  void SetUpdateUnscaled(bool unscaled) { unscaled_ = unscaled; }
  bool updateUnscaled() const { return unscaled_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  // Listeners hear every clip event by name; returns an id for RemoveEventListener.
  int AddEventListener(EventCallback callback);
  void RemoveEventListener(int id);

  // Moves the animation on by `seconds` (the AnimatorSystem calls this each frame).
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The animators the AnimatorSystem updates, in the order they were enabled.
  static std::vector<scene::Ref<Animator>> EnabledAnimators();

 private:
  struct Listener {
    int id;
    EventCallback callback;
  };

  void Enter(int state, float seconds);
  void StartTransition(int to, float duration);
  bool TryTransitions();
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void ConsumeTriggers(const AnimatorTransition& transition);
  void CollectEvents(int state, float from, float to, bool fresh, std::vector<std::string>& out) const;
  void Fire(const std::vector<std::string>& events);
  float SampleTime(int state, float seconds) const;
  void ApplyPose();
  void ApplyClip(const AnimationClip& clip, float time, float weight);
  scene::Transform* Resolve(const std::string& path);
  int ParameterIndex(const std::string& name, const char* operation) const;

  AnimatorController controller_;
  std::vector<bool> values_;  // per parameter: the bool, or whether the trigger is set
  int current_ = -1;
  float time_ = 0.0f;  // seconds into the current state
  bool fresh_ = false;  // events at time 0 are still due
  int next_ = -1;
  float nextTime_ = 0.0f;
  bool nextFresh_ = false;
  float transitionElapsed_ = 0.0f;
  float transitionDuration_ = 0.0f;
  int generation_ = 0;  // changes whenever the state does, so callbacks that switch state are noticed
  bool unscaled_ = false;
  bool awake_ = false;  // attached to an object; poses need one
  float speed_ = 1.0f;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  std::map<std::string, scene::Ref<scene::GameObject>> paths_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine::anim
