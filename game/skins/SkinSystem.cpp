/*
 * Answers questions about skins from the catalogue behind _skinsDataConfig and the player's record
 * behind _saveData, both held as raw pointers that are not deleted here. The per-category queries
 * build on each other: GetTotalSkinIndices filters by category, the locked and unlocked lists
 * filter that by ownership, and the random-unlock candidates, price and affordability follow from
 * those. Purchases and watched ads end in UnlockSkin, which saves first and queues its event
 * afterwards. Until Create has run, the catalogue is empty and no skin counts as unlocked.
 */
#include "game/skins/SkinSystem.h"

#include <algorithm>
#include <memory>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"

namespace game::skins {

using engine::core::Log;

SkinSystem* SkinSystem::s_instance = nullptr;

SkinSystem* SkinSystem::Instantiate(const engine::content::ContentStore& store, engine::scene::GameObject& parent,
                                    const std::string& address) {
  std::string error;
  if (engine::content::TemplatePtr source = store.LoadTemplate(address, error)) {
    engine::scene::GameObject* made =
        engine::content::TemplateInstantiator::Instantiate(*source, parent.world(), &parent);
    if (SkinSystem* system = made ? made->GetComponent<SkinSystem>() : nullptr) return system;
    error = "template \"" + address + "\" has no SkinSystem component";
    // The copy already hangs under `parent`, so it has to go before the bare replacement is made,
    // or both would stay in the scene.
    if (made) parent.world().Destroy(made);
  }
  Log::Error("SkinSystem: Instantiate: " + error + "; random unlocks are free");
  return parent.world().CreateGameObject(address, &parent)->AddComponent<SkinSystem>();
}

void SkinSystem::Create(data::ISkinSaveData* saveData, const data::ISettings* settings,
                        SkinsDataConfig* skinsDataConfig, const TrySkinsConfig* trySkinsConfig,
                        ads::AppLovinManager* appLovinManager) {
  // The latest system to run Create becomes the one Instance returns, even if another is still
  // registered.
  s_instance = this;
  _saveData = saveData;
  _settings = settings;
  _skinsDataConfig = skinsDataConfig;
  _trySkinsConfig = trySkinsConfig;
  _appLovinManager = appLovinManager;
  if (_skinsDataConfig) _skinsDataConfig->Init();
  if (!_saveData) Log::Error("SkinSystem: Create: no save data; no skin can be owned or worn");
  // skin_category_sword is the highest category index, so the table list needs at least two
  // entries; with one entry, 1 <= 1 holds and the warning appears.
  if (m_unlockRandomCostsPerCategory.size() <= static_cast<size_t>(skin_category_sword)) {
    Log::Warning("SkinSystem: Create: random unlock prices are set for " +
                 std::to_string(m_unlockRandomCostsPerCategory.size()) + " categories; the others unlock for free");
  }
}

void SkinSystem::OnDestroy() {
  // Compares first, because a newer system may have registered before this one is destroyed, and
  // that registration must survive.
  if (s_instance == this) s_instance = nullptr;
}

// --- Catalogue ---

const std::vector<SkinData>& SkinSystem::SkinsData() const {
  // The method returns a reference, so the empty list must outlive the call; a local vector would
  // leave callers with a dangling reference.
  static const std::vector<SkinData> kNone;
  return _skinsDataConfig ? _skinsDataConfig->SkinsData() : kNone;
}

int SkinSystem::SkinsCount() const { return static_cast<int>(SkinsData().size()); }

int SkinSystem::GetSkinIndexByName(std::string_view skinName) const {
  return _skinsDataConfig ? _skinsDataConfig->GetSkinIndexByName(skinName) : -1;
}

std::vector<std::string> SkinSystem::GetTrySkinNames() const {
  return _trySkinsConfig ? _trySkinsConfig->SkinNames() : std::vector<std::string>{};
}

int SkinSystem::GetTrySkinIndexToAllSkins() const {
  if (!_trySkinsConfig || !_saveData) return -1;
  // The stored position may come from a longer list of an older build.
  int tryIndex = _saveData->TrySkinIndex();
  if (tryIndex < 0 || tryIndex >= static_cast<int>(_trySkinsConfig->data.size())) return -1;
  return GetSkinIndexByName(_trySkinsConfig->data[static_cast<size_t>(tryIndex)].SkinName);
}

bool SkinSystem::HasLockedTrySkin() const {
  if (!_trySkinsConfig) return false;
  for (const TrySkinData& entry : _trySkinsConfig->data) {
    // Without save data the lookup answers false, so the first entry of a list that is not empty
    // already counts as locked.
    if (!IsInUnlockedList(GetSkinIndexByName(entry.SkinName))) return true;
  }
  return false;
}

// --- Ownership ---

bool SkinSystem::IsInUnlockedList(int skinIndex) const {
  if (!_saveData) return false;
  const std::vector<int32_t>& unlocked = _saveData->GetUnlockSkinIndices();
  return std::find(unlocked.begin(), unlocked.end(), skinIndex) != unlocked.end();
}

bool SkinSystem::HasUnlockedSkin(int skinIndex) const { return IsInUnlockedList(skinIndex); }

std::vector<int> SkinSystem::GetTotalSkinIndices(int category) const {
  std::vector<int> indices;
  for (int i = 0; i < SkinsCount(); ++i) {
    if (GetSkinData(i).m_category == category) indices.push_back(i);
  }
  return indices;
}

std::vector<int> SkinSystem::GetUnlockedSkinIndices(int category) const {
  // Walking the catalogue (not the stored list) leaves out indices a damaged or older file may hold.
  std::vector<int> indices;
  for (int i : GetTotalSkinIndices(category)) {
    if (HasUnlockedSkin(i)) indices.push_back(i);
  }
  return indices;
}

std::vector<int> SkinSystem::GetLockedSkinIndices() const {
  std::vector<int> indices;
  for (int i = 0; i < SkinsCount(); ++i) {
    if (!HasUnlockedSkin(i)) indices.push_back(i);
  }
  return indices;
}

std::vector<int> SkinSystem::GetLockedSkinIndices(int category) const {
  std::vector<int> indices;
  for (int i : GetTotalSkinIndices(category)) {
    if (!HasUnlockedSkin(i)) indices.push_back(i);
  }
  return indices;
}

std::vector<int> SkinSystem::GetSkinsForRandomUnlock(int category) const {
  const int levelCount = _saveData ? _saveData->GetLevelCount() : 0;
  std::vector<int> indices;
  for (int i : GetLockedSkinIndices(category)) {
    const SkinData& skin = GetSkinData(i);
    if (skin.HasFlag(SkinFlags::WatchRV)) continue;
    // Reaching the required count is enough: with 5 levels completed, a skin that needs 5 stays in
    // the draw and one that needs 6 is left out.
    if (skin.m_requiredCompletedLevelCount > levelCount) continue;
    indices.push_back(i);
  }
  return indices;
}

int SkinSystem::GetCurrentUnlockRandomCost(int categoryIndex) const {
  if (categoryIndex < 0 || categoryIndex >= static_cast<int>(m_unlockRandomCostsPerCategory.size())) return 0;
  const std::vector<int32_t>& costs =
      m_unlockRandomCostsPerCategory[static_cast<size_t>(categoryIndex)].m_unlockRandomCosts;
  size_t owned = GetUnlockedSkinIndices(categoryIndex).size();
  // With costs {250, 500}, one unlocked skin in the category gives costs[1] = 500; with two, the
  // index is past the end and the price is 0.
  return owned < costs.size() ? costs[owned] : 0;
}

bool SkinSystem::IsAbleToUnlockRandom(int categoryIndex) const {
  // Having no candidates is tested apart from the price, since a price of 0 would otherwise make
  // an empty draw look affordable.
  if (!_saveData || !HasSkinsToUnlockRandom(categoryIndex)) return false;
  return _saveData->GetCoins() >= GetCurrentUnlockRandomCost(categoryIndex);
}

bool SkinSystem::CanBuySkinWithCoins(int skinIndex) const {
  if (!_saveData || !HasSkinData(skinIndex) || HasUnlockedSkin(skinIndex)) return false;
  const SkinData& skin = GetSkinData(skinIndex);
  return skin.HasFlag(SkinFlags::BuyWithCoins) && _saveData->GetCoins() >= skin.m_costCoins;
}

bool SkinSystem::CanBuyAnySkin() const {
  for (int i : GetLockedSkinIndices()) {
    if (CanBuySkinWithCoins(i)) return true;
  }
  return false;
}

int SkinSystem::GetRandomSwordSkinIndex() const {
  std::vector<int> candidates = GetSkinsForRandomUnlock(skin_category_sword);
  if (candidates.empty()) {
    Log::Error("SkinSystem: GetRandomSwordSkinIndex: no sword skin can be drawn");
    return -1;
  }
  // The size is passed as the upper bound, so this relies on Range excluding it; candidates[size]
  // would be past the end.
  return candidates[static_cast<size_t>(engine::core::Random::Range(0, static_cast<int>(candidates.size())))];
}

const SkinData* SkinSystem::GetRandomSwordSkinData() const {
  int index = GetRandomSwordSkinIndex();
  // The -1 of a failed draw does not pass HasSkinData and becomes null. The pointer refers into
  // the active catalogue list, so it must not be kept across another Init, which reassigns that
  // list.
  return HasSkinData(index) ? &GetSkinData(index) : nullptr;
}

// --- Changes ---

void SkinSystem::UnlockSkin(int skinIndex, std::string_view unlockSource) {
  // An owned skin stops here, so a repeated unlock neither adds a duplicate index nor queues a
  // second event.
  if (!_saveData || !HasSkinData(skinIndex) || HasUnlockedSkin(skinIndex)) return;
  _saveData->AddUnlockedSkinIndex(skinIndex);
  _saveData->Save();
  auto event = std::make_shared<core::SkinUnlockedEvent>();
  event->skinIndex = skinIndex;
  event->unlockSource = std::string(unlockSource);
  core::EventManager::Queue(std::move(event));
}

bool SkinSystem::BuySkin(int skinIndex, std::string_view unlockSource) {
  // This check also establishes what the next lines rely on: save data is present, the index is in
  // range, and the coins cover the price, so the balance cannot drop below zero.
  if (!CanBuySkinWithCoins(skinIndex)) return false;
  // The coins are taken before UnlockSkin because its Save then writes the payment and the new
  // skin together.
  _saveData->AddCoins(-GetSkinData(skinIndex).m_costCoins);
  UnlockSkin(skinIndex, unlockSource);
  return true;
}

bool SkinSystem::EquipSkin(int skinIndex) {
  if (!_saveData || !HasSkinData(skinIndex) || !HasUnlockedSkin(skinIndex)) return false;
  // Wearing the same skin again skips the write but still queues the event, so listeners must
  // accept an equip event that changes nothing.
  if (_saveData->GetEquippedSkin(GetSkinData(skinIndex).m_category) != skinIndex) {
    _saveData->SetEquippedSkin(skinIndex);
    _saveData->Save();
  }
  auto event = std::make_shared<core::SkinEquippedEvent>();
  event->skinIndex = skinIndex;
  core::EventManager::Queue(std::move(event));
  return true;
}

void SkinSystem::AddRvWatchCount(int skinIndex, std::string_view unlockSource) {
  if (!_saveData || !HasSkinData(skinIndex)) return;
  int watched = _saveData->GetRVWatchCount(skinIndex) + 1;
  _saveData->SetRVWatchCount(skinIndex, watched);
  // Uses >= so that a stored count already above the target, for instance after the catalogue
  // lowered it, still unlocks the skin.
  if (watched >= GetSkinData(skinIndex).GetRVWatchCount()) {
    UnlockSkin(skinIndex, unlockSource);
    // Must follow UnlockSkin, because EquipSkin refuses a skin that is still locked.
    EquipSkin(skinIndex);
  } else {
    // A watched ad is paid for with the player's time: the count must not wait for a later save
    // that a quit or a crash could prevent.
    _saveData->Save();
  }
}

int SkinSystem::GetNextSkinToUnlockViaProgress(float& progress, float& prevProgress, int levelStep) const {
  if (levelStep < 1) {
    Log::Error("SkinSystem: GetNextSkinToUnlockViaProgress: level step " + std::to_string(levelStep) +
               " is not positive; using 1");
    levelStep = 1;
  }
  // A damaged count below zero would give a bar below empty.
  const int levelCount = std::max(_saveData ? _saveData->GetLevelCount() : 0, 0);
  const float step = static_cast<float>(levelStep);
  // A plain remainder would show an empty bar at the moment it fills. With levelStep 5, level
  // count 5 gives progress 1.0 and prevProgress 4 / 5 = 0.8; level count 6 gives 0.2 and 0.0. The
  // levelCount > 0 test keeps a new game at 0.
  progress = levelCount > 0 && levelCount % levelStep == 0 ? 1.0f : static_cast<float>(levelCount % levelStep) / step;
  prevProgress = static_cast<float>(std::max(levelCount - 1, 0) % levelStep) / step;

  int candidate = -1;
  for (int i = 0; i < SkinsCount(); ++i) {
    const SkinData& skin = GetSkinData(i);
    const int required = skin.m_requiredCompletedLevelCount;
    // Keeps locked skins whose requirement equals the current level count or lies ahead. At level
    // count 5, a skin that needs 5 or 8 qualifies, while one that needs 3 is passed over; a
    // requirement below 1 means the skin is not tied to progress.
    if (required < 1 || required < levelCount || HasUnlockedSkin(i)) continue;
    // The nearest requirement wins, and the strict comparison leaves a tie with the skin that
    // comes first in the catalogue.
    if (candidate < 0 || required < GetSkinData(candidate).m_requiredCompletedLevelCount) candidate = i;
  }
  if (candidate >= 0) return candidate;
  // Asking first avoids the error that GetRandomSwordSkinIndex logs when nothing can be drawn. The
  // draw is new on each call, so a caller that needs a stable offer has to keep the returned
  // index.
  if (HasSkinsToUnlockRandom(skin_category_sword)) return GetRandomSwordSkinIndex();
  return -1;
}

void SkinSystem::SetSkinPreviewToSelectedInUnlockUI() {
  SkinPreviewObject* preview = m_skinPreviewObject.Get();
  SkinPreviewCamera* camera = m_skinPreviewCamera.Get();
  // Both references are needed before either flag is touched, so preview and camera change mode
  // together or not at all.
  if (!preview || !camera) return;
  preview->m_useSelectedSkin = true;
  camera->m_enableOnlyIfSkinUnlockUIIsActive = true;
}

}  // namespace game::skins
