#pragma once
// Owns the one live SaveData and its file: creates fresh data, loads and repairs the stored record at
// start-up, writes it when a caller asks, and offers the currency, skin, try-skin, settings and
// counter operations that the rest of the game uses instead of touching the record.
//
// The game manager holds one instance. Before Create and Load it hands over the game configuration
// and the skin system (loading repairs the record against the skin catalogue). The manager never
// saves on its own: the callers listed with Save do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/events/ProgressEvents.h"
#include "game/data/ISettings.h"
#include "game/data/ISkinSaveData.h"
#include "game/data/Reward.h"
#include "game/data/SaveData.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/save/IRewardServices.h"
#include "game/data/save/ISkinSystemView.h"

namespace game::data {

class SaveDataManager : public ISkinSaveData, public ISettings, private IRewardServices {
 public:
  // Skin categories of the catalogue.
  static constexpr int skin_category_trail = 0;
  static constexpr int skin_category_sword = 1;
  // Format versions the load-time migration knows.
  static constexpr float kVersionWithSwordSkins = 1.1f;

  struct References {
    const GameConfig* gameConfig = nullptr;  // keys for the chest room, floating coin rewards
    ISkinSystemView* skinSystem = nullptr;   // catalogue, try-skin list, unlock and equip
  };

  SaveDataManager();
  SaveDataManager(const SaveDataManager&) = delete;
  SaveDataManager& operator=(const SaveDataManager&) = delete;

  void SetReferences(const References& references) { refs_ = references; }

  // --- Life cycle ---
  // Paths from the product name (file "<product>.dat" in the persistent data folder), fresh data.
  void Create();
  // Replaces the record by fresh data, in place, so references to Data() stay valid.
  void ResetSaveData();
  // Reads the file and repairs the record against the catalogue. An unreadable file is logged and kept
  // aside as "<file>.corrupt"; when the file is missing or unreadable the backup "<file>.bak" is read
  // (and kept aside in turn when it is unreadable), and only without a readable backup does fresh
  // data start. Each case is logged. Nothing is written here: the repaired record reaches the file at
  // the next save.
  void Load();
  // Writes the whole record; the file it replaces becomes the backup. A save that fails is logged and
  // changes nothing, and the next save writes the whole record again. Never overwrites an unreadable
  // file that could not be kept aside.
  // Called at: level completed (count, keys); gameplay start (TryResetSkinProgress, and the start
  // counters); level finish reported; focus lost during a level; skin unlocked or equipped; rewarded
  // coins in the shop; weapon unlocked; win and bonus-win screens closed or their ads rewarded; chest
  // opened; settings window closed after a change; review prompt shown; cheats' unlock everything.
  void Save() override;

  SaveData& Data() { return _saveData; }
  const SaveData& Data() const { return _saveData; }
  const std::filesystem::path& FolderPath() const { return _folderPath; }
  const std::filesystem::path& FilePath() const { return _filePath; }

  // --- Currency ---
  int64_t GetCoins() const override { return _saveData.m_coins; }
  // No lower bound: callers spend by passing a negative amount after checking the balance. Posts the
  // queued currency event with the new balance, `value` and `delay` (seconds).
  void AddCoins(int64_t value, float delay) override;
  // The skin system's form: nothing for 0, else AddCoins(coinsToAdd, 0).
  void AddCoins(int64_t coinsToAdd) override;
  // Nothing for 0; otherwise the balance is kept within 0..m_numKeysForChestRoom and the event reports
  // the requested `value`, not the clamped difference.
  void AddKeys(int64_t value, float delay);
  static void SendCurrencyAddedEvent(core::CurrencyType currencyType, int64_t currentValue, int64_t valueToAdd,
                                     float delay);

  // --- Skins ---
  const std::vector<int32_t>& GetUnlockSkinIndices() const override { return _saveData.m_unlockedGenericSkins; }
  void AddUnlockedSkinIndex(int skinIndex) override;
  int GetEquippedSkin(int category) const override;
  void SetEquippedSkin(int skinIndex) override;
  // The first sword skin of the catalogue becomes equipped and unlocked; -1 when there is none.
  void SetEquippedSwordSkinToFirst();
  // 0 for a skin without a stored count.
  int GetRVWatchCount(int skinIndex) const override;
  void SetRVWatchCount(int skinIndex, int rvWatchCount) override;
  int GetLevelCount() const override { return _saveData.m_levelCount; }
  void UnlockAllSkins();
  // Cheats: every skin, the review prompt marked as seen, 1000 levels completed.
  void UnlockAll();
  // A uniformly drawn sword skin that a random unlock may give, or nullopt when there is none.
  std::optional<Reward> GetRandomSwordSkinReward() const;
  // That skin on a coin flip, otherwise one of the configured floating coin rewards.
  Reward GetRandomRewardOrCoins() const;

  // --- Skin progress and try skins ---
  void SetSkinProgress(float progress) { _saveData.m_skinProgress = progress; }
  bool IsSkinProgressEquals(float progress) const;
  // At gameplay start: a full bar starts over. Always saves.
  void TryResetSkinProgress();
  int TrySkinIndex() const override { return _saveData.trySkinIndex; }
  void SetTrySkinIndex(int index) { _saveData.trySkinIndex = index; }
  // The next try index whose skin is locked: the smallest above `trySkinIndex`, else the smallest
  // below it, else `trySkinIndex` itself. The entry at `trySkinIndex` is never chosen.
  int NextTrySkinIndex(const std::vector<std::string>& trySkinNames, int trySkinIndex,
                       const ISkinSystemView& skinsConfig) const;
  // Advances the stored try index; does not save.
  void IncreaseOrResetTrySkinIndex();
  bool HasLockedTrySkin() const;

  // --- Settings and counters ---
  bool IsSfxOn() const override { return _saveData.m_settings.sfxOn; }
  bool IsMusicOn() const override { return _saveData.m_settings.musicOn; }
  bool IsVibrationOn() const override { return _saveData.m_settings.vibration; }
  bool IsThrowingKnifeTutorialActive() const { return _saveData.m_equippedWeaponType == WeaponType::ThrowingKnife; }
  void IncreaseLevelStartCounter() { ++_saveData.levelStartCounter; }
  void IncreaseLevelFinishCounter() { ++_saveData.levelFinishCounter; }

  // True while an unreadable save file could not be kept aside, so saves are held back.
  bool IsHoldingBackSaves() const { return _unreadableFileNotKeptAside; }

 private:
  // IRewardServices, for SaveData::GiveReward.
  bool IsSkinUnlocked(int skinIndex) const override;
  void UnlockAndEquipSkin(int skinIndex, std::string_view unlockSource) override;

  const GameConfig& Config() const;
  int SkinsCount() const { return refs_.skinSystem ? refs_.skinSystem->SkinsCount() : 0; }
  bool IsUnlocked(int skinIndex) const;
  int FirstSkinOfCategory(int category) const;
  bool IsSkinOfCategory(int skinIndex, int category) const;
  void UseLoaded(SaveData&& data);
  void RepairAfterLoad();

  References refs_;
  SaveData _saveData;
  std::filesystem::path _folderPath;
  std::filesystem::path _filePath;
  bool _unreadableFileNotKeptAside = false;
};

}  // namespace game::data
