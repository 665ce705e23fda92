// A blocked hit: the knock-back drives the sword up, out of the user's hands, until the enabler hands
// it back after the configured real time. Also the enabler's fallbacks and the components' names.
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/physics/RegisterComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/combat/RegisterSwordComponents.h"
#include "game/combat/SwordInputEnabler.h"
#include "tests/game/combat/SwordTestSupport.h"

namespace sword_test {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::combat::SwordInputEnabler;

constexpr float kKnockBackSpeed = 500.0f;  // GameConfig::m_swordInputSpeedOnBlockedHit
// At 60 frames a second this is 15.3 frames, so the hand-back falls clearly within the sixteenth
// and rounding cannot shift it.
constexpr float kHandBackDelay = 0.255f;   // 16 frames; the game's 0.25 sits on a frame boundary

// Plays a blocked hit by setting the same state by hand, so the enabler and the sword are tested
// without a Protector in the scene.
class SwordInputEnablerTest : public SwordFixture {
 protected:
  // The enabler goes onto the sword's object between MakeSword and Activate, so both components
  // are in place before the object is activated.
  SwordInputEnabler* StartWithEnabler(const SwordConfig& config) {
    MakeSword(config);
    enabler = swordObject->AddComponent<SwordInputEnabler>();
    Activate();
    return enabler;
  }
  // What a protector does when it blocks the blade.
  void BlockedHit(float delay = kHandBackDelay) {
    // Input goes off along with the new MouseDelta: with input on, the next frame would overwrite
    // the knock-back with the finger's movement. EnableInput then starts the countdown that turns
    // the handler and the input back on.
    handler->SetEnabled(false);
    sword->IsInputEnabled = false;
    sword->MouseDelta = glm::vec2(0.0f, 1.0f) * kKnockBackSpeed;
    enabler->EnableInput(delay);
  }
  // Frames until input comes back (capped).
  int FramesUntilHandBack() {
    // Returns 0 if input is already on. The cap turns a hand-back that does not come into a failed
    // comparison instead of an endless loop.
    int frames = 0;
    while (!sword->IsInputEnabled && frames < 200) {
      Frame();
      ++frames;
    }
    return frames;
  }

