// The slice tutorial's reloaders and the trigger's authored fields, from level templates: what the
// cut-object reloader finds, its outlines shown once, its reset, and the trigger's field checks.
#include <gtest/gtest.h>

#include <string>

#include "app/ComponentTypes.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/anim/Animator.h"
#include "game/combat/HealthComponent.h"
#include "game/enemies/Enemy.h"
#include "game/tutorial/SliceTutorialSliceObjectReloader.h"
#include "game/tutorial/SliceTutorialTrigger.h"
#include "support/FrameDriver.h"

namespace {

using engine::scene::GameObject;
using game::tutorial::SliceTutorialSliceObjectReloader;
using game::tutorial::SliceTutorialTrigger;

// A crate: a collider on the root and its look drawn by two parts.
const char* const kCrate = R"({"name": "%s", "components": [{"type": "BoxCollider"}, {"type": "Slicable"},
  {"type": "HealthComponent", "m_maxHealth": 3}],
  "children": [
    {"name": "Body", "components": [{"type": "MeshFilter", "primitive": "Box"}, {"type": "MeshRenderer"}]},
    {"name": "Band", "components": [{"type": "MeshFilter", "primitive": "Box"}, {"type": "MeshRenderer"}]}]})";

// The tests write small levels as JSON text, instantiate them in a fresh world and look at the
// reloader and trigger inside. Crate fills its name into a shared snippet, giving an object with 3
// health on its root and two drawn parts below. BuildLevel places one crate under the trigger and
// one beside it, pastes in the fields under test and runs a frame, so start-up work such as the
// first outlining is done when it returns. Tests then destroy, damage or alter objects and call
// the reloader directly.
std::string Crate(const std::string& name) {
  std::string text = kCrate;
  text.replace(text.find("%s"), 2, name);
  return text;
}

class SliceTutorialReloaderTest : public ::testing::Test {
 protected:
  // Types are registered before any level is built, since the templates name their components by
  // type.
  SliceTutorialReloaderTest() { app::RegisterComponentTypes(); }

  // A level whose trigger carries a reloader with `reloaderFields`, one crate below the trigger and
  // one beside it.
  GameObject* BuildLevel(const std::string& reloaderFields, const std::string& triggerFields = "",
                         engine::content::ContentErrors* errors = nullptr) {
    // Both field strings are pasted straight after a component's type, so each must be empty or
    // begin with a comma. The root is the level, which lets Beside be reached only from there and
    // Near from the trigger as Props/Near.
    const std::string text = R"({"name": "Level_1_T_", "children": [
      {"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "SliceTutorialSliceObjectReloader")" +
                             reloaderFields + R"(}, {"type": "SliceTutorialTrigger")" + triggerFields + R"(}],
       "children": [{"name": "Props", "children": [)" +
                             Crate("Near") + R"(]}]},
      )" + Crate("Beside") + "]}";
    engine::content::Template source{"Level_1_T_", "levels/Level_1_T_.json", nlohmann::json::parse(text)};
    engine::content::ContentErrors collected;
    GameObject* level =
        engine::content::TemplateInstantiator::Instantiate(source, driver.world(), nullptr, collected, nullptr);
    // Problems are gathered in a local list first, so callers that do not care can leave errors
    // null. The copy is made before the frame and holds only what instantiation reported.
    if (errors) *errors = collected;
    driver.Frame();
    return level;
  }
  // The path is taken from the level's root and must exist, because the result of Find is used at
  // once.
  static GameObject* Child(GameObject& level, const char* path) { return &level.transform().Find(path)->gameObject(); }
  // Inactive parts are searched too. An object without renderers would count as matching for
  // either value, so this only says something about objects with drawn parts, such as the crates.
  static bool AllOutlined(GameObject& object, bool on) {
    for (auto* renderer : object.GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
      if (renderer->outlineEnabled != on) return false;
    }
    return true;
  }

  testing_support::FrameDriver driver;
};

TEST_F(SliceTutorialReloaderTest, FindsItsObjectsBelowItselfThenFromTheLevelAndReportsTheMissing) {
  // Capturing starts before the level is built, because the unresolved paths are reported while it
  // is built or during its first frame.
  engine::core::LogCapture log;
  GameObject* level = BuildLevel(R"(, "outlines": ["Props/Near", "Beside", "Nowhere"],
                                     "healthComponents": ["Beside", "Props/Near/Body"])");
  auto* reloader = Child(*level, "Trigger")->GetComponent<SliceTutorialSliceObjectReloader>();
  // Props/Near is found below the trigger and Beside from the level. Each crate adds its Body and
  // Band renderers, and Nowhere adds nothing: 2 + 2 = 4.
  EXPECT_EQ(reloader->outlines.size(), 4u) << "two parts of each crate";
  // Health sits on a crate's root, so Beside counts, while the path to Near's Body resolves to an
  // object without it and is left out.
  EXPECT_EQ(reloader->healthComponents.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "\"Nowhere\""));
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "Body carries no HealthComponent"));
  auto* trigger = Child(*level, "Trigger")->GetComponent<SliceTutorialTrigger>();
  EXPECT_EQ(trigger->Reloader(), reloader) << "an empty reloader path is the trigger's own object";
}

