/*
 * Finds states and parameters by name and checks an authored controller for broken references and
 * unusable values. Lookups return an index or -1, and the first match wins when names repeat.
 * Validate reports without repairing, so whoever plays the controller still has to handle what it
 * lists.
 */
#include "engine/anim/AnimatorController.h"

namespace engine::anim {

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Gathers every problem instead of stopping at the first, each with the path of its element, such
// as /transitions/2/conditions/0/parameter.
content::ContentErrors AnimatorController::Validate(const std::string& file) const {
  content::ContentErrors errors;
  if (!defaultState.empty() && FindState(defaultState) < 0) {
    errors.push_back({file, "/defaultState", "no state named \"" + defaultState + "\""});
  }
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].clip.length <= 0.0f) {
      errors.push_back({file, "/states/" + std::to_string(i) + "/clip/length", "must be above 0"});
    }
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    const std::string path = "/transitions/" + std::to_string(i);
    // "*" is allowed only as a source; the target must be a real state.
    if (t.from != AnimatorTransition::kAnyState && FindState(t.from) < 0) {
      errors.push_back({file, path + "/from", "no state named \"" + t.from + "\""});
    }
    if (FindState(t.to) < 0) errors.push_back({file, path + "/to", "no state named \"" + t.to + "\""});
    // An exit time alone is enough, which suits a clip that simply plays out and moves on.
    if (!t.hasExitTime && t.conditions.empty()) {
      errors.push_back({file, path, "needs a condition or an exit time, or it would fire every frame"});
    }
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      if (FindParameter(t.conditions[c].parameter) < 0) {
        errors.push_back({file, path + "/conditions/" + std::to_string(c) + "/parameter",
                          "no parameter named \"" + t.conditions[c].parameter + "\""});
      }
    }
  }
  return errors;
}

}  // namespace engine::anim