  // Null until StartWithEnabler has run. The sword's object owns the component; this pointer just
  // refers to it.
  SwordInputEnabler* enabler = nullptr;
};

// Runs the same test at normal speed, in slow motion and with game time stopped. At scale 0 a
// countdown in game time would not end, so the equal frame count shows that real time is used.
class SwordKnockBackRealTimeTest : public SwordInputEnablerTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override { engine::time::Time::SetTimeScale(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(SwordTimeScales, SwordKnockBackRealTimeTest, ::testing::Values(1.0f, 0.2f, 0.0f));

TEST_P(SwordKnockBackRealTimeTest, KnockBackDrivesTheBladeUpUntilTheRealTimeHandBack) {
  SwordConfig config = SnappyConfig();
  config.maxDistance2D = 2000.0f;  // near limit 1000 px: four frames of knock-back
  config.backToOriginDelay = 0.105f;
  StartWithEnabler(config);
  Press();
  Drag({10, 0}, 2);  // the user's last real movement: (20, 0)
  Release();
  // 20 frames outlast the 6.3 frames of backToOriginDelay, so the sword has finished coasting and
  // the knock-back starts from rest.
  Frames(20);
  ASSERT_FALSE(sword->IsActive());
  // The coast left the target to the right of the centre. The knock-back has no sideways part, so
  // x must stay here until the limit is reached.
  const float restX = sword->Pos2DNearTarget().x;

  BlockedHit();
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_FALSE(sword->IsInputEnabled);
    EXPECT_TRUE(sword->IsActive()) << "knocked back counts as steered";
    EXPECT_VEC2(sword->MouseDelta, {0, kKnockBackSpeed}) << "the finger does not overwrite the knock-back";
    if (frame <= 3) {  // 250 px up per frame (half the knock-back on the near plane)
      EXPECT_VEC2(sword->Pos2DNearTarget(), {restX, 250.0f * static_cast<float>(frame)}, 1e-2f) << frame;
    } else {  // then held on the 1000 px limit
      // The fourth frame would reach a height of 1000 px with x still off centre, which is longer
      // than the limit. The target is pulled back onto the circle, so its length is exact while
      // its height falls slightly short of 1000.
      EXPECT_NEAR(glm::length(sword->Pos2DNearTarget()), 1000.0f, 1e-2f) << frame;
      EXPECT_GT(sword->Pos2DNearTarget().y, 990.0f) << frame;
    }
  }
  EXPECT_FALSE(handler->enabled());
  // Five frames have already run in the loop above, and they count towards the sixteen.
  EXPECT_EQ(FramesUntilHandBack() + 5, 16);
  EXPECT_TRUE(handler->enabled());
  EXPECT_FALSE(enabler->IsWaiting());
  // The finger is up: the sword coasts on the user's last movement, not the knock-back.
  Frame();
  // The user's last movement has to be kept apart from MouseDelta, which the knock-back overwrote
  // with (0, 500).
  EXPECT_VEC2(sword->MouseDelta, {20, 0});
  // Ten frames again outlast backToOriginDelay; the coast ends and the movement drops to zero.
  Frames(10);
  EXPECT_FALSE(sword->IsActive());
  EXPECT_VEC2(sword->MouseDelta, {0, 0});
}

TEST_F(SwordInputEnablerTest, HeldFingerSteersAgainAfterTheHandBackWithoutAJump) {
  StartWithEnabler(SnappyConfig());
  Press();
  Drag({10, 0});
  BlockedHit();
  int frames = 0;
  // Drag advances a frame, so it takes the place of Frame here. The finger covers 160 px in the
  // sixteen frames, and the sword must ignore that distance but still keep up with where the
  // finger is.
  while (!sword->IsInputEnabled && frames < 100) {
    Drag({10, 0});  // the finger keeps going meanwhile
    ++frames;
  }
  ASSERT_TRUE(sword->IsInputEnabled);
  EXPECT_EQ(frames, 16);
  const glm::vec2 handedBack = sword->Pos2DNearTarget();
  Drag({4, 0});
  // 4 px times a sensitivity of 2 is 8. Measured from where the finger was at the block, it would
  // be more than 300.
  EXPECT_VEC2(sword->MouseDelta, {8, 0}) << "one frame's movement, not the whole trip";
  EXPECT_NEAR(sword->Pos2DNearTarget().x - handedBack.x, 4.0f, 1e-2f) << "on the limit circle, 4 px to the right";
}

TEST_F(SwordInputEnablerTest, AnotherBlockRestartsTheCountdown) {
  StartWithEnabler(SnappyConfig());
  Press();
  BlockedHit();
  Frames(10);
  BlockedHit();
  // If the first countdown had gone on, input would be back after 6 more frames instead of 16.
  EXPECT_EQ(FramesUntilHandBack(), 16);
}

// NaN, a negative time and infinity are no usable delays. Counting them down could leave the user
// without a sword for good, so they hand back on the next frame with a warning. Zero does the same
// without one, because it is a valid delay.
TEST_F(SwordInputEnablerTest, DelayThatIsNoTimeHandsBackAtOnceInsteadOfNever) {
  StartWithEnabler(SnappyConfig());
  for (float delay : {NAN, -1.0f, INFINITY, 0.0f}) {
    // A new capture in each pass, so a warning from an earlier delay cannot satisfy the check for
    // a later one.
    LogCapture log;
    BlockedHit(delay);
    EXPECT_EQ(FramesUntilHandBack(), 1) << delay;
    // NaN compares unequal to 0, so the expression expects a warning for it as well.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "SwordInputEnabler: EnableInput"), delay != 0.0f) << delay;
  }
}

TEST_F(SwordInputEnablerTest, WithoutASwordItLogsAndDoesNothing) {
  // The capture has to exist before AddComponent: the object is active, so Awake runs and logs
  // during that call.
  LogCapture log;
  GameObject* lone = driver.world().CreateGameObject("Lone");
  auto* alone = lone->AddComponent<SwordInputEnabler>();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SwordInputEnabler: Awake: no Sword"));
  // Without a sword there is nothing to hand back, so the call must not start a countdown either.
  alone->EnableInput(0.0f);
  Frames(2);
  EXPECT_FALSE(alone->IsWaiting());
  EXPECT_EQ(alone->GetSword(), nullptr);
}

TEST_F(SwordInputEnablerTest, FindsTheSwordAndTheCollisionHandlerBesideIt) {
  // The hitbox is switched off before the components look for the handler, so a search limited to
  // active objects would find nothing.
  hitbox->SetActive(false);  // inactive handlers count too
  StartWithEnabler(SnappyConfig());
  EXPECT_EQ(enabler->GetSword(), sword);
  EXPECT_EQ(enabler->GetSwordCollisionHandler(), handler);
  EXPECT_EQ(sword->SwordCollisionHandler(), handler);
}

// --- authoring and configuration ------------------------------------------------------------

TEST_F(SwordInputEnablerTest, TemplatesNameTheComponentsAndThePartsByPath) {
  engine::render::RegisterComponents();
  engine::physics::RegisterComponents();
  game::combat::RegisterSwordComponents();
  // Registering a second time must be harmless and leave both names in the registry.
  game::combat::RegisterSwordComponents();
  ASSERT_NE(engine::content::ComponentRegistry::Find("Sword"), nullptr);
  ASSERT_NE(engine::content::ComponentRegistry::Find("SwordInputEnabler"), nullptr);
  SwordConfig shared = SnappyConfig();
  Sword::SetSharedConfig(&shared);

  // Near and Far are siblings of the sword, while Blade is its child. The template therefore
  // covers both ways a path is resolved: below the sword first, then below the root. "Missing"
  // matches nothing.
  engine::content::Template source;
  source.address = "SwordRig";
  source.file = "templates/SwordRig.json";
  source.root = engine::content::Json::parse(R"({
    "name": "Rig",
    "children": [
      { "name": "Near" }, { "name": "Far" },
      { "name": "Sword",
        "components": [
          { "type": "Sword", "near": "Near", "far": "Far", "mesh": "Blade",
            "colliders": ["Blade/Hitbox", "Missing"], "swordCollisionHandler": "Blade" },
          { "type": "SwordInputEnabler" } ],
        "children": [
          { "name": "Blade", "components": [ { "type": "MeshRenderer" } ],
            "children": [ { "name": "Hitbox", "components": [ { "type": "BoxCollider" } ] } ] } ] } ]
  })");
  // Captured before Instantiate, because the sword looks up its parts while the template is being
  // built.
  LogCapture log;
  engine::content::ContentErrors errors;
  GameObject* rig = engine::content::TemplateInstantiator::Instantiate(source, driver.world(), nullptr, errors);
  ASSERT_NE(rig, nullptr);
  // An unknown collider path is no content error: instantiation succeeds and the sword logs a
  // warning instead.
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  auto* made = rig->GetComponentInChildren<Sword>();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(rig->transform().Find("Near"), nullptr);
  EXPECT_EQ(made->near.Get(), &rig->transform().Find("Near")->gameObject())
      << "found below the root when not below the sword";
  EXPECT_EQ(made->mesh.Get(), &rig->transform().Find("Sword/Blade")->gameObject());
  // The collider that was not found is left out of the list, not stored as a null entry, so the
  // loop over colliders needs no check for it.
  ASSERT_EQ(made->colliders.size(), 1u);
  EXPECT_EQ(&made->colliders[0]->gameObject(), &rig->transform().Find("Sword/Blade/Hitbox")->gameObject());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sword: Awake: collider \"Missing\""));
  EXPECT_FLOAT_EQ(made->Config().Sensitivity(), 2.0f) << "the shared configuration";
}

