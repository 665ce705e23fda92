// What levels place, read from templates: enemies, pick-ups, the slice tutorial trigger, the bonus
// marker and the weapons a level offers. Good fields arrive as written (enumerations by name or by
// number); wrong ones are named with their JSON path and read as a sound value.
#include <gtest/gtest.h>

#include <functional>

#include "app/ComponentTypes.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/scene/Layers.h"
#include "game/enemies/Enemy.h"
#include "game/flow/BonusLevel.h"
#include "game/flow/LevelManager.h"
#include "game/pickups/Collectable.h"
#include "game/tutorial/SliceTutorialTrigger.h"
#include "support/FrameDriver.h"

namespace {

using engine::content::ContentErrors;
using engine::content::Json;
using engine::scene::GameObject;
using game::enemies::Enemy;
using game::enemies::EnemyType;
using game::pickups::Collectable;
using game::tutorial::SliceTutorialTrigger;

// One component entry and what reading it must give. An empty errorPath means that no error may be
// reported; otherwise exactly one is expected. The check runs in both cases.
struct FieldCase {
  const char* name;
  // Raw JSON pasted in as the only element of the components array, which is why the expected
  // error paths begin with /components/0.
  const char* component;                   // one component entry of the object
  const char* errorPath;                   // "" when the entry is sound
  // Only a fragment is matched, so the rest of the wording may change. It is not looked at when
  // errorPath is empty.
  const char* errorMessage;                // part of the message
  // For a wrong field this checks the value used in its place, not just that an error was raised.
  std::function<void(GameObject&)> check;  // what was read
};

class LevelComponentFields : public ::testing::TestWithParam<FieldCase> {
 protected:
  // The instantiator finds components by their type name, so the types must be registered first.
  // Some cases make a LevelManager, whose static state is reset before and after each case.
  void SetUp() override {
    app::RegisterComponentTypes();
    game::flow::LevelManager::ResetForTests();
  }
  void TearDown() override { game::flow::LevelManager::ResetForTests(); }
  testing_support::FrameDriver driver;
};

TEST_P(LevelComponentFields, AreReadAndChecked) {
  // Built under an inactive holder, so nothing wakes: only reading is under test.
  GameObject* holder = driver.world().CreateGameObject("Holder");
  // Must come before the instantiation; under an active parent the new components could wake and
  // change the fields being checked.
  holder->SetActive(false);
  // The template is parsed from the string here and no file is read. The path is a label that
  // errors must carry, as checked below.
  engine::content::Template source{
      "Thing", "templates/Thing.json",
      Json::parse(std::string(R"({"name": "Thing", "components": [)") + GetParam().component + "]}")};
  ContentErrors errors;
  GameObject* made =
      engine::content::TemplateInstantiator::Instantiate(source, driver.world(), holder, errors, nullptr);
  // Holds for wrong fields too: a bad value is reported in the error list, but the object is still
  // made.
  ASSERT_NE(made, nullptr);
  if (std::string(GetParam().errorPath).empty()) {
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  } else {
    // Exactly one error, so a single bad field may not set off further ones. The assertion is
    // fatal because the lines after it read errors[0].
    ASSERT_EQ(errors.size(), 1u) << engine::content::JoinErrors(errors);
    EXPECT_EQ(errors[0].file, "templates/Thing.json");
    EXPECT_EQ(errors[0].path, GetParam().errorPath);
    EXPECT_NE(errors[0].message.find(GetParam().errorMessage), std::string::npos) << errors[0].message;
  }
  GetParam().check(*made);
}

// The object's component, or a failure when it was not made.
template <class T>
T* Need(GameObject& object) {
  // ADD_FAILURE records the failure but doesn't stop the test, and null is still returned. That is
  // why callers test the pointer before using it.
  T* component = object.GetComponent<T>();
  if (!component) ADD_FAILURE() << "no component made on " << object.name();
  return component;
}

// Sound entries cover names, numbers and defaults; wrong ones cover unknown names, values out of
// range and unknown fields. The last argument uses each case's name as the test name, so names
// must be unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelComponentFields,
    ::testing::Values(
        FieldCase{"BossByName", R"({"type": "Enemy", "m_type": "Boss", "m_slowMotionDurationAfterDeath": 0.5})", "", "",
                  [](GameObject& o) {
                    if (auto* c = Need<Enemy>(o)) {
                      EXPECT_TRUE(c->IsBoss());
                      EXPECT_FLOAT_EQ(c->m_slowMotionDurationAfterDeath, 0.5f);
                      // Not set in the JSON: an enemy that has only been read and never woken is
                      // Idle.
                      EXPECT_EQ(c->State, game::enemies::EnemyState::Idle);
                    }
                  }},
        FieldCase{"BossByNumber", R"({"type": "Enemy", "m_type": 1})", "", "",
                  [](GameObject& o) {
                    // The number 1 stands for the same value as the name Boss in the case before.
                    if (auto* c = Need<Enemy>(o)) {
                      EXPECT_TRUE(c->IsBoss());
                    }
                  }},
        FieldCase{"EnemyDefaults", R"({"type": "Enemy"})", "", "",
                  [](GameObject& o) {
                    if (auto* c = Need<Enemy>(o)) {
                      EXPECT_EQ(c->m_type, EnemyType::Normal);
                      EXPECT_FLOAT_EQ(c->m_cameraTargetDurationAfterDeath, 1.0f);
                    }
                  }},
        FieldCase{"UnknownEnemyType", R"({"type": "Enemy", "m_type": "Dragon"})", "/components/0/m_type",
                  "expected one of Normal, Boss",
                  [](GameObject& o) {
                    // An unknown name doesn't make a boss by accident, and the component is still
                    // there.
                    if (auto* c = Need<Enemy>(o)) {
                      EXPECT_FALSE(c->IsBoss());
                    }
                  }},
        FieldCase{"EnemyTypeOutOfRange", R"({"type": "Enemy", "m_type": 2})", "/components/0/m_type", "out of range",
                  [](GameObject& o) {
                    // The type has two names, numbered 0 and 1, so 2 is the first number out of
                    // range.
                    if (auto* c = Need<Enemy>(o)) {
                      EXPECT_FALSE(c->IsBoss());
                    }
                  }},
        FieldCase{"Key", R"({"type": "Collectable", "m_currencyType": "Key", "m_amount": 2, "m_soundID": "key"})", "",
                  "",
                  [](GameObject& o) {
                    if (auto* c = Need<Collectable>(o)) {
                      EXPECT_TRUE(c->IsKey());
                      EXPECT_EQ(c->m_amount, 2);
                      // This is run-time state and not a field of the entry, so a pick-up that was
                      // just read starts as not destroyed.
                      EXPECT_FALSE(c->m_destroyed);
                    }
                  }},
        FieldCase{"CoinByDefault", R"({"type": "Collectable"})", "", "",
                  [](GameObject& o) {
                    // With no fields given, a pick-up is not a key and gives 1.
                    if (auto* c = Need<Collectable>(o)) {
                      EXPECT_FALSE(c->IsKey());
                      EXPECT_EQ(c->m_amount, 1);
                    }
                  }},
        FieldCase{"NothingToGive", R"({"type": "Collectable", "m_amount": 0})", "/components/0/m_amount",
                  "must be at least 1",
                  [](GameObject& o) {
                    // An amount of 0 is replaced by 1, the smallest amount allowed.
                    if (auto* c = Need<Collectable>(o)) {
                      EXPECT_EQ(c->m_amount, 1);
                    }
                  }},
        FieldCase{"TakesAway", R"({"type": "Collectable", "m_currencyType": 1, "m_amount": -3})",
                  "/components/0/m_amount", "must be at least 1",
                  [](GameObject& o) {
                    // The bad amount doesn't spoil its neighbour: currency 1 is still read as a
                    // key, while -3 becomes 1.
                    if (auto* c = Need<Collectable>(o)) {
                      EXPECT_TRUE(c->IsKey());
                      EXPECT_EQ(c->m_amount, 1);
                    }
                  }},
        FieldCase{"Tutorial",
                  R"({"type": "SliceTutorialTrigger", "tutorialName": "tutorial_slice",
                      "countOfCollisionsToHideTutorialView": 1, "countOfCollisionsToStopSlowMotion": 2,
                      "countOfCollisionsToEndTutorial": 3, "positionMultiplierToRevivePlayer": 2.5,
                      "slowMotionCurveIndex": -1,
                      "sliceTutorialViewData": {"ShouldUseSliceView": false, "SliceDirection": [0, 1, 0],
                                                "AnimationLoopDuration": 0.8}})",
                  "", "",
                  [](GameObject& o) {
                    // Covers the nested view data as well: its fields are read through the inner
                    // object, and the direction arrives as a three-number array.
                    if (auto* c = Need<SliceTutorialTrigger>(o)) {
                      SliceTutorialTrigger& t = *c;
                      EXPECT_EQ(t.tutorialName, "tutorial_slice");
                      EXPECT_EQ(t.countOfCollisionsToStopSlowMotion, 2);
                      EXPECT_EQ(t.countOfCollisionsToEndTutorial, 3);
                      EXPECT_FLOAT_EQ(t.positionMultiplierToRevivePlayer, 2.5f);
                      EXPECT_EQ(t.slowMotionCurveIndex, -1);  // allowed: the first curve is used
                      EXPECT_FALSE(t.sliceTutorialViewData.ShouldUseSliceView);
                      EXPECT_EQ(t.sliceTutorialViewData.SliceDirection, glm::vec3(0, 1, 0));
                      EXPECT_FLOAT_EQ(t.sliceTutorialViewData.AnimationLoopDuration, 0.8f);
                    }
                  }},
        FieldCase{"NegativeThreshold", R"({"type": "SliceTutorialTrigger", "countOfCollisionsToEndTutorial": -2})",
                  "/components/0/countOfCollisionsToEndTutorial", "must be 0 or more",
                  [](GameObject& o) {
                    // The value falls back to 1 and is not clamped to 0, the nearest allowed
                    // number.
                    if (auto* c = Need<SliceTutorialTrigger>(o)) {
                      EXPECT_EQ(c->countOfCollisionsToEndTutorial, 1);
                    }
                  }},
        FieldCase{"RevivedAhead", R"({"type": "SliceTutorialTrigger", "positionMultiplierToRevivePlayer": -1})",
                  "/components/0/positionMultiplierToRevivePlayer", "must be 0 or more",
                  [](GameObject& o) {
                    // Here too the fallback is 1 and not the limit 0, although 0 itself would be
                    // accepted.
                    if (auto* c = Need<SliceTutorialTrigger>(o)) {
                      EXPECT_FLOAT_EQ(c->positionMultiplierToRevivePlayer, 1.0f);
                    }
                  }},
        FieldCase{"HintThatNeverMoves",
                  R"({"type": "SliceTutorialTrigger", "sliceTutorialViewData": {"AnimationLoopDuration": 0}})",
                  "/components/0/sliceTutorialViewData/AnimationLoopDuration", "must be more than 0",
                  [](GameObject& o) {
                    // Zero is itself rejected for this field. The test asks only for a positive
                    // replacement and leaves the exact number open.
                    if (auto* c = Need<SliceTutorialTrigger>(o)) {
                      EXPECT_GT(c->sliceTutorialViewData.AnimationLoopDuration, 0.0f);
                    }
                  }},
        FieldCase{"HintDelayBackwards",
                  R"({"type": "SliceTutorialTrigger", "sliceTutorialViewData": {"EndDelayDuration": -0.5}})",
                  "/components/0/sliceTutorialViewData/EndDelayDuration", "must be 0 seconds or more",
                  [](GameObject& o) {
                    // Unlike the loop duration, a delay of exactly 0 is allowed, so the comparison
                    // includes it.
                    if (auto* c = Need<SliceTutorialTrigger>(o)) {
                      EXPECT_GE(c->sliceTutorialViewData.EndDelayDuration, 0.0f);
                    }
                  }},
        FieldCase{"BonusMarker", R"({"type": "BonusLevel"})", "", "",
                  [](GameObject& o) { EXPECT_NE(o.GetComponent<game::flow::BonusLevel>(), nullptr); }},
        FieldCase{"BonusMarkerHasNoFields", R"({"type": "BonusLevel", "coins": 5})", "/components/0/coins",
                  "unknown field", [](GameObject& o) { EXPECT_NE(o.GetComponent<game::flow::BonusLevel>(), nullptr); }},
        FieldCase{"WeaponOptions",
                  R"({"type": "LevelManager", "m_weaponOptions": [{"type": "ThrowingKnife"}, {"type": 2}]})", "", "",
                  [](GameObject& o) {
                    if (auto* c = Need<game::flow::LevelManager>(o)) {
                      const auto& options = c->m_weaponOptions;
                      // Fatal, because the next lines index both entries. Inside the lambda it
                      // ends only this check, and it compiles there because the lambda returns
                      // nothing.
                      ASSERT_EQ(options.size(), 2u);
                      EXPECT_EQ(options[0].type, game::data::WeaponType::ThrowingKnife);
                      // Numbers count from 0 in the order Sword, ThrowingKnife, Laser, so 2 is
                      // Laser. Names and numbers may be mixed in one list.
                      EXPECT_EQ(options[1].type, game::data::WeaponType::Laser);
                    }
                  }},
        FieldCase{"UnknownWeapon",
                  R"({"type": "LevelManager", "m_weaponOptions": [{"type": "Laser"}, {"type": "Bow"}]})",
                  "/components/0/m_weaponOptions/1/type", "expected one of Sword, ThrowingKnife, Laser",
                  [](GameObject& o) {
                    if (auto* c = Need<game::flow::LevelManager>(o)) {
                      // One bad entry empties the whole list, even though the Laser before it is
                      // sound. The error path still points at index 1, the entry at fault.
                      EXPECT_TRUE(c->m_weaponOptions.empty());
                    }
                  }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

}  // namespace
