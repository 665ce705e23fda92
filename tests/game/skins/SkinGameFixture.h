#pragma once
// The skins as the running game wires them, on the shipped content: a game manager whose save data
// manager loads against the skin system made before it woke, frames on a virtual clock, and the
// component types the weapon and level templates use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentStore.h"
#include "engine/physics/RegisterComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/core/EventManager.h"
#include "game/core/components/CoreComponents.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterLevelComponents.h"
#include "game/flow/RegisterTimeScaleComponents.h"
#include "game/skins/RegisterSkinComponents.h"
#include "game/skins/SkinSystem.h"
#include "sdk/Services.h"
#include "support/FrameDriver.h"
#include "tests/game/data/SaveTestSupport.h"
#include "tests/game/skins/SkinTestSupport.h"

namespace skin_test {

class SkinGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::skins::SkinSystem::ResetForTests();
    engine::physics::RegisterComponents();
    engine::render::RegisterComponents();
    game::core::RegisterCoreComponents();
    game::flow::RegisterTimeScaleComponents();
    game::flow::RegisterLevelComponents();
    game::skins::RegisterSkinComponents();
    engine::content::ContentStore::SetCurrent(&store);

    engine::content::ContentErrors errors;
    game::skins::SkinsDataConfig::Load(store, "SkinsDataConfig", skins, errors);
    game::skins::TrySkinsConfig::Load(store, "TrySkinsConfig", skins, tries, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    config.m_weaponDataArray = {{"Sword", true, 0, 0.0f, false, ""},
                                {"Throwing Knife", false, 0, 0.0f, true, ""},
                                {"Laser", true, 0, 3.0f, true, ""}};
    services = sdk::MakeImmediateServices();
  }
  void TearDown() override {
    engine::content::ContentStore::SetCurrent(nullptr);
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::skins::SkinSystem::ResetForTests();
  }

  // The game manager and its skin system; the first start's save data is loaded on return.
  void StartGame() {
    engine::scene::GameObject* root = driver.world().CreateGameObject("GameManager");
    root->SetActive(false);
    manager = root->AddComponent<game::flow::GameManager>();
    system = game::skins::SkinSystem::Instantiate(store, *root);
    system->Create(&save, &save, &skins, &tries, nullptr);
    manager->SetReferences(
        {&config, &services, nullptr, &save, &store, nullptr, nullptr, nullptr, nullptr, system});
    root->SetActive(true);
  }
  // A level object with a two-node path, as the level loader would make it.
  game::flow::LevelManager* MakeLevel() {
    engine::scene::GameObject* object = driver.world().CreateGameObject("Level_8_TrySkin_");
    object->SetActive(false);
    auto* level = object->AddComponent<game::flow::LevelManager>();
    level->m_path.nodes = {{.position = {0, 0, 0}, .handleOut = {0, 0, 4}}, {.position = {0, 0, 20}}};
    object->SetActive(true);
    return level;
  }
  int Index(const std::string& name) const {
    int index = skins.GetSkinIndexByName(name);
    EXPECT_GE(index, 0) << name;
    return index;
  }
  // Owned and worn through the skin rules, as the shop would do it.
  void UnlockAndEquip(const std::string& name) {
    system->UnlockSkin(Index(name), "skin_selection_buy");
    system->EquipSkin(Index(name));
  }

  save_test::TempDataFolder folder;
  engine::content::ContentStore store{ShippedContent()};
  game::skins::SkinsDataConfig skins;
  game::skins::TrySkinsConfig tries;
  game::data::GameConfig config;
  sdk::Services services;
  game::data::SaveDataManager save;
  game::flow::GameManager* manager = nullptr;
  game::skins::SkinSystem* system = nullptr;
  testing_support::FrameDriver driver;  // last: its objects go before the records they point at
};

}  // namespace skin_test