TEST_F(SwordInputEnablerTest, SwordReadsTheGamesConfigurationFromContentWhenNoneIsShared) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  SwordConfig shipped;
  engine::content::ContentErrors errors;
  // The shipped record is loaded separately, to have values to compare with those the sword finds
  // by itself.
  ASSERT_TRUE(SwordConfig::Load(store, "SwordConfig", shipped, errors));
  // The sword reads its configuration when it is added, so the store has to be current before
  // AddComponent.
  engine::content::ContentStore::SetCurrent(&store);

  GameObject* object = driver.world().CreateGameObject("FromContent");
  auto* fromContent = object->AddComponent<Sword>();
  EXPECT_FLOAT_EQ(fromContent->Config().Sensitivity(), shipped.Sensitivity());
  EXPECT_FLOAT_EQ(fromContent->Config().FarPositionZ(), shipped.FarPositionZ());
  // Takes away the source for the next sword, and also ends the use of a pointer to a local store.
  engine::content::ContentStore::SetCurrent(nullptr);

  LogCapture log;
  // With neither a shared configuration nor a current store, the sword warns and runs on the
  // defaults, where the sensitivity is 0.
  auto* bare = driver.world().CreateGameObject("Bare")->AddComponent<Sword>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sword: Awake: no sword configuration"));
  EXPECT_FLOAT_EQ(bare->Config().Sensitivity(), 0.0f);
  // A finger held down makes the sword do its steering with zero distances and times, the inputs
  // most likely to produce NaN.
  finger.down = true;
  Frames(3);  // an all-zero sword does nothing, but it does not break either
  const glm::vec3 p = bare->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
}  // namespace sword_test
