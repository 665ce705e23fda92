#pragma once
// The weapon selection and keep-skin windows from their shipped templates on a started UI manager: a
// recording audio manager, save data in a throw-away folder bound to the shipped skin catalogue, a
// level object carrying the weapon options, and a stand-in reward-received window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/ContentStore.h"
#include "engine/ui/SpriteCache.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/SkinsDataConfig.h"
#include "game/skins/TrySkinsConfig.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/screens/KeepSkinWindow.h"
#include "game/ui/screens/WeaponSelectionWindow.h"
#include "support/RecordingAudio.h"
#include "tests/game/data/SaveTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"

namespace offer_test {

// Remembers the rewards it was made with.
class StandInRewardReceived : public game::ui::UIWindow, public game::ui::IRewardReceivedWindow {
 public:
  void Create(const game::data::Reward& reward) override { rewards.push_back(reward); }
  // One entry for each call of Create, so the size tells how often a reward was shown.
  std::vector<game::data::Reward> rewards;
};

// The world belongs to the base class and outlives the members declared here, which decides the
// order of work in the destructor.
class OfferWindowsFixture : public ui_test::UiFixture {
 protected:
  OfferWindowsFixture() {
    app::RegisterComponentTypes();
    engine::content::ContentStore::SetCurrent(&store);
    engine::ui::SpriteCache::SetContentRoot(std::string(HEWN_SOURCE_DIR) + "/content");
    // The skin system keeps static state, so anything left by an earlier test is dropped before a
    // new one is made.
    game::skins::SkinSystem::ResetForTests();

    audioSystem =
        std::make_unique<engine::audio::AudioSystem>(std::make_unique<engine::audio::NullAudioDevice>(), bank);
    engine::scene::GameObject* audioObject = driver.world().CreateGameObject("Audio");
    // Kept inactive until the audio system is set, so the component does not wake up without it.
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<testing_support::RecordingAudio>();
    audio->SetAudioSystem(audioSystem.get());
    audioObject->SetActive(true);

    engine::content::ContentErrors errors;
    store.LoadRecord("config/GameConfig.json", config, errors);
    game::skins::SkinsDataConfig::Load(store, "SkinsDataConfig", skins, errors);
    // The try-skins table is loaded after the catalogue because it is given the catalogue to work
    // with.
    game::skins::TrySkinsConfig::Load(store, "TrySkinsConfig", skins, tries, errors);
    // The three loads share one list, and each problem in it fails the test with its own text.
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    engine::scene::GameObject* skinObject = driver.world().CreateGameObject("Skins");
    system = skinObject->AddComponent<game::skins::SkinSystem>();
    // The skin system and the save manager refer to each other, so both links are made before the
    // save data is created.
    system->Create(&save, &save, &skins, &tries, nullptr);
    save.SetReferences({&config, system});
    save.Create();

    game::ui::UIPrefabs prefabs;
    prefabs.WeaponSelectionWindow = FromStore("WeaponSelectionWindow");
    prefabs.KeepSkinWindow = FromStore("KeepSkinWindow");
    prefabs.RewardReceivedWindow = ui_test::Prefab<StandInRewardReceived>("RewardReceivedWindow");
    manager->SetPrefabs(prefabs);
  }
  ~OfferWindowsFixture() override {
    // Loops over a copy of the root list, because destroying objects may change the list itself.
    for (auto* root : std::vector<engine::scene::GameObject*>(driver.world().rootObjects())) driver.world().Destroy(root);
    // Destroys them now, while the store and the audio system still exist; the members go only
    // after this body.
    driver.world().FlushDestroyed();
    game::skins::SkinSystem::ResetForTests();
    // Clears the current store only if it is still this one, so a store set by someone else stays.
    if (engine::content::ContentStore::Current() == &store) engine::content::ContentStore::SetCurrent(nullptr);
  }

  // A template that fails to load is reported here with its reason, at the address that caused it.
  game::ui::UIPrefab FromStore(const std::string& address) {
    std::string error;
    auto source = store.LoadTemplate(address, error);
    EXPECT_TRUE(source) << error;
    return game::ui::UIPrefab::FromTemplate(source);
  }

