// The player in the physics world: blocks on the path hit the riding player once per contact by
// the layer table, and the shipped template builds a player whose parts are all found.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/physics/RegisterComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/flow/RegisterTimeScaleComponents.h"
#include "game/skins/RegisterSkinComponents.h"
#include "game/combat/RegisterSwordComponents.h"
#include "game/effects/RegisterEffectComponents.h"
#include "game/flow/PlayerFactory.h"
#include "game/player/RegisterCameraComponents.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

// One kind of block and the total cost of riding through two of them: 2 means one hit per block, 0
// means that the layer does not hurt.
struct BlockCase {
  const char* name;
  const char* layer;
  bool kinematic;  // a kinematic body; otherwise a static collider
  int hits;        // after riding through two such blocks
};

class PlayerBlockTest : public PlayerFixture, public ::testing::WithParamInterface<BlockCase> {
 protected:
  // Puts a unit cube on the path, resting on y = 0 and reaching from z - 0.5 to z + 0.5.
  void Block(float z) {
    GameObject* block = driver.world().CreateGameObject("Block");
    block->SetLayer(engine::scene::Layers::NameToLayer(GetParam().layer));
    block->transform().SetPosition({0.0f, 0.5f, z});
    block->AddComponent<engine::physics::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    if (GetParam().kinematic) {
      // Being kinematic and free of gravity, the block stays where it was placed until the player
      // arrives.
      auto* body = block->AddComponent<engine::physics::Rigidbody>();
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
  }
};

TEST_P(PlayerBlockTest, ABlockOnThePathHitsTheRidingPlayerOncePerContact) {
  // A health of 5 outlasts both hits, so the player is still riding at the end. It is set before
  // StartPlaying so that the player starts with it.
  config.m_playerMaxHealth = 5;
  StartPlaying();
  Block(6.0f);
  // The blocks cover 5.5 to 6.5 and 13.5 to 14.5. The 7 units between them keep the two contacts
  // apart, so each can be counted on its own.
  Block(14.0f);
  RunFor(1.6);  // through the first block (about 1.4 s from the start at 6 units per second)
  // The min turns the total for two blocks into the share of the first: with hits at 2 the health
  // is 4 here and 3 after the second block, with hits at 0 it is 5 both times.
  EXPECT_EQ(player->Health(), 5 - std::min(GetParam().hits, 1));
  RunFor(1.6);  // and through the second
  // The second block ends at 14.5, so a z above 15 proves that both were passed. Otherwise the
  // case without hits could succeed with a player that never got there.
  EXPECT_GT(player->transform().position().z, 15.0f);
  EXPECT_EQ(player->Health(), 5 - GetParam().hits);
  EXPECT_EQ(audio->Count("player_get_hit"), GetParam().hits);
}

// The Enemy layer appears with a kinematic and with a static block and expects the same hits, so
// the layer decides and not the kind of body.
INSTANTIATE_TEST_SUITE_P(Blocks, PlayerBlockTest,
                         ::testing::Values(BlockCase{"KinematicEnemy", "Enemy", true, 2},
                                           BlockCase{"StaticEnemy", "Enemy", false, 2},
                                           BlockCase{"KinematicLevelGeometry", "Level", true, 0},
                                           BlockCase{"StaticEnemyProjectileLayer", "Projectile_Enemy", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the shipped template -------------------------------------------------------------------------

class PlayerTemplateTest : public PlayerFixture {
 protected:
  // Templates name their components by type, so the registrations have to be done before a test
  // builds a player from one.
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::physics::RegisterComponents();
    engine::render::RegisterComponents();
    game::player::RegisterPathComponents();
    game::player::RegisterCameraComponents();
    game::player::RegisterPlayerComponents();
    game::combat::RegisterSwordComponents();
    // The weapon wears the skin models, whose trails keep real time.
    game::flow::RegisterTimeScaleComponents();
    game::skins::RegisterSkinComponents();
    // The camera carries the screen vignette.
    game::effects::RegisterEffectComponents();
  }
};

TEST_F(PlayerTemplateTest, TheShippedTemplateFindsEveryPartAndHidesTheOtherWeapons) {
  // Reads the content folder of the source tree, so a change to the shipped template that loses a
  // part fails here.
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  game::flow::PlayerFactory factory({"Player"}, store, driver.world());
  // Capturing starts before Create, so warnings and errors logged while the player is built are
  // counted.
  engine::core::LogCapture log;
  Player* made = factory.Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(log.Count(engine::core::LogLevel::Warning) + log.Count(engine::core::LogLevel::Error), 0);

  GameObject& root = made->gameObject();
  EXPECT_EQ(root.layer(), engine::scene::Layers::NameToLayer("Player"));
  auto* rigidbody = root.GetComponent<engine::physics::Rigidbody>();
  ASSERT_NE(rigidbody, nullptr);
  EXPECT_TRUE(rigidbody->isKinematic());
  auto* collider = root.GetComponent<engine::physics::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->isTrigger());

  // The list holds the addresses of the members, which works because they share one type. A part
  // of another type needs its own check, like the components below.
  for (const auto* part : {&made->cameraRoot, &made->kunaiSkin, &made->laserSkin, &made->swordRoot,
                           &made->swordSkinsRoot, &made->trailSkinsRoot, &made->projectileTargetRoot,
                           &made->projectileThrowTargetRoot, &made->projectileSpawnRoot}) {
    EXPECT_TRUE(part->Get() != nullptr);
  }
  // An assertion that stops the test, because the lines below dereference these references.
  ASSERT_TRUE(made->sword && made->smoothLookAt && made->egoCamera && made->splineMovement);
  EXPECT_FALSE(made->kunaiSkin->activeSelf());
  EXPECT_FALSE(made->laserSkin->activeSelf());
  EXPECT_TRUE(made->swordSkinsRoot->transform().IsChildOf(made->sword->transform()));
  EXPECT_TRUE(made->trailSkinsRoot->transform().IsChildOf(made->sword->transform()));
  EXPECT_TRUE(made->sword->mesh);
  // Calling front() on an empty list is undefined, so the test has to stop here if there are no
  // colliders.
  ASSERT_FALSE(made->sword->colliders.empty());
  const GameObject& hitbox = made->sword->colliders.front()->gameObject();
  EXPECT_EQ(hitbox.layer(), engine::scene::Layers::NameToLayer("Sword"));
  EXPECT_TRUE(hitbox.transform().IsChildOf(made->sword->transform()));
  EXPECT_FALSE(hitbox.transform().IsChildOf(made->swordRoot->transform()));  // the laser keeps the blade's hitbox
  EXPECT_EQ(engine::render::Camera::Main(driver.world()),
            made->egoCamera->gameObject().GetComponent<engine::render::Camera>());
}

TEST_F(PlayerTemplateTest, ATemplateWithoutAPlayerIsRefusedAndLeavesNothingBehind) {
  const auto root = std::filesystem::temp_directory_path() / ("hewn-player-template-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // SplineMovement is a registered type, so what this template lacks is a Player and not a known
  // component. The refusal is thus tested on its own.
  std::ofstream(root / "Rider.json") << R"({"name": "Rider", "components": [{"type": "SplineMovement"}]})";
  engine::content::ContentStore store(root);
  game::flow::PlayerFactory factory({"Rider"}, store, driver.world());
  EXPECT_EQ(factory.Create(), nullptr);
  // Gives a removal that waits for the end of the frame time to happen before the world is
  // searched.
  driver.Frame();
  for (GameObject* object : driver.world().rootObjects()) EXPECT_NE(object->name(), "Rider");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace player_test
