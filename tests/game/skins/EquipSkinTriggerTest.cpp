// The try-skin pick-up: what it offers and shows, when it has nothing to offer, and what the first
// touch by the blade does (and a second one does not).
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Layers.h"
#include "game/skins/EquipSkinTrigger.h"
#include "game/skins/SkinObjectFactory.h"
#include "tests/game/skins/SkinGameFixture.h"

namespace {

using engine::scene::GameObject;
using game::skins::EquipSkinTrigger;

class EquipSkinTriggerTest : public skin_test::SkinGameFixture {
 protected:
  // A trigger whose child "Display" shows the offered blade, as in the try-skin level.
  EquipSkinTrigger* MakeTrigger(const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* object = driver.world().CreateGameObject("EquipSkinTrigger");
    // The object stays inactive while it is put together, so the trigger makes its check at the
    // final SetActive(true), with m_skinMeshFilter already set. A test must therefore have its
    // save data in place before it calls MakeTrigger; with nothing to offer, the object is
    // inactive again by the time the call returns.
    object->SetActive(false);
    object->transform().SetPosition(position);
    GameObject* display = driver.world().CreateGameObject("Display", object);
    placeholder = display->AddComponent<engine::render::MeshFilter>();
    // A sphere measures the same along each axis, so the later bounds of 0.15 by 0.9 can't come
    // from the placeholder's own shape.
    placeholder->shape.primitive = engine::mesh::PrimitiveType::Sphere;
    auto* trigger = object->AddComponent<EquipSkinTrigger>();
    trigger->m_skinMeshFilter = placeholder;
    object->SetActive(true);
    return trigger;
  }
  // Writes straight into the save data, past SkinSystem, so no unlock or equip event is raised by
  // it. Call it after StartGame, which loads the save, and before MakeTrigger, which reads it.
  // Index records a test failure for a name the catalogue lacks.
  void Own(const std::vector<std::string>& names) {
    for (const std::string& name : names) save.Data().m_unlockedGenericSkins.push_back(Index(name));
  }