TEST_F(SliceTutorialReloaderTest, OutlinesGoOnOnceAndStayWhileObjectsCutMeanwhileAreSkipped) {
  GameObject* level = BuildLevel(R"(, "outlines": ["Props/Near", "Beside"])");
  auto* reloader = Child(*level, "Trigger")->GetComponent<SliceTutorialSliceObjectReloader>();
  GameObject* near = Child(*level, "Trigger/Props/Near");
  GameObject* beside = Child(*level, "Beside");
  EXPECT_TRUE(AllOutlined(*near, true)) << "the trigger outlines on the first pass as the level starts";

  // Near was resolved into the outline list at the start, so the calls below also check that
  // entries destroyed since then are skipped.
  driver.world().Destroy(near);  // cut by the player
  driver.Frame();
  // Switching the outlines off by hand makes a repeated call visible: if ShowTutorialView did its
  // work again, they would come back on.
  for (auto* renderer : beside->GetComponentsInChildren<engine::render::MeshRenderer>(true)) renderer->outlineEnabled = false;
  reloader->ShowTutorialView();
  EXPECT_TRUE(AllOutlined(*beside, false)) << "a second call does nothing";
  reloader->HideTutorialView();
  EXPECT_TRUE(AllOutlined(*beside, false)) << "hiding only clears the mark";
  reloader->ShowTutorialView();
  // HideTutorialView left the outlines alone but cleared the shown mark, so this call sets them
  // again.
  EXPECT_TRUE(AllOutlined(*beside, true));
}

TEST_F(SliceTutorialReloaderTest, ReloadingPutsEveryHealthBackToItsMaximum) {
  GameObject* level = BuildLevel(R"(, "healthComponents": ["Props/Near", "Beside"])");
  auto* reloader = Child(*level, "Trigger")->GetComponent<SliceTutorialSliceObjectReloader>();
  auto* near = Child(*level, "Trigger/Props/Near")->GetComponent<game::combat::HealthComponent>();
  auto* beside = Child(*level, "Beside")->GetComponent<game::combat::HealthComponent>();
  near->TakeDamage(1);
  // Two hits of 1 stay below the crate's maximum of 3, so it is damaged but not used up when the
  // reload comes.
  beside->TakeDamage(1);
  beside->TakeDamage(1);
  // A listed object that is gone must not stop ReloadObject from restoring the rest; Beside comes
  // after it in the list.
  driver.world().Destroy(&near->gameObject());
  driver.Frame();
  reloader->ReloadObject();
  EXPECT_EQ(beside->Health, 3);
}

TEST_F(SliceTutorialReloaderTest, ReloadingReturnsTheEnemyToIdle) {
  GameObject* grunt = driver.world().CreateGameObject("Grunt");
  // Kept inactive until both the animator and the enemy are added, so neither goes live without
  // the other.
  grunt->SetActive(false);
  engine::anim::AnimatorController controller;
  // Idle is the state the reload must return to; moving gives the animator somewhere else to be
  // first.
  for (const char* name : {"idle", "moving"}) {
    engine::anim::AnimatorState state;
    state.name = name;
    state.clip.length = 1.0f;
    controller.states.push_back(state);
  }
  auto* animator = grunt->AddComponent<engine::anim::Animator>(controller);
  auto* enemy = grunt->AddComponent<game::enemies::Enemy>();
  grunt->SetActive(true);
  auto* reloader = driver.world().CreateGameObject("Reloader")->AddComponent<SliceTutorialSliceObjectReloader>();
  // Set directly, as this reloader is made in code and has no template path to resolve.
  reloader->enemy = enemy;
  // Starts halfway through another state, so both the state name and the time have to change for
  // the checks to pass.
  animator->Play("moving", 0.5f);
  reloader->ReloadObject();
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

// Here errorAt is the tail of the error's path, naming the field to blame, and is matched as a
// part of the full path.
struct FieldCase {
  const char* name;
  const char* fields;
  const char* errorAt;  // "" for none
};

class SliceTutorialFieldTest : public SliceTutorialReloaderTest, public ::testing::WithParamInterface<FieldCase> {};

// A bad case must give exactly one error, so a field that also set off a second complaint would
// fail. The reloader gets no extra fields, which leaves the trigger's fields as the only thing
// that varies.
TEST_P(SliceTutorialFieldTest, TheTriggerReportsFieldsThatCannotWork) {
  engine::content::ContentErrors errors;
  BuildLevel("", GetParam().fields, &errors);
  const std::string expected = GetParam().errorAt;
  // Searching for an empty string succeeds in any path, so the cases without an error are settled
  // here and return early.
  if (expected.empty()) {
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    return;
  }
  ASSERT_EQ(errors.size(), 1u) << engine::content::JoinErrors(errors);
  EXPECT_NE(errors[0].path.find(expected), std::string::npos) << errors[0].path;
}

// Slow motion has to stop no later than the tutorial ends: stopping at 2 and ending at 3 passes,
// while stopping at 3 and ending at 2 is reported on the stop count. The same 3 and 2 are accepted
// when slow motion is switched off, since the stop count then has no effect. Cases that set a
// single field also rely on the other fields' defaults being valid.
INSTANTIATE_TEST_SUITE_P(
    Fields, SliceTutorialFieldTest,
    ::testing::Values(
        FieldCase{"InOrder",
                  R"(, "countOfCollisionsToHideTutorialView": 1, "countOfCollisionsToStopSlowMotion": 2,
                     "countOfCollisionsToEndTutorial": 3)",
                  ""},
        FieldCase{"NegativeCount", R"(, "countOfCollisionsToHideTutorialView": -1)", "/countOfCollisionsToHideTutorialView"},
        FieldCase{"StepAhead", R"(, "positionMultiplierToRevivePlayer": -2)", "/positionMultiplierToRevivePlayer"},
        FieldCase{"SlowMotionOutlastsTheTutorial",
                  R"(, "countOfCollisionsToStopSlowMotion": 3, "countOfCollisionsToEndTutorial": 2)",
                  "/countOfCollisionsToStopSlowMotion"},
        FieldCase{"NoSlowMotionNoMatter",
                  R"(, "shouldStartSlowMotion": false, "countOfCollisionsToStopSlowMotion": 3,
                     "countOfCollisionsToEndTutorial": 2)",
                  ""}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

}  // namespace
