/*
 * Owns the live SaveData and carries it through its life: Create sets the file paths and fresh
 * data, Load replaces that with the save file, the backup or fresh data again, and then repairs
 * values the catalogue no longer supports. Currency and skin calls change the record in memory,
 * and it reaches the disk only through Save. The record calls back into this object to grant
 * rewards, so it must be bound again whenever it is replaced. Skin rules and tuning values are
 * reached through refs_.
 */
#include "game/data/SaveDataManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/core/EventManager.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/save/CheckedMath.h"

namespace game::data {

using engine::core::Log;

SaveDataManager::SaveDataManager() { _saveData.BindRewardServices(this); }

// --- Life cycle ---

void SaveDataManager::Create() {
  // Load and Save both use these paths, so Create has to run before either of them.
  SaveDataFunctions::MakePaths(engine::platform::Application::productName(), _folderPath, _filePath);
  ResetSaveData();
}

void SaveDataManager::ResetSaveData() {
  _saveData = SaveData();
  // The assignment above also copies the fresh record's null service pointer. Without binding
  // again, skin rewards would be refused and coin rewards would skip the currency event.
  _saveData.BindRewardServices(this);
}

void SaveDataManager::Load() {
  // The save file first; when it is missing or unreadable, the backup that the last save left; only
  // then fresh data. An unreadable file is moved out of the way first, so the next save cannot
  // destroy whatever progress it still holds.
  const std::filesystem::path backup = SaveDataFunctions::BackupPath(_filePath);
  SaveFileReadResult read = SaveDataFunctions::Read(_filePath);
  std::string why;
  switch (read.status) {
    case SaveFileStatus::Loaded:
      Log::Info("SaveDataManager: Load: loaded " + _filePath.string());
      // The record must be in place before the repair, which works on _saveData directly.
      UseLoaded(std::move(*read.data));
      RepairAfterLoad();
      return;
    case SaveFileStatus::Missing:
      why = "there is no save file " + _filePath.string();
      break;
    case SaveFileStatus::Unreadable: {
      std::optional<std::filesystem::path> keptAs = SaveDataFunctions::KeepAside(_filePath);
      // Remembered for Save, which must not replace a file that may still hold progress.
      _unreadableFileNotKeptAside = !keptAs.has_value();
      Log::Warning("SaveDataManager: Load: " + _filePath.string() + " is not a readable save file (" + read.error +
                   ")" +
                   (keptAs ? "; the file is kept as " + keptAs->string()
                           : "; it could not be kept aside, so it will not be overwritten"));
      why = _filePath.string() + " is unreadable";
      break;
    }
  }

  // Reached only when the main file gave no record. Nothing is written here, so a record taken
  // from the backup gets back to the main file with the next Save.
  SaveFileReadResult fromBackup = SaveDataFunctions::Read(backup);
  switch (fromBackup.status) {
    case SaveFileStatus::Loaded:
      Log::Warning("SaveDataManager: Load: " + why + "; using the backup " + backup.string());
      UseLoaded(std::move(*fromBackup.data));
      break;
    case SaveFileStatus::Missing:
      if (read.status == SaveFileStatus::Missing) {
        Log::Info("SaveDataManager: Load: " + why + "; starting from fresh data");
      } else {
        Log::Warning("SaveDataManager: Load: " + why + " and there is no backup; starting from fresh data");
      }
      // Load may run over a record already in use, so the old values are cleared here instead of
      // being taken as fresh.
      ResetSaveData();
      break;
    case SaveFileStatus::Unreadable: {
      // Moved away for the same reason as the main file: a later save writes its own backup to
      // this path.
      std::optional<std::filesystem::path> keptAs = SaveDataFunctions::KeepAside(backup);
      Log::Warning("SaveDataManager: Load: " + why + " and the backup " + backup.string() +
                   " is not readable either (" + fromBackup.error + ")" +
                   (keptAs ? "; the backup is kept as " + keptAs->string() : std::string()) +
                   "; starting from fresh data");
      ResetSaveData();
      break;
    }
  }
  RepairAfterLoad();
}

void SaveDataManager::UseLoaded(SaveData&& data) {
  _saveData = std::move(data);
  _saveData.BindRewardServices(this);
}

void SaveDataManager::RepairAfterLoad() {
  SaveData& d = _saveData;
  // Settings and the two always-present lists are filled in by the reader when the file lacks them.

  if (d.m_version < kVersionWithSwordSkins) {
    // Raised to this step's own version, not to kCurrentVersion, so a migration added after it can
    // still compare against the number. Once saved, the step does not run again for this record.
    d.m_version = kVersionWithSwordSkins;
    SetEquippedSwordSkinToFirst();
  }

  const int skinsCount = SkinsCount();
  if (!d.m_skinRVWatchCounts) d.m_skinRVWatchCounts.emplace();
  // Only ever grows the list: 5 stored counts and 8 skins append three zeros. A list longer than
  // the catalogue keeps its extra counts.
  if (static_cast<int>(d.m_skinRVWatchCounts->size()) < skinsCount) d.m_skinRVWatchCounts->resize(skinsCount, 0);

  // Runs after the migration and for every version. With an empty catalogue no index passes, so
  // the sword becomes -1, while the trail check below is skipped and leaves its index alone.
  if (!IsSkinOfCategory(d.m_equippedSwordSkinIndex, skin_category_sword)) SetEquippedSwordSkinToFirst();

  // A trail index outside the catalogue (one that shrank, or a damaged file) would make the skin code
  // read past the catalogue; fall back to the first trail skin as the sword check does.
  if (skinsCount > 0 && !IsSkinOfCategory(d.m_equippedTrailSkinIndex, skin_category_trail)) {
    // This is -1 when the catalogue has no trail skin; the index is then stored as -1 and nothing
    // is added to the unlocked list.
    int first = FirstSkinOfCategory(skin_category_trail);
    Log::Warning("SaveDataManager: Load: equipped trail skin " + std::to_string(d.m_equippedTrailSkinIndex) +
                 " is not a trail skin of the catalogue, using " + std::to_string(first));
    d.m_equippedTrailSkinIndex = first;
    if (first >= 0 && !IsUnlocked(first)) d.m_unlockedGenericSkins.push_back(first);
  }

  int weapon = static_cast<int>(d.m_equippedWeaponType);
  if (weapon < 0 || weapon >= kWeaponTypeCount) {
    Log::Warning("SaveDataManager: Load: unknown weapon type " + std::to_string(weapon) + ", using the sword");
    d.m_equippedWeaponType = WeaponType::Sword;
  }
  // Values no build writes; a bar or a report fed with them would show nonsense.
  for (float* value : {&d.m_skinProgress, &d.timeSpentToLevelFinishOnGameClose, &d.progressToLevelFinishOnGameClose}) {
    // NaN and infinities become 0, while finite values stay as read. A NaN left in place would
    // also make the record compare unequal to itself.
    if (!std::isfinite(*value)) *value = 0.0f;
  }
}

void SaveDataManager::Save() {
  // Set when Load could not move the unreadable file away. The move is tried again here, and the
  // new save goes ahead once it works or the file is gone.
  if (_unreadableFileNotKeptAside) {
    std::error_code ec;
    if (std::filesystem::exists(_filePath, ec) && !SaveDataFunctions::KeepAside(_filePath)) {
      Log::Error("SaveDataManager: Save: " + _filePath.string() +
                 " could not be read and could not be kept aside; not overwriting it");
      // The flag stays set, so the next Save tries again. Until then the progress lives in memory
      // only.
      return;
    }
    _unreadableFileNotKeptAside = false;
  }
  SaveDataFunctions::Save(_saveData, _folderPath, _filePath);
}

// --- Currency ---

void SaveDataManager::AddCoins(int64_t value, float delay) {
  // The record changes at once; the delay only travels with the event. Coin rewards from
  // SaveData::GiveReward arrive here, and an amount of 0 still queues an event.
  _saveData.m_coins = SaturatingAdd(_saveData.m_coins, value);
  SendCurrencyAddedEvent(core::CurrencyType::Coin, _saveData.m_coins, value, delay);
}

void SaveDataManager::AddCoins(int64_t coinsToAdd) {
  if (coinsToAdd == 0) return;
  AddCoins(coinsToAdd, 0.0f);
}

void SaveDataManager::AddKeys(int64_t value, float delay) {
  if (value == 0) return;
  // In 64 bits: a damaged balance or a huge amount must clamp, not wrap around.
  int64_t keys = SaturatingAdd(_saveData.m_keys, value);
  // A negative setting becomes 0, because std::clamp needs its upper bound to be no lower than its
  // lower one.
  int64_t maxKeys = std::max(0, Config().m_numKeysForChestRoom);
  // With a limit of 3, a balance of 2 plus 5 keys ends at 3, and 2 minus 5 ends at 0. The event
  // then carries the clamped balance next to the amount asked for.
  _saveData.m_keys = std::clamp<int64_t>(keys, 0, maxKeys);
  SendCurrencyAddedEvent(core::CurrencyType::Key, _saveData.m_keys, value, delay);
}

void SaveDataManager::SendCurrencyAddedEvent(core::CurrencyType currencyType, int64_t currentValue,
                                             int64_t valueToAdd, float delay) {
  auto event = std::make_shared<core::AddCurrencyEvent>();
  event->currencyType = static_cast<int>(currencyType);
  event->data.newAmount = currentValue;
  event->data.amountAdded = valueToAdd;
  event->data.delay = delay;
  core::EventManager::Queue(std::move(event));
}

// --- Skins ---

void SaveDataManager::AddUnlockedSkinIndex(int skinIndex) { _saveData.m_unlockedGenericSkins.push_back(skinIndex); }

int SaveDataManager::GetEquippedSkin(int category) const {
  if (category == skin_category_trail) return _saveData.m_equippedTrailSkinIndex;
  if (category == skin_category_sword) return _saveData.m_equippedSwordSkinIndex;
  Log::Error("SaveDataManager: GetEquippedSkin: Failed to get equipped skin index for category: " +
             std::to_string(category));
  return -1;
}

void SaveDataManager::SetEquippedSkin(int skinIndex) {
  // The range check comes before the catalogue lookup. Ownership is not checked here, so callers
  // have to unlock the skin themselves.
  if (skinIndex < 0 || skinIndex >= SkinsCount()) {
    Log::Error("SaveDataManager: SetEquippedSkin: skin " + std::to_string(skinIndex) + " is not in the catalogue");
    return;
  }
  int category = refs_.skinSystem->GetSkinCategory(skinIndex);
  if (category == skin_category_trail) {
    _saveData.m_equippedTrailSkinIndex = skinIndex;
  } else if (category == skin_category_sword) {
    _saveData.m_equippedSwordSkinIndex = skinIndex;
  } else {
    Log::Error("SaveDataManager: SetEquippedSkin: Failed to set equipped skin index for category: " +
               std::to_string(category));
  }
}

void SaveDataManager::SetEquippedSwordSkinToFirst() {
  int first = FirstSkinOfCategory(skin_category_sword);
  // Stored even when it is -1, so an old index from another category does not remain equipped.
  _saveData.m_equippedSwordSkinIndex = first;
  // -1 means "no sword skin"; recording it as unlocked would make a missing try skin look owned.
  if (first >= 0 && !IsUnlocked(first)) _saveData.m_unlockedGenericSkins.push_back(first);
}

int SaveDataManager::GetRVWatchCount(int skinIndex) const {
  const auto& counts = _saveData.m_skinRVWatchCounts;
  // Absent counts and unknown skins read as never watched, so callers need no check before asking.
  if (!counts || skinIndex < 0 || skinIndex >= static_cast<int>(counts->size())) return 0;
  return (*counts)[static_cast<size_t>(skinIndex)];
}

void SaveDataManager::SetRVWatchCount(int skinIndex, int rvWatchCount) {
  auto& counts = _saveData.m_skinRVWatchCounts;
  int size = counts ? static_cast<int>(counts->size()) : 0;
  // An index is accepted when it lies in the stored list or in the catalogue, whichever is longer.
  if (skinIndex < 0 || skinIndex >= std::max(size, SkinsCount())) {
    Log::Error("SaveDataManager: SetRVWatchCount: skin " + std::to_string(skinIndex) + " is not in the catalogue");
    return;
  }
  if (!counts) counts.emplace();
  // Grows just far enough: with 5 stored counts, index 6 makes the list 7 long and index 5 reads
  // 0.
  if (skinIndex >= size) counts->resize(static_cast<size_t>(skinIndex) + 1, 0);
  (*counts)[static_cast<size_t>(skinIndex)] = rvWatchCount;
}

void SaveDataManager::UnlockAllSkins() {
  for (int i = 0; i < SkinsCount(); ++i) {
    // Writes to the list directly instead of going through the skin system's UnlockSkin, so no
    // unlock source is passed on. The check keeps the list free of duplicates.
    if (!IsUnlocked(i)) _saveData.m_unlockedGenericSkins.push_back(i);
  }
}

void SaveDataManager::UnlockAll() {
  UnlockAllSkins();
  _saveData.m_hasSeenReviewPrompt = true;
  _saveData.m_levelCount = 1000;
}

std::optional<Reward> SaveDataManager::GetRandomSwordSkinReward() const {
  if (refs_.skinSystem == nullptr) return std::nullopt;
  std::vector<int> candidates = refs_.skinSystem->GetSkinsForRandomUnlock(skin_category_sword);
  if (candidates.empty()) return std::nullopt;
  Reward reward;
  reward.type = RewardType::Skin;
  // The index stays inside the list only because Range leaves out its upper bound; the empty case
  // has already returned.
  reward.skinIndex = candidates[static_cast<size_t>(engine::core::Random::Range(0, static_cast<int>(candidates.size())))];
  return reward;
}

Reward SaveDataManager::GetRandomRewardOrCoins() const {
  std::optional<Reward> skin = GetRandomSwordSkinReward();
  // The toss happens only when a skin is available, and 0 out of 0 and 1 picks it. Otherwise the
  // reward is coins.
  if (skin && engine::core::Random::Range(0, 2) == 0) return *skin;
  Reward coins;
  coins.type = RewardType::Coins;
  // A new Reward has skin index 0, which is a real catalogue entry, so a coin reward has to say
  // -1.
  coins.skinIndex = -1;
  const std::vector<int>& values = Config().m_floatingRewardCoinValues;
  if (values.empty()) {
    Log::Warning("SaveDataManager: GetRandomRewardOrCoins: no floating coin rewards configured, giving 0 coins");
    return coins;
  }
  coins.currencyAmount = values[static_cast<size_t>(engine::core::Random::Range(0, static_cast<int>(values.size())))];
  return coins;
}

// --- Skin progress and try skins ---

bool SaveDataManager::IsSkinProgressEquals(float progress) const {
  // The tolerance absorbs rounding from adding up float steps: 0.995 counts as 1, 0.98 does not.
  return std::abs(_saveData.m_skinProgress - progress) < 0.01f;
}

void SaveDataManager::TryResetSkinProgress() {
  if (IsSkinProgressEquals(1.0f)) _saveData.m_skinProgress = 0.0f;
  // Saves whether or not the progress was reset, so other pending changes are written too.
  Save();
}

int SaveDataManager::NextTrySkinIndex(const std::vector<std::string>& trySkinNames, int trySkinIndex,
                                      const ISkinSystemView& skinsConfig) const {
  auto isLocked = [&](int tryIndex) {
    return !IsUnlocked(skinsConfig.GetSkinIndexByName(trySkinNames[static_cast<size_t>(tryIndex)]));
  };
  const int count = static_cast<int>(trySkinNames.size());
  // Searches forward from the next entry, then wraps round to the entries before the current one.
  // With 4 names and position 1 the order is 2, 3, 0. The max lets a negative position start at 0.
  for (int i = std::max(trySkinIndex + 1, 0); i < count; ++i) {
    if (isLocked(i)) return i;
  }
  for (int i = 0; i < std::min(trySkinIndex, count); ++i) {
    if (isLocked(i)) return i;
  }
  // Every other entry is owned, so the position stays put. The current entry itself is never
  // tested, and the value comes back unchanged even if it lies outside the list.
  return trySkinIndex;
}

void SaveDataManager::IncreaseOrResetTrySkinIndex() {
  if (refs_.skinSystem == nullptr) return;
  _saveData.trySkinIndex =
      NextTrySkinIndex(refs_.skinSystem->GetTrySkinNames(), _saveData.trySkinIndex, *refs_.skinSystem);
}

bool SaveDataManager::HasLockedTrySkin() const {
  if (refs_.skinSystem == nullptr) return false;
  for (const std::string& name : refs_.skinSystem->GetTrySkinNames()) {
    // Looks at every entry, including the current position that NextTrySkinIndex passes over.
    if (!IsUnlocked(refs_.skinSystem->GetSkinIndexByName(name))) return true;
  }
  return false;
}

// --- Rewards ---

bool SaveDataManager::IsSkinUnlocked(int skinIndex) const {
  // The skin system's own rule decides when there is one; the stored list is the fallback.
  return refs_.skinSystem ? refs_.skinSystem->HasUnlockedSkin(skinIndex) : IsUnlocked(skinIndex);
}

void SaveDataManager::UnlockAndEquipSkin(int skinIndex, std::string_view unlockSource) {
  if (refs_.skinSystem == nullptr) {
    Log::Error("SaveDataManager: GiveReward: no skin system to unlock skin " + std::to_string(skinIndex));
    return;
  }
  // Unlocking comes first, so the skin is already owned when it is equipped.
  refs_.skinSystem->UnlockSkin(skinIndex, unlockSource);
  refs_.skinSystem->EquipSkin(skinIndex);
}

// --- Helpers ---

const GameConfig& SaveDataManager::Config() const {
  // Static, so the returned reference stays valid after the call. The choice is made on each call,
  // so a config set later takes effect.
  static const GameConfig defaults;
  return refs_.gameConfig ? *refs_.gameConfig : defaults;
}

bool SaveDataManager::IsUnlocked(int skinIndex) const {
  const auto& unlocked = _saveData.m_unlockedGenericSkins;
  return std::find(unlocked.begin(), unlocked.end(), skinIndex) != unlocked.end();
}

int SaveDataManager::FirstSkinOfCategory(int category) const {
  for (int i = 0; i < SkinsCount(); ++i) {
    // The pointer is used without a check, so SkinsCount() has to be 0 while no skin system is
    // set. The lowest matching index wins.
    if (refs_.skinSystem->GetSkinCategory(i) == category) return i;
  }
  return -1;
}

bool SaveDataManager::IsSkinOfCategory(int skinIndex, int category) const {
  // The order matters: both bounds are tested before the catalogue is asked, so a damaged index
  // such as -1 never reaches GetSkinCategory.
  return skinIndex >= 0 && skinIndex < SkinsCount() && refs_.skinSystem->GetSkinCategory(skinIndex) == category;
}

}  // namespace game::data