  // Points into the Display child, which the world owns; each MakeTrigger call overwrites it.
  engine::render::MeshFilter* placeholder = nullptr;
};

TEST_F(EquipSkinTriggerTest, OffersTheCurrentTrySkinAndShowsItsBlade) {
  StartGame();
  // trySkinIndex is a position in the try-skin list, while OfferedSkinIndex gives a position in
  // the catalogue. That is why 1 is compared with Index("Broadsword") below and not with 1.
  save.Data().trySkinIndex = 1;  // Broadsword
  EquipSkinTrigger* trigger = MakeTrigger();
  EXPECT_TRUE(trigger->gameObject().activeSelf());
  EXPECT_EQ(trigger->OfferedSkinIndex(), Index("Broadsword"));
  ASSERT_NE(placeholder->mesh, nullptr);
  // The broadsword's blade is its first part: 0.15 wide, 0.9 long.
  EXPECT_NEAR(placeholder->mesh->bounds().size().x, 0.15f, 1e-4f);
  EXPECT_NEAR(placeholder->mesh->bounds().size().z, 0.9f, 1e-4f);
}

// The tree tells the search orders apart. Depth first goes Empty, then Hidden, and gives a length
// of 0.7. A breadth-first search, or one that skipped inactive nodes, would reach Later first and
// give 1.
TEST_F(EquipSkinTriggerTest, FirstMeshIsFoundDepthFirstIncludingInactiveParts) {
  engine::content::Template source{"Odd", "Odd.json", nlohmann::json::parse(R"({
    "name": "Odd", "components": [{"type": "SkinObject"}],
    "children": [
      {"name": "Empty", "children": [{"name": "Hidden", "active": false,
        "components": [{"type": "MeshFilter", "primitive": "Box", "size": [0.1, 0.2, 0.7]}]}]},
      {"name": "Later", "components": [{"type": "MeshFilter", "primitive": "Box", "size": [1, 1, 1]}]}]})")};
  engine::mesh::MeshPtr mesh = game::skins::SkinObjectFactory::FirstMesh(source);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(mesh->bounds().size().z, 0.7f, 1e-5f);
  // A template with neither components nor children is valid input and gives null, not an error.
  engine::content::Template none{"None", "None.json", nlohmann::json::parse(R"({"name": "None"})")};
  EXPECT_EQ(game::skins::SkinObjectFactory::FirstMesh(none), nullptr);
}

// One reason for an empty offer: the names in owned are unlocked first, and trySkinIndex is the
// saved position in the try-skin list, which may lie outside it.
struct NothingToOfferCase {
  const char* name;
  std::vector<std::string> owned;
  int trySkinIndex;
};

class EquipSkinTriggerNothingToOffer : public EquipSkinTriggerTest,
                                       public ::testing::WithParamInterface<NothingToOfferCase> {};

TEST_P(EquipSkinTriggerNothingToOffer, DeactivatesItselfOnCreation) {
  StartGame();
  Own(GetParam().owned);
  save.Data().trySkinIndex = GetParam().trySkinIndex;
  // The static check needs no trigger object, and must agree with what the trigger then does to
  // itself.
  EXPECT_TRUE(EquipSkinTrigger::IsSkinTriggerDisabled());
  EquipSkinTrigger* trigger = MakeTrigger();
  EXPECT_FALSE(trigger->gameObject().activeSelf());
}

// Each case isolates one cause. The first has a valid position, 0, but all it could offer is
// owned; the other two own none of the try skins, so the position alone, 9 or -1, leaves nothing
// to offer. The case name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EquipSkinTriggerNothingToOffer,
    ::testing::Values(
        NothingToOfferCase{"EveryTrySkinOwned", {"Katana", "Broadsword", "Twinblade", "Scimitar", "Golden"}, 0},
        NothingToOfferCase{"SavedTryIndexPastTheList", {}, 9}, NothingToOfferCase{"SavedTryIndexNegative", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// tryList replaces the shipped list. offeredAfter is null when the trigger should be gone, and the
// offer is then not looked at.
struct BoughtInLevelCase {
  const char* name;
  std::vector<std::string> tryList;
  bool stillActive;
  const char* offeredAfter;
};

class EquipSkinTriggerBoughtInLevel : public EquipSkinTriggerTest,
                                      public ::testing::WithParamInterface<BoughtInLevelCase> {};

TEST_P(EquipSkinTriggerBoughtInLevel, ChecksAgainOnTheNextEquip) {
  // The list is swapped before StartGame hands its address to the skin system. Both cases begin
  // with Katana, so a fresh save at position 0 offers it.
  tries.data.clear();
  for (const std::string& name : GetParam().tryList) tries.data.push_back({name});
  StartGame();
  EquipSkinTrigger* trigger = MakeTrigger();
  ASSERT_EQ(trigger->OfferedSkinIndex(), Index("Katana"));
  // Enough coins for the purchase to go through; without them BuySkin would fail and the test
  // would stop at the assertion.
  save.Data().m_coins = 5000;
  ASSERT_TRUE(system->BuySkin(Index("Katana"), "skin_selection_buy"));
  system->EquipSkin(Index("Katana"));
  EXPECT_TRUE(trigger->gameObject().activeSelf());  // the events wait for the next drain
  // This frame delivers the queued equip event, and the trigger looks for an offer again. With
  // {"Katana"} nothing unowned is left, so it goes inactive; with {"Katana", "Golden"} it stays
  // and offers Golden.
  driver.Frame();
  EXPECT_EQ(trigger->gameObject().activeSelf(), GetParam().stillActive);
  if (GetParam().offeredAfter) {
    EXPECT_EQ(trigger->OfferedSkinIndex(), Index(GetParam().offeredAfter));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EquipSkinTriggerBoughtInLevel,
                         ::testing::Values(BoughtInLevelCase{"LastTrySkin", {"Katana"}, false, nullptr},
                                           BoughtInLevelCase{"OfferMovesOn", {"Katana", "Golden"}, true, "Golden"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to buying the offered skin: Golden is another try skin, so gaining it must move
// neither the saved position nor the offer, even after a frame has delivered the events.
TEST_F(EquipSkinTriggerTest, UnlockingAnotherSkinKeepsTheOffer) {
  StartGame();
  EquipSkinTrigger* trigger = MakeTrigger();
  system->UnlockSkin(Index("Golden"), "chest_room");
  driver.Frame();
  EXPECT_EQ(save.Data().trySkinIndex, 0);
  EXPECT_EQ(trigger->OfferedSkinIndex(), Index("Katana"));
  EXPECT_TRUE(trigger->gameObject().activeSelf());
}

// The blade as the player's sword carries it: a kinematic body with a trigger hitbox.
class EquipSkinTriggerTouch : public EquipSkinTriggerTest {
 protected:
  void SetUp() override {
    EquipSkinTriggerTest::SetUp();
    // The layer names are shared by the whole process, and LoadLayers replaces them. The copy lets
    // TearDown put them back for the tests that run later.
    savedLayers = engine::scene::Layers::Names();
    physics = std::make_unique<engine::physics::PhysicsWorld>(driver.world());
    ASSERT_TRUE(physics->LoadLayers(store));
    // Frame length and fixed step are both 0.02 s, so physics steps keep pace with driver.Frame
    // calls and MoveBlade's small moves are each simulated.
    driver.SetFrameSeconds(0.02);
    engine::time::Time::SetFixedDeltaTime(0.02f);
    driver.loop().AddSystem(physics.get());
  }
  // The order matters: the loop holds a bare pointer to the physics world, so it must let go of it
  // before reset destroys it. The base class comes last because it clears what the rest still
  // stands on.
  void TearDown() override {
    driver.loop().RemoveSystem(physics.get());
    physics.reset();
    engine::scene::Layers::SetNames(savedLayers);
    EquipSkinTriggerTest::TearDown();
  }
  // The blade lies along z. With both boxes centred on their objects, it meets the level trigger
  // once the centres are within 0.55 + 0.2 = 0.75 along z, so for a trigger at z 5 from about z
  // 4.25.
  GameObject* MakeBlade(const glm::vec3& position) {
    GameObject* blade = driver.world().CreateGameObject("Hitbox");
    blade->SetLayer(engine::scene::Layers::NameToLayer("Sword"));
    blade->transform().SetPosition(position);
    auto* collider = blade->AddComponent<engine::physics::BoxCollider>();
    collider->SetSize({0.1f, 0.1f, 1.1f});
    collider->SetIsTrigger(true);
    blade->AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    return blade;
  }
  // The trigger as the level authors it: on the pick-up layer, with a kinematic body.
  EquipSkinTrigger* MakeLevelTrigger() {
    // MakeTrigger has already activated the object here, so the offer is settled before the layer,
    // collider and body are added.
    EquipSkinTrigger* trigger = MakeTrigger({0, 1, 5});
    GameObject& object = trigger->gameObject();
    object.SetLayer(engine::scene::Layers::NameToLayer("Pickup"));
    auto* collider = object.AddComponent<engine::physics::BoxCollider>();
    collider->SetSize({0.5f, 0.6f, 0.4f});
    collider->SetIsTrigger(true);
    object.AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    return trigger;
  }
  // Moves in 20 equal steps with a frame after each, so contacts are found along the way instead
  // of after one jump. From 0 to 5 the targets are 0.25, 0.5 and so on up to exactly 5; fromZ
  // itself is never a target.
  void MoveBlade(GameObject* blade, float fromZ, float toZ) {
    auto* body = blade->GetComponent<engine::physics::Rigidbody>();
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      body->MovePosition({0, 1, fromZ + (toZ - fromZ) * static_cast<float>(i) / steps});
      driver.Frame();
    }
  }

  std::vector<std::string> savedLayers;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
};

TEST_F(EquipSkinTriggerTouch, FirstTouchHandsTheTrySkinToTheLevelAndASecondDoesNothing) {
  StartGame();
  game::flow::LevelManager* level = MakeLevel();
  EquipSkinTrigger* trigger = MakeLevelTrigger();
  GameObject* blade = MakeBlade({0, 1, 0});
  driver.Frame();
  MoveBlade(blade, 0.0f, 5.0f);
  // The level receives the catalogue index of the skin, not its position in the try-skin list.
  EXPECT_EQ(level->TrySkinIndex, Index("Katana"));
  EXPECT_TRUE(level->WasSlicedTrySwordTrigger);
  EXPECT_FALSE(trigger->gameObject().activeSelf());

  // Back out and through again, with the level's record cleared by hand: nothing more happens.
  level->TrySkinIndex = -1;
  level->WasSlicedTrySwordTrigger = false;
  MoveBlade(blade, 5.0f, 10.0f);
  MoveBlade(blade, 10.0f, 5.0f);
  EXPECT_EQ(level->TrySkinIndex, -1);
  EXPECT_FALSE(level->WasSlicedTrySwordTrigger);
}

TEST_F(EquipSkinTriggerTouch, APickedUpTriggerStaysGoneAfterALaterEquip) {
  StartGame();
  game::flow::LevelManager* level = MakeLevel();
  EquipSkinTrigger* trigger = MakeLevelTrigger();
  GameObject* blade = MakeBlade({0, 1, 0});
  MoveBlade(blade, 0.0f, 5.0f);
  ASSERT_TRUE(level->WasSlicedTrySwordTrigger);
  // An equip is what makes a waiting trigger check its offer again. For one that has been picked
  // up, that check must not bring the object back.
  UnlockAndEquip("Ember");  // e.g. from the keep-skin window while the level is still there
  driver.Frames(2);
  EXPECT_FALSE(trigger->gameObject().activeSelf());
}

TEST_F(EquipSkinTriggerTest, StopsListeningWhenDestroyed) {
  StartGame();
  // Other objects may listen to the same event, so the test compares with the count taken before
  // the trigger exists: one more while it lives, the same again once it is destroyed.
  const size_t before = game::core::EventManager::ListenerCount(game::core::SkinEquippedEvent::ID);
  EquipSkinTrigger* trigger = MakeTrigger();
  EXPECT_EQ(game::core::EventManager::ListenerCount(game::core::SkinEquippedEvent::ID), before + 1);
  driver.world().Destroy(&trigger->gameObject());
  driver.Frame();
  EXPECT_EQ(game::core::EventManager::ListenerCount(game::core::SkinEquippedEvent::ID), before);
  // Raises the event after the trigger is gone; a listener left behind would be called on a
  // destroyed object in the next frame.
  UnlockAndEquip("Ember");
  driver.Frame();  // delivered to nobody that is gone
}

}  // namespace
