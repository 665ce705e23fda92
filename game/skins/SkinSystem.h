#pragma once
// The skin catalogue and the rules for owning and wearing skins: buying for coins, random unlocks
// whose price grows with the collection, unlocks for watched rewarded ads, the level-progress skin,
// try skins, and equipping one skin per category. Ownership, equipment and watch counts live in the
// save data and are read on every call; the system itself only keeps the shop's selection.
//
// One component on the game manager's object. Create registers it as Instance and must run before
// the save data loads (loading repairs the record against the catalogue). Authored on its template:
//
//   { "type": "SkinSystem", "m_requiredLevelOffset": 1,
//     "m_unlockRandomCostsPerCategory": [ { "m_unlockRandomCosts": [200, 400] },    <- trail
//                                         { "m_unlockRandomCosts": [250, 500] } ] } <- sword
//
// Unlocking saves and queues SkinUnlockedEvent; equipping saves (when it changes anything) and
// queues SkinEquippedEvent. Out-of-range or locked indices change nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/data/ISettings.h"
#include "game/data/ISkinSaveData.h"
#include "game/data/save/ISkinSystemView.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinUnlockRandomCosts.h"
#include "game/skins/SkinsDataConfig.h"
#include "game/skins/TrySkinsConfig.h"

namespace engine::content {
class ContentStore;
}
namespace engine::scene {
class GameObject;
}
namespace game::ads {
class AppLovinManager;
}

namespace game::skins {

class SkinPreviewObject;
class SkinPreviewCamera;

class SkinSystem : public engine::scene::Component, public data::ISkinSystemView {
 public:
  static constexpr const char* kTemplate = "SkinSystem";

  static SkinSystem* Instance() { return s_instance; }
  static void ResetForTests() { s_instance = nullptr; }
  // The skin system of the template at `address`, built under `parent`. When the template is missing
  // or has no SkinSystem (logged), a bare one without price tables is made instead, so the game runs.
  static SkinSystem* Instantiate(const engine::content::ContentStore& store, engine::scene::GameObject& parent,
                                 const std::string& address = kTemplate);

  // Authored.
  engine::scene::Ref<SkinPreviewObject> m_skinPreviewObject;  // set by the shop that shows the preview
  engine::scene::Ref<SkinPreviewCamera> m_skinPreviewCamera;
  int32_t m_requiredLevelOffset = 0;  // added to a skin's required level where the shop shows it
  std::vector<SkinUnlockRandomCosts> m_unlockRandomCostsPerCategory;  // [0] trail, [1] sword

  // Shop state: true while the shop window is open; the catalogue index last tapped there.
  bool IsSkinUIActive = false;
  int32_t SelectedSkinIndex = 0;

  // Stores the references and makes `skinsDataConfig` active (Init). The ad manager is kept for
  // later use. Everything may be null; then the catalogue is empty and nothing can be owned.
  void Create(data::ISkinSaveData* saveData, const data::ISettings* settings, SkinsDataConfig* skinsDataConfig,
              const TrySkinsConfig* trySkinsConfig, ads::AppLovinManager* appLovinManager);

  // --- Catalogue ---
  const SkinsDataConfig* GetSkinsDataConfig() const { return _skinsDataConfig; }
  const TrySkinsConfig* GetTrySkinsConfig() const { return _trySkinsConfig; }
  data::ISkinSaveData* SaveData() const { return _saveData; }
  const data::ISettings* Settings() const { return _settings; }
  const std::vector<SkinData>& SkinsData() const;
  int SkinsCount() const override;
  // No range check: callers ask HasSkinData first.
  const SkinData& GetSkinData(int skinIndex) const { return SkinsData()[static_cast<size_t>(skinIndex)]; }
  bool HasSkinData(int skinIndex) const { return skinIndex >= 0 && skinIndex < SkinsCount(); }
  int GetSkinCategory(int skinIndex) const override { return GetSkinData(skinIndex).m_category; }
  int GetSkinIndexByName(std::string_view skinName) const override;
  std::vector<std::string> GetTrySkinNames() const override;
  // Catalogue index of the try skin at the saved try index; -1 when the index is outside the try
  // list or its name is not in the catalogue.
  int GetTrySkinIndexToAllSkins() const;
  // Some try-list entry names a skin that is not unlocked (a name missing from the catalogue counts).
  bool HasLockedTrySkin() const;

  // --- Ownership (lists are new, in ascending catalogue order) ---
  bool HasUnlockedSkin(int skinIndex) const override;
  std::vector<int> GetTotalSkinIndices(int category) const;
  std::vector<int> GetUnlockedSkinIndices(int category) const;
  std::vector<int> GetLockedSkinIndices() const;
  std::vector<int> GetLockedSkinIndices(int category) const;
  // Locked skins of the category without WatchRV whose required level count has been reached.
  std::vector<int> GetSkinsForRandomUnlock(int category) const override;
  bool HasSkinsToUnlockRandom(int category) const { return !GetSkinsForRandomUnlock(category).empty(); }
  // Entry n of the category's price table, n = unlocked skins of the category; 0 past its end.
  int GetCurrentUnlockRandomCost(int categoryIndex) const;
  bool IsAbleToUnlockRandom(int categoryIndex) const;
  bool CanBuySkinWithCoins(int skinIndex) const;
  bool CanBuyAnySkin() const;
  // A uniform draw from GetSkinsForRandomUnlock(sword); callers make sure there is one (-1 otherwise).
  int GetRandomSwordSkinIndex() const;
  const SkinData* GetRandomSwordSkinData() const;

  // --- Changes ---
  void UnlockSkin(int skinIndex, std::string_view unlockSource) override;
  bool BuySkin(int skinIndex, std::string_view unlockSource);
  bool EquipSkin(int skinIndex) override;
  // One more watched ad for the skin, saved at once; at its watch count it is unlocked and equipped.
  void AddRvWatchCount(int skinIndex, std::string_view unlockSource);
  // The skin the win screen's progress bar offers, with the bar's value after (`progress`) and
  // before (`prevProgress`) the level just won, for a bar that fills every `levelStep` levels.
  int GetNextSkinToUnlockViaProgress(float& progress, float& prevProgress, int levelStep) const;
  // The shop opened: the preview shows the selected skin and its camera renders only while the shop
  // is open.
  void SetSkinPreviewToSelectedInUnlockUI();

  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_requiredLevelOffset", m_requiredLevelOffset);
    v("m_unlockRandomCostsPerCategory", m_unlockRandomCostsPerCategory);
  }

 private:
  bool IsInUnlockedList(int skinIndex) const;

  static SkinSystem* s_instance;
  SkinsDataConfig* _skinsDataConfig = nullptr;
  const TrySkinsConfig* _trySkinsConfig = nullptr;
  ads::AppLovinManager* _appLovinManager = nullptr;
  data::ISkinSaveData* _saveData = nullptr;
  const data::ISettings* _settings = nullptr;
};

}  // namespace game::skins
