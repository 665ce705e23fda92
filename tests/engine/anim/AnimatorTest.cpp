/*
 * Drives an animator through a small window-like state machine read from JSON and checks states,
 * parameters, poses, clip events and warnings. The fixture builds a window with a Panel child and
 * puts the animator on the window, so clip paths are resolved from there. Most tests set a
 * parameter or call Play, then advance time by hand and read the state name or the transforms.
 * Parameters take effect only at the next advance. The last tests cover the system that advances
 * many animators, and the validation of a controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine::anim {
namespace {

using scene::GameObject;

// A window-like controller: Idle rests, "IsOpen" plays Open (0.5 s, scaling the Panel child up),
// then holds Opened; clearing it plays Close back into Idle; the "shake" trigger interrupts from
// any state.
constexpr const char* kWindowController = R"({
  "parameters": [{"name": "IsOpen", "type": "Bool"}, {"name": "shake", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Panel", "property": "LocalScale", "x": {"keys": [{"time": 0, "value": 0}]}}]}},
    {"name": "Open", "clip": {"length": 0.5, "tracks": [
      {"path": "Panel", "property": "LocalScale",
       "x": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 0.5, "value": 1, "inTangent": 2}]}}],
      "events": [{"time": 0.25, "name": "half"}, {"time": 0.5, "name": "opened"}]}},
    {"name": "Opened", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Panel", "property": "LocalScale", "x": {"keys": [{"time": 0, "value": 1}]}}]}},
    {"name": "Close", "clip": {"length": 0.5, "tracks": [
      {"path": "Panel", "property": "LocalScale",
       "x": {"keys": [{"time": 0, "value": 1, "outTangent": -2}, {"time": 0.5, "value": 0, "inTangent": -2}]}}]}},
    {"name": "Shake", "clip": {"length": 0.2, "tracks": [
      {"path": "", "property": "LocalEulerAngles", "z": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 10}, {"time": 0.2, "value": 0}]}}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "IsOpen"}]},
    {"from": "Open", "to": "Opened", "hasExitTime": true, "exitTime": 1},
    {"from": "Opened", "to": "Close", "conditions": [{"parameter": "IsOpen", "mode": "IfNot"}]},
    {"from": "Close", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
    {"from": "*", "to": "Shake", "conditions": [{"parameter": "shake"}]},
    {"from": "Shake", "to": "Idle", "hasExitTime": true, "exitTime": 1}
  ]})";

// Returns the controller even when reading reported errors, so callers have to look at `errors`
// themselves. The validation test relies on this to go on with a faulty controller.
AnimatorController ReadController(const char* text, content::ContentErrors& errors) {
  AnimatorController controller;
  content::JsonReader::ReadRecord(content::Json::parse(text), "window.json", "", controller, errors);
  return controller;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = world.CreateGameObject("Window");
    panel = world.CreateGameObject("Panel", window);
    content::ContentErrors errors;
    AnimatorController controller = ReadController(kWindowController, errors);
    ASSERT_TRUE(errors.empty()) << content::JoinErrors(errors);
    animator = window->AddComponent<Animator>(std::move(controller));
  }
  // Only x is read, because the clips key only the x axis of the Panel's scale.
  float PanelScale() const { return panel->transform().localScale().x; }
  // Steps of 1/32 s add up exactly, so clip ends are reached on the expected frame.
  void Run(float seconds, float step = 0.03125f) {
    // The small margin keeps a rounding error in t from adding a step. A time that is not a
    // multiple of the step is rounded up: 0.2 s at 1/32 s takes 7 steps, or 0.21875 s.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) animator->Advance(step);
  }

  scene::World world;
  GameObject* window = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("IsOpen"));
  EXPECT_FALSE(animator->IsInTransition());
  // Advancing by zero moves no clip forward but still writes the pose. Idle keys the Panel's x
  // scale at 0, so the scale changes from its usual 1.
  animator->Advance(0.0f);
  EXPECT_FLOAT_EQ(PanelScale(), 0.0f) << "the first update poses the object";
}

TEST_F(AnimatorTest, BoolDrivesOpenAndCloseThroughExitTimes) {
  struct Step {
    float seconds;
    const char* state;
    bool transition;
  };
  animator->SetBool("IsOpen", true);
  // The step that enters Open adds no time to it. The next 15 steps bring it to 0.46875 s of its
  // 0.5 s, so it is still Open, and one more reaches the exit time. That transition has no
  // duration, so no blend is seen.
  const Step open[] = {{0.03125f, "Open", false}, {0.46875f, "Open", false}, {0.03125f, "Opened", false}};
  for (const Step& s : open) {
    Run(s.seconds);
    EXPECT_EQ(animator->currentStateName(), s.state);
    EXPECT_EQ(animator->IsInTransition(), s.transition);
  }
  EXPECT_FLOAT_EQ(PanelScale(), 1.0f);

  animator->SetBool("IsOpen", false);
  Run(0.03125f);
  EXPECT_EQ(animator->currentStateName(), "Close");
  // Close was entered at time 0 by the step before, so these 16 steps bring it exactly to its end,
  // where the blend begins.
  Run(0.5f);
  EXPECT_TRUE(animator->IsInTransition()) << "Close blends into Idle over 0.1 s";
  EXPECT_EQ(animator->nextStateName(), "Idle");
  // Four steps make 0.125 s, just enough to cover the blend of 0.1 s.
  Run(0.125f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_NEAR(PanelScale(), 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, NormalisedTimeTracksTheClip) {
  animator->Play("Open");
  // Each pair is a step and the normalised time after it. Open lasts 0.5 s, so 0.125 s is a
  // quarter, and the steps add up: 0.25, 0.5, then 1.
  const std::pair<float, float> points[] = {{0.125f, 0.25f}, {0.125f, 0.5f}, {0.25f, 1.0f}};
  for (auto [step, expected] : points) {
    // Plain Advance, no transition out yet: Play jumps, and Open only leaves at its end.
    animator->Advance(step);
    // The last step reaches the exit time and leaves Open within the same advance, so the
    // normalised time then belongs to another state and is not compared.
    if (animator->IsInState("Open")) {
      EXPECT_NEAR(animator->normalizedTime(), expected, 1e-4f);
    }
  }
  EXPECT_EQ(animator->currentStateName(), "Opened") << "at its end Open moves on";

  animator->SetBool("IsOpen", true);  // so Opened stays put
  // The second argument is a normalised start time. Opened lasts 1 s, so starting at 0.5 and
  // advancing 1 s gives 1.5, with the whole part counting finished loops.
  animator->Play("Opened", 0.5f);
  animator->Advance(1.0f);
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f) << "looping states keep counting";
}

TEST_F(AnimatorTest, ClipCurvesPoseNamedChildren) {
  animator->Play("Open");
  animator->Advance(0.25f);
  // Slope 2 at both ends of 0 -> 1 over 0.5 s: the Hermite middle is exactly 0.5.
  EXPECT_NEAR(PanelScale(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.0f) << "axes without keys are left alone";
}

TEST_F(AnimatorTest, TriggersFireOnceFromAnyState) {
  animator->SetTrigger("shake");
  EXPECT_TRUE(animator->IsTriggerSet("shake"));
  // The transition from any state has no exit time, so it is taken at once, even though Idle's
  // clip has barely begun.
  animator->Advance(0.01f);
  EXPECT_EQ(animator->currentStateName(), "Shake");
  EXPECT_FALSE(animator->IsTriggerSet("shake")) << "the transition used it up";
  animator->Advance(0.09f);
  // The peak of 10 is at 0.1 s. The tolerance allows for the entering step adding no time to
  // Shake: at 0.09 s the curve gives about 9.72.
  EXPECT_NEAR(window->transform().localEulerAngles().z, 10.0f, 0.5f);
  Run(0.2f);
  EXPECT_EQ(animator->currentStateName(), "Idle");

  animator->SetTrigger("shake");
  // Withdrawn before any advance has seen it, so the trigger must leave no trace.
  animator->ResetTrigger("shake");
  animator->Advance(0.05f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventsReachListenersInOrder) {
  std::vector<std::string> heard;
  animator->AddEventListener([&](const std::string& name) { heard.push_back(name); });
  animator->Play("Open");
  // With steps of 0.125 s the events at 0.25 s and 0.5 s fall on the second and fourth steps. The
  // one at the very end must still fire, although the same step leaves Open.
  Run(0.5f, 0.125f);
  EXPECT_EQ(heard, (std::vector<std::string>{"half", "opened"}));

  // A listener may switch state; the animator follows without firing the rest of the old clip.
  heard.clear();
  // The recording listener was added first and is still there, so "half" is noted as well as acted
  // on. The steps left over are then spent in Idle, and "opened" is never reached.
  const int id = animator->AddEventListener([&](const std::string& name) {
    if (name == "half") animator->Play("Idle");
  });
  animator->Play("Open");
  Run(0.5f, 0.125f);
  EXPECT_EQ(heard, (std::vector<std::string>{"half"}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->RemoveEventListener(id);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
  // Has to exist before the calls below, as it collects what is logged during its lifetime.
  core::LogCapture capture;
  animator->SetBool("nope", true);
  animator->SetBool("nope", true);
  animator->Play("Missing");
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "Animator: SetBool"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "Animator: Play"));
  // Three calls make two warnings: one for the parameter used twice and one for the missing state.
  EXPECT_EQ(capture.Count(core::LogLevel::Warning), 2) << "a repeated unknown parameter warns once";
}

TEST_F(AnimatorTest, SystemUpdatesEnabledAnimatorsByTheirTimeMode) {
  GameObject* other = world.CreateGameObject("Other");
  content::ContentErrors errors;
  // Gets a controller of its own from the same text, so the two animators differ only in their
  // time mode.
  auto* unscaled = other->AddComponent<Animator>(ReadController(kWindowController, errors));
  unscaled->SetUpdateUnscaled(true);
  AnimatorSystem system;
  animator->Play("Open");
  unscaled->Play("Open");
  // The first argument is game time and the second unscaled time. Only the unscaled animator
  // moves, by 0.25 s of a 0.5 s clip, which is 0.5 normalised.
  system.Update(0.0f, 0.25f);  // game time stands still
  EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-5f);
  EXPECT_NEAR(unscaled->normalizedTime(), 0.5f, 1e-5f);

  animator->SetEnabled(false);
  system.Update(0.25f, 0.0f);
  EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-5f) << "disabled animators hold";
  world.Destroy(other);
  // Destroy only marks the object; the flush really removes it, so the next update runs with the
  // animator gone.
  world.FlushDestroyed();
  system.Update(0.25f, 0.25f);  // a destroyed animator is skipped
}

TEST(AnimatorController, ValidationNamesTheBrokenParts) {
  content::ContentErrors errors;
  // Holds one mistake that reading finds, the unknown type "Switch", and several that need the
  // whole controller: a clip of zero length, a target state that does not exist, a transition with
  // neither condition nor exit time, and a condition on an undeclared parameter.
  AnimatorController c = ReadController(R"({
      "parameters": [{"name": "go", "type": "Switch"}],
      "states": [{"name": "A", "clip": {"length": 0}}],
      "transitions": [{"from": "A", "to": "B"}, {"from": "A", "to": "A", "conditions": [{"parameter": "run"}]}]})",
                                        errors);
  std::string text = content::JoinErrors(errors);
  EXPECT_NE(text.find("window.json: /parameters/0/type"), std::string::npos) << text;
  // Replaces the reading errors, so the paths checked below can only come from Validate.
  errors = c.Validate("window.json");
  text = content::JoinErrors(errors);
  EXPECT_NE(text.find("/states/0/clip/length"), std::string::npos) << text;
  EXPECT_NE(text.find("/transitions/0/to"), std::string::npos) << text;
  EXPECT_NE(text.find("/transitions/0: needs a condition"), std::string::npos) << text;
  EXPECT_NE(text.find("/transitions/1/conditions/0/parameter"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine::anim