  // A level that offers `options`, as the level loader would leave it.
  game::flow::LevelManager* MakeLevel(std::vector<game::data::WeaponType> options) {
    engine::scene::GameObject* object = driver.world().CreateGameObject("Level_9_Weapon_");
    // The level stays inactive until its path and options are filled in, so it finds both when it
    // wakes up.
    object->SetActive(false);
    auto* level = object->AddComponent<game::flow::LevelManager>();
    // Two nodes are enough for a path: a straight run along z from 0 to 20.
    level->m_path.nodes = {{.position = {0, 0, 0}, .handleOut = {0, 0, 4}}, {.position = {0, 0, 20}}};
    for (auto type : options) level->m_weaponOptions.push_back({type});
    object->SetActive(true);
    return level;
  }

  // The weapon selection window as the UI manager adds it for the level, rolling `steps` steps.
  game::ui::screens::WeaponSelectionWindow* OpenWeaponSelection(int steps = 18,
                                                                const game::ui::UIPrefab* prefab = nullptr) {
    auto* window = dynamic_cast<game::ui::screens::WeaponSelectionWindow*>(
        manager->AddUIElement(prefab ? *prefab : manager->prefabs().WeaponSelectionWindow,
                              game::ui::UILifeTime::Permanent, false, game::ui::UILayer::WeaponSelection));
    EXPECT_NE(window, nullptr);
    if (window) {
      window->SetGameData(&config, &save);
      // The count is captured by value, since the window calls the function after this helper has
      // returned.
      window->SetRollSteps([steps] { return steps; });
      // Opened again with the test's data, as the game's would have been there from the start.
      window->gameObject().SetActive(false);
      window->gameObject().SetActive(true);
    }
    Frame();
    return window;
  }

  // The window gets the save data and the skin system before Enable, which is handed the skin on
  // offer. The frame that follows lets it show before the test looks.
  game::ui::screens::KeepSkinWindow* OpenKeepSkin(int skinIndex) {
    auto* window = dynamic_cast<game::ui::screens::KeepSkinWindow*>(manager->AddUIElement(
        manager->prefabs().KeepSkinWindow, game::ui::UILifeTime::Permanent, false, game::ui::UILayer::Default));
    EXPECT_NE(window, nullptr);
    if (window) {
      window->SetGameData(&save, system);
      game::data::Reward reward;
      reward.type = game::data::RewardType::Skin;
      reward.skinIndex = skinIndex;
      window->Enable(reward);
    }
    Frame();
    return window;
  }

  // A fresh reading of the save file.
  game::data::SaveData Reloaded() {
    game::data::SaveDataManager other;
    other.SetReferences({&config, system});
    other.Create();
    other.Load();
    return other.Data();
  }

  // Runs until `window` is gone (or `seconds` pass).
  bool RunUntilGone(const engine::scene::Component* window, double seconds) {
    // The reference takes a non-const pointer, hence the cast; the window is only watched through
    // it, not changed. The caller's own pointer must not be used once this returns true.
    engine::scene::Ref<engine::scene::Component> ref(const_cast<engine::scene::Component*>(window));
    // Counts 60 frames to a second, so 1.0 allows up to 60 frames, and stops early when the window
    // is gone.
    for (int i = 0; i < static_cast<int>(seconds * 60) && ref; ++i) Frame();
    return !ref;
  }

  // Declared first, so the folder is there before the other members here are made and goes after
  // all of them.
  save_test::TempDataFolder folder;
  engine::content::ContentStore store{std::string(HEWN_SOURCE_DIR) + "/content"};
  // Declared before the audio system that is built on it, so it is also destroyed after it.
  engine::audio::SoundBank bank;
  std::unique_ptr<engine::audio::AudioSystem> audioSystem;
  // Owned by its object in the world, as is the skin system below; neither pointer is valid once
  // the world has been emptied.
  testing_support::RecordingAudio* audio = nullptr;
  game::skins::SkinsDataConfig skins;
  game::skins::TrySkinsConfig tries;
  game::skins::SkinSystem* system = nullptr;
};

}  // namespace offer_test
