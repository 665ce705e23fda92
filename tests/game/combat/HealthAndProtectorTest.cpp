// Hit points and their label, and what a shield does to the blade and to projectiles.
#include <gtest/gtest.h>

#include "game/combat/HealthComponent.h"
#include "game/combat/Protector.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordInputEnabler.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;
using game::combat::HealthComponent;
using game::combat::Protector;

// Stands in for the life label. It keeps each text it is given in order, so a test can see a value
// that was shown briefly as well as the last one.
class FakeLabel : public engine::scene::Component, public game::combat::ILifeDisplay {
 public:
  std::vector<std::string> shown;
  void SetText(const std::string& text) override { shown.push_back(text); }
  GameObject& LabelObject() override { return gameObject(); }
};

class HealthTest : public combat_test::CombatFixture {
 protected:
  // The label and the maximum are in place before the object is activated, so the component starts
  // with a full count and a label to show it on.
  HealthComponent* MakeHealth(int max) {
    GameObject* object = driver.world().CreateGameObject("Tough");
    object->SetActive(false);
    label = driver.world().CreateGameObject("Label", object)->AddComponent<FakeLabel>();
    auto* health = object->AddComponent<HealthComponent>();
    health->m_maxHealth = max;
    object->SetActive(true);
    return health;
  }
  FakeLabel* label = nullptr;
};

TEST_F(HealthTest, EachHitShowsTheNewValueAtOnceAndNeverGoesBelowZero) {
  HealthComponent* health = MakeHealth(3);
  EXPECT_EQ(health->Health, 3);
  health->TakeDamage(1);
  EXPECT_EQ(label->shown.back(), "2");
  // From 2, a hit of 5 gives -3: the label gets that raw result first, and the stored value is
  // then raised to 0.
  health->TakeDamage(5);
  EXPECT_EQ(health->Health, 0);
  EXPECT_EQ(label->shown.back(), "-3");  // shown before it is held at 0
  health->ResetHealthToMax();
  EXPECT_EQ(health->Health, 3);
  EXPECT_EQ(label->shown.back(), "3");
}

TEST_F(HealthTest, APunchInSlowMotionRunsOnRealTime) {
  HealthComponent* health = MakeHealth(3);
  // At a tenth of normal speed, a punch on game time would have covered about a tenth of its
  // length by the end of the run below and would still be active.
  engine::time::Time::SetTimeScale(0.1f);
  health->TakeDamage(1);
  ASSERT_TRUE(health->LastPunch());
  driver.Frames(3);
  // The scale must have left 1 by now; without this check a punch that never moved the label would
  // pass the final one too.
  EXPECT_NE(label->transform().localScale(), glm::vec3(1.0f));
  driver.RunFor(HealthComponent::LifeDisplayPunchDuration + 0.05);
  EXPECT_FALSE(health->LastPunch()->IsActive());
  EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-4f);
}

// The three flags after the name set up the hit and the shield; the remaining fields are the state
// expected on the sword afterwards.
struct ShieldCase {
  const char* name;
  bool byBlade;
  bool disableInput;
  bool knockback;
  bool inputCleared;
  glm::vec2 mouseDelta;
  bool handlerDisabled;
  bool handBackStarted;
};

class ProtectorTest : public combat_test::CombatFixture, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ProtectorTest, BlocksAndTakesTheSwordAwayAsSet) {
  const ShieldCase& c = GetParam();
  config.m_swordInputSpeedOnBlockedHit = 500.0f;
  config.m_vibrationHitBlocked = sdk::haptics::HapticType::HeavyImpact;
  game::combat::SwordConfig swordConfig;
  game::combat::Sword::SetSharedConfig(&swordConfig);
  GameObject* swordObject = driver.world().CreateGameObject("Sword");
  swordObject->SetActive(false);
  auto* sword = swordObject->AddComponent<game::combat::Sword>();
  auto* enabler = swordObject->AddComponent<game::combat::SwordInputEnabler>();
  // The blade that hits is a child of the sword object, so the shield has to get from the hitbox
  // up to the Sword and the enabler on its parent.
  GameObject* hitbox = driver.world().CreateGameObject("Hitbox", swordObject);
  hitbox->SetLayer(Layer("Sword"));
  auto* handler = hitbox->AddComponent<game::combat::SwordCollisionHandler>();
  swordObject->SetActive(true);

  GameObject* projectile = driver.world().CreateGameObject("Arrow");
  projectile->SetLayer(Layer("Projectile_Enemy"));
  GameObject* shieldObject = driver.world().CreateGameObject("Shield");
  shieldObject->SetActive(false);
  auto* shield = shieldObject->AddComponent<Protector>();
  shield->m_disableInput = c.disableInput;
  shield->m_knockbackSword = c.knockback;
  shieldObject->SetActive(true);

  // Called directly, without a physics contact; the object passed in is what tells a blade hit
  // from a projectile hit.
  shield->HandleCollision(c.byBlade ? *hitbox : *projectile, glm::vec3(0.0f));

  // Sound and vibration are the same in all the cases: a blocked hit is felt whatever it does to
  // the sword.
  EXPECT_EQ(sounds, std::vector<std::string>{"hit_protector"});
  EXPECT_EQ(vibrations, std::vector<sdk::haptics::HapticType>{sdk::haptics::HapticType::HeavyImpact});
  EXPECT_EQ(sword->IsInputEnabled, !c.inputCleared);
  // A knockback shows up as a mouse movement of 500 upwards, taken from
  // m_swordInputSpeedOnBlockedHit.
  EXPECT_EQ(sword->MouseDelta, c.mouseDelta);
  EXPECT_EQ(handler->enabled(), !c.handlerDisabled);
  EXPECT_EQ(enabler->IsWaiting(), c.handBackStarted);
  // Sword's statics outlive this test, but the shared config they were given is a local of it.
  game::combat::Sword::ResetStaticsForTests();
}

// Row three shows that knockback does nothing unless input is disabled as well: its flag is set,
// yet the movement stays zero. Row four sets both flags and changes nothing, because the hit comes
// from a projectile.
INSTANTIATE_TEST_SUITE_P(
    Shields, ProtectorTest,
    ::testing::Values(ShieldCase{"BladeIsKnockedBack", true, true, true, true, {0.0f, 500.0f}, true, true},
                      ShieldCase{"BladeLosesInputWithoutKnockback", true, true, false, true, {0.0f, 0.0f}, true, true},
                      ShieldCase{"BladeOnlyBlockedWithoutDisableInput", true, false, true, false, {0.0f, 0.0f}, false,
                                 false},
                      ShieldCase{"ProjectileLeavesTheSwordAlone", false, true, true, false, {0.0f, 0.0f}, false, false}),
    [](const ::testing::TestParamInfo<ShieldCase>& info) { return std::string(info.param.name); });

}  // namespace
