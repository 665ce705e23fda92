// What one touch of the blade does to what it meets: nothing, a shield's reaction, a point of damage,
// a deflection, or a cut, in the order the rule checks them.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Protector.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;
using game::combat::HealthComponent;
using game::combat::ProjectileType;
using game::combat::Protector;

// Stands in for a projectile and counts the calls it gets, so a test can tell one reaction from
// none or from two. Both deflecting calls write the same force field, which stays 0 if neither
// came.
class FakeProjectile : public engine::scene::Component, public game::combat::ISwordReactiveProjectile {
 public:
  ProjectileType type = ProjectileType::Slicable;
  int destroyed = 0, reflected = 0, sentBack = 0;
  float force = 0.0f;
  ProjectileType SwordProjectileType() const override { return type; }
  void DestroySuccess() override { ++destroyed; }
  void Reflect(float f) override {
    ++reflected;
    force = f;
  }
  void ReflectBackToOwner(float f) override {
    ++sentBack;
    force = f;
  }
};

// Where the Protector sits relative to the object that is touched. The place matters: a shield on
// a child protects an object on the Enemy layer but not one on Default.
enum class Shield { None, OnSelf, OnChild };

// One row of the table: the first fields set up the target, the weapon and the handler, the rest
// say what one contact must lead to.
struct ContactCase {
  const char* name;
  const char* layer;
  bool slicable;
  int health;  // -1: no HealthComponent
  Shield shield;
  bool handlerDisabled;
  game::data::WeaponType weapon;
  int projectile;  // -1: none, else a ProjectileType
  // What happens.
  bool cut;
  // Compared just when the target has a HealthComponent, so rows with health -1 put a 0 here that
  // is not looked at.
  int healthAfter;
  bool shieldReacts;
  // Compared just when the row has a projectile.
  int destroyed, reflected, sentBack;
};

class SwordContactRuleTest : public combat_test::CombatFixture, public ::testing::WithParamInterface<ContactCase> {};

// Builds the target from the row, sends it exactly one contact by calling HandleContact directly,
// and checks the effects through the target, the blade's events, the sounds and the halves left
// behind.
TEST_P(SwordContactRuleTest, FollowsTheRuleInOrder) {
  const ContactCase& c = GetParam();
  weapon = c.weapon;
  GameObject* target = MakeBox("Target", {0.0f, 0.0f, 0.0f}, 1.0f, c.layer, c.slicable);
  // The target is inactive while its parts are added, so the maximum health and the projectile
  // type are already set when it is activated. A health of 3 must count as 3 from the first
  // contact on.
  target->SetActive(false);
  HealthComponent* health = nullptr;
  if (c.health >= 0) {
    health = target->AddComponent<HealthComponent>();
    health->m_maxHealth = c.health;
  }
  if (c.shield == Shield::OnSelf) target->AddComponent<Protector>();
  if (c.shield == Shield::OnChild) driver.world().CreateGameObject("Shield", target)->AddComponent<Protector>();
  FakeProjectile* projectile = nullptr;
  if (c.projectile >= 0) {
    projectile = target->AddComponent<FakeProjectile>();
    projectile->type = static_cast<ProjectileType>(c.projectile);
  }
  target->SetActive(true);

  auto* blade = MakeBlade();
  // HandleContact is called directly below, so physics does not filter out a disabled handler: the
  // handler itself has to ignore the contact.
  blade->SetEnabled(!c.handlerDisabled);
  int slicedEvents = 0, reflectEvents = 0, sendBackEvents = 0;
  blade->OnSliceObject.Add([&](game::combat::Slicable&) { ++slicedEvents; });
  // An event for the right object adds 1 and one for a different object adds 100, so a wrong
  // argument breaks the comparison with 0 or 1 further down.
  blade->OnCollideWithReflectableObject.Add([&](GameObject& o) { reflectEvents += &o == target ? 1 : 100; });
  blade->OnCollideWithReflectBackToAttackerObject.Add([&](GameObject& o) { sendBackEvents += &o == target ? 1 : 100; });

  blade->HandleContact(*target, ContactAt({0.1f, 0.1f, 0.0f}));

  // A cut marks the target for destruction. No frame runs after the contact, so the health and
  // projectile pointers can still be read below.
  EXPECT_EQ(target->destroyMarked(), c.cut);
  EXPECT_EQ(slicedEvents, c.cut ? 1 : 0);
  EXPECT_EQ(Halves().size(), c.cut ? 2u : 0u);
  if (health) {
    EXPECT_EQ(health->Health, c.healthAfter);
  }
  // The shield's reaction is observed by its sound. The contact is the one thing that should cause
  // it, so its absence means the Protector was not asked to react.
  const bool shieldSound = std::find(sounds.begin(), sounds.end(), "hit_protector") != sounds.end();
  EXPECT_EQ(shieldSound, c.shieldReacts);
  if (projectile) {
    EXPECT_EQ(projectile->destroyed, c.destroyed);
    EXPECT_EQ(projectile->reflected, c.reflected);
    EXPECT_EQ(projectile->sentBack, c.sentBack);
    // The blade's event and the call on the projectile must come in pairs: one deflection, one
    // event.
    EXPECT_EQ(reflectEvents, c.reflected);
    EXPECT_EQ(sendBackEvents, c.sentBack);
    if (c.reflected + c.sentBack > 0) {
      EXPECT_FLOAT_EQ(projectile->force, config.m_projectileReflectForce);
    }
  }
}

