/*
 * Builds the state machine for windows with a state animator: the bool IsOpen starts the Open and
 * Close clips, and each leads on to a resting state by itself.
 */
#include "tests/game/ui/UiTestSupport.h"

namespace ui_test {

engine::anim::AnimatorController OpenCloseController(float openSeconds, float closeSeconds) {
  using namespace engine::anim;
  AnimatorController c;
  c.parameters = {AnimatorParameter{"IsOpen", ParameterType::Bool, false}};
  c.defaultState = "Idle";
  auto state = [](const char* name, float length, bool loop) {
    AnimatorState s;
    s.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    return s;
  };
  c.states = {state("Idle", 0.1f, true), state("Open", openSeconds, false), state("Shown", 0.1f, true),
              state("Close", closeSeconds, false)};
  auto is = [](bool open) { return AnimatorCondition{"IsOpen", open ? ConditionMode::If : ConditionMode::IfNot}; };
  AnimatorTransition toOpen{"Idle", "Open", {is(true)}};
  // No condition here: the state is left when its clip has played to the end.
  AnimatorTransition toShown{"Open", "Shown", {}, true, 1.0f};
  // Lets a close begin while the window is still opening, without passing through Shown.
  AnimatorTransition openToClose{"Open", "Close", {is(false)}};
  AnimatorTransition shownToClose{"Shown", "Close", {is(false)}};
  AnimatorTransition toIdle{"Close", "Idle", {}, true, 1.0f};
  c.transitions = {toOpen, toShown, openToClose, shownToClose, toIdle};
  return c;
}

}  // namespace ui_test
