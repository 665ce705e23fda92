#pragma once
// The authored description an Animator plays: parameters, states with their clips, and the
// transitions between states. Read from JSON with the usual record rules.
//
// JSON: {"parameters": [{"name": "IsOpen", "type": "Bool"}, {"name": "shoot", "type": "Trigger"}],
//        "defaultState": "Idle",
//        "states": [{"name": "Idle", "clip": {...}}, {"name": "Open", "clip": {...}}],
//        "transitions": [{"from": "Idle", "to": "Open", "duration": 0.1,
//                         "conditions": [{"parameter": "IsOpen", "mode": "If"}]},
//                        {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace engine::anim {

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  bool defaultValue = false;  // bools only

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
  }
};

enum class ConditionMode {
  If,     // the bool is true, or the trigger is set (and is then used up)
  IfNot,  // the bool is false
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;

  template <class V>
  void Reflect(V& v) {
    v("parameter", parameter);
    v("mode", mode);
  }
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;  // multiplies the clip's playback

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
  }
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";

  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalised time of `from` at which the transition may start
  float duration = 0.0f;   // seconds of cross-fade
  bool canTransitionToSelf = false;  // for "*" transitions

  template <class V>
  void Reflect(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
  }
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" for the first state

  template <class V>
  void Reflect(V& v) {
    v("parameters", parameters);
    v("states", states);
    v("transitions", transitions);
    v("defaultState", defaultState);
  }

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  // Authoring mistakes an Animator would trip over: unknown states and parameters, transitions that
  // could never end, non-positive clip lengths. `file` names the source in the messages.
  content::ContentErrors Validate(const std::string& file) const;
};

}  // namespace engine::anim

template <>
struct engine::content::EnumNames<engine::anim::ParameterType> {
  static constexpr std::array names{
      std::pair{"Bool", engine::anim::ParameterType::Bool},
      std::pair{"Trigger", engine::anim::ParameterType::Trigger},
  };
};

template <>
struct engine::content::EnumNames<engine::anim::ConditionMode> {
  static constexpr std::array names{
      std::pair{"If", engine::anim::ConditionMode::If},
      std::pair{"IfNot", engine::anim::ConditionMode::IfNot},
  };
};