using W = game::data::WeaponType;
// The projectile column is an int so that -1 can mean none; the test casts other values back to
// ProjectileType.
constexpr int kNoProjectile = -1;
constexpr int kSlicableP = static_cast<int>(ProjectileType::Slicable);
constexpr int kReflectableP = static_cast<int>(ProjectileType::Reflectable);
constexpr int kSendBackP = static_cast<int>(ProjectileType::ReflectBackToAttacker);

// Neighbouring rows differ in what decides the outcome. With the sword, health 3 drops to 2
// without a cut, while health 1 is cut and still reads 1, since the cut replaces the loss of a
// point. The laser cuts at 3 and leaves 3. A slicable projectile with health 2 loses a point and
// is not destroyed; without health it is destroyed and cut. A reflectable one is not cut even
// though it is slicable, and one sent back keeps its health of 2.
INSTANTIATE_TEST_SUITE_P(
    Contacts, SwordContactRuleTest,
    ::testing::Values(
        ContactCase{"PlainSlicableIsCut", "Default", true, -1, Shield::None, false, W::Sword, kNoProjectile, true, 0,
                    false, 0, 0, 0},
        ContactCase{"DisabledHandlerIgnoresAll", "Default", true, -1, Shield::OnSelf, true, W::Sword, kNoProjectile,
                    false, 0, false, 0, 0, 0},
        ContactCase{"NotSlicableIsLeftAlone", "Default", false, 3, Shield::None, false, W::Sword, kNoProjectile, false,
                    3, false, 0, 0, 0},
        ContactCase{"EnemyWithShieldBelowIsUntouchedEvenByTheShield", "Enemy", true, 1, Shield::OnChild, false,
                    W::Sword, kNoProjectile, false, 1, false, 0, 0, 0},
        ContactCase{"EnemyWithShieldOnItselfIsUntouched", "Enemy", true, -1, Shield::OnSelf, false, W::Sword,
                    kNoProjectile, false, 0, false, 0, 0, 0},
        ContactCase{"ShieldedPropReactsAndIsStillCut", "Default", true, -1, Shield::OnSelf, false, W::Sword,
                    kNoProjectile, true, 0, true, 0, 0, 0},
        ContactCase{"ShieldWithoutSlicableOnlyReacts", "Protector", false, -1, Shield::OnSelf, false, W::Sword,
                    kNoProjectile, false, 0, true, 0, 0, 0},
        ContactCase{"EnemyShieldBelowOnOtherLayerDoesNotProtect", "Default", true, -1, Shield::OnChild, false,
                    W::Sword, kNoProjectile, true, 0, false, 0, 0, 0},
        ContactCase{"ThreeHealthLosesOne", "Default", true, 3, Shield::None, false, W::Sword, kNoProjectile, false, 2,
                    false, 0, 0, 0},
        ContactCase{"TwoHealthLosesOne", "Enemy", true, 2, Shield::None, false, W::Sword, kNoProjectile, false, 1,
                    false, 0, 0, 0},
        ContactCase{"OneHealthIsCut", "Default", true, 1, Shield::None, false, W::Sword, kNoProjectile, true, 1, false,
                    0, 0, 0},
        ContactCase{"KillInstantWeaponCutsAtOnce", "Enemy", true, 3, Shield::None, false, W::Laser, kNoProjectile,
                    true, 3, false, 0, 0, 0},
        ContactCase{"ToughProjectileLosesOne", "Projectile_Enemy", true, 2, Shield::None, false, W::Sword, kSlicableP,
                    false, 1, false, 0, 0, 0},
        ContactCase{"SlicableProjectileGoesAndIsCut", "Projectile_Enemy", true, -1, Shield::None, false, W::Sword,
                    kSlicableP, true, 0, false, 1, 0, 0},
        ContactCase{"ReflectableProjectileIsDeflected", "Projectile_Enemy", true, -1, Shield::None, false, W::Sword,
                    kReflectableP, false, 0, false, 0, 1, 0},
        ContactCase{"ProjectileIsSentBack", "Projectile_Enemy", false, 2, Shield::None, false, W::Laser, kSendBackP,
                    false, 2, false, 0, 0, 1},
        ContactCase{"ProjectileWithoutSlicableIsNotCut", "Projectile_Enemy", false, -1, Shield::None, false, W::Sword,
                    kSlicableP, false, 0, false, 1, 0, 0}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

// Tests that need several contacts or frames, which the one-contact table cannot express.
class SwordContactSequenceTest : public combat_test::CombatFixture {};

TEST_F(SwordContactSequenceTest, HealthThreeNeedsThreeContacts) {
  GameObject* statue = MakeBox("Statue", {0.0f, 0.0f, 0.0f});
  statue->SetActive(false);
  statue->AddComponent<HealthComponent>()->m_maxHealth = 3;
  statue->SetActive(true);
  auto* blade = MakeBlade();
  auto* health = statue->GetComponent<HealthComponent>();
  // Two contacts take 3 to 2 and 2 to 1. No frame passes between them, so the rule has no waiting
  // time after a hit.
  for (int expected : {2, 1}) {
    blade->HandleContact(*statue, ContactAt({0.0f, 0.1f, 0.0f}));
    EXPECT_EQ(health->Health, expected);
    EXPECT_FALSE(statue->destroyMarked());
  }
  // With one point left the contact cuts the statue instead of lowering its health to 0.
  blade->HandleContact(*statue, ContactAt({0.0f, 0.1f, 0.0f}));
  EXPECT_TRUE(statue->destroyMarked());
}

// LastMoveDirection holds the distance moved during a step, not a unit vector: a move of 0.3 must
// read 0.3.
TEST_F(SwordContactSequenceTest, SwingIsTheStepOfTheLastPhysicsStep) {
  auto* blade = MakeBlade({0.0f, 0.0f, 0.0f});
  // Before a step has run there is no movement, and the value must be exactly zero.
  EXPECT_EQ(blade->LastMoveDirection(), glm::vec3(0.0f));
  // A frame at the origin comes first, so the move that follows is measured from there.
  driver.Frame();
  blade->transform().SetPosition({0.3f, 0.0f, 0.0f});
  driver.Frame();
  EXPECT_NEAR(blade->LastMoveDirection().x, 0.3f, 1e-5f);
  // The blade rests during this frame, so the earlier 0.3 must not linger as a swing.
  driver.Frame();
  EXPECT_NEAR(glm::length(blade->LastMoveDirection()), 0.0f, 1e-5f);
}

}  // namespace
