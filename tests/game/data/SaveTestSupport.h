#pragma once
// Shared pieces of the save-data tests: a skin system stand-in with a small catalogue, a temporary
// data folder, a record with a distinct value in every field, and a builder for record bytes.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Application.h"
#include "game/data/SaveData.h"
#include "game/data/save/ISkinSystemView.h"

namespace save_test {

// Categories by catalogue index; names "skin<i>". Unlocks and equips are recorded, and HasUnlockedSkin
// reads the list it is given (the save data's, in real use).
class FakeSkinSystem : public game::data::ISkinSystemView {
 public:
  explicit FakeSkinSystem(std::vector<int> categories = {0, 0, 1, 1, 0, 1}) : categories(std::move(categories)) {}

  int SkinsCount() const override { return static_cast<int>(categories.size()); }
  int GetSkinCategory(int skinIndex) const override { return categories.at(static_cast<size_t>(skinIndex)); }
  int GetSkinIndexByName(std::string_view skinName) const override {
    for (int i = 0; i < SkinsCount(); ++i) {
      if (skinName == "skin" + std::to_string(i)) return i;
    }
    return -1;
  }
  std::vector<std::string> GetTrySkinNames() const override { return trySkinNames; }
  std::vector<int> GetSkinsForRandomUnlock(int category) const override {
    lastRandomUnlockCategory = category;
    return randomUnlock;
  }
  bool HasUnlockedSkin(int skinIndex) const override {
    if (unlocked == nullptr) return false;
    for (int i : *unlocked) {
      if (i == skinIndex) return true;
    }
    return false;
  }
  void UnlockSkin(int skinIndex, std::string_view unlockSource) override {
    calls.push_back("unlock " + std::to_string(skinIndex) + " " + std::string(unlockSource));
  }
  bool EquipSkin(int skinIndex) override {
    calls.push_back("equip " + std::to_string(skinIndex));
    return true;
  }

  std::vector<int> categories;
  std::vector<std::string> trySkinNames;
  std::vector<int> randomUnlock;
  const std::vector<int32_t>* unlocked = nullptr;
  std::vector<std::string> calls;
  mutable int lastRandomUnlockCategory = -1;
};

// A fresh folder under the system's temporary folder, removed afterwards; also made the app's
// persistent data folder for the duration.
class TempDataFolder {
 public:
  // `base`: where to make it; the system's temporary folder by default.
  explicit TempDataFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::random_device rd;
    path_ = base / ("hewn_save_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    previous_ = engine::platform::Application::persistentDataPath();
    engine::platform::Application::SetPersistentDataPath(path_);
  }
  ~TempDataFolder() {
    engine::platform::Application::SetPersistentDataPath(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Every field away from its default, each with its own value, so a swapped or dropped field shows.
inline game::data::SaveData DistinctRecord() {
  game::data::SaveData d;
  d.m_settings = {false, true, false, 7};
  d.m_coins = 5'000'000'000LL;  // needs all 64 bits
  d.m_receivedLinkRewardsBitMask = static_cast<int32_t>(0x80000005u);
  d.m_equippedSwordSkinIndex = 3;
  d.m_unlockedGenericSkins = {0, 3, 5, 2, 9};  // five entries: a capacity of 8
  d.m_equippedTrailSkinIndex = 4;
  d.m_hasSeenReviewPrompt = true;
  d.m_keys = -2;
  d.m_skinProgress = 0.6f;
  d.m_version = 1.1f;
  d.m_completedTutorials = {2, 0};
  d.m_skinRVWatchCounts = std::vector<int32_t>{0, 1, 0, 3, 0, 0};
  d.m_equippedWeaponType = game::data::WeaponType::Laser;
  d.m_levelCount = 27;
  d.m_gameplayStartCount = 31;
  d.m_lastStartedLevelIndex = 6;
  d.trySkinIndex = 2;
  d.timeSpentToLevelFinishOnGameClose = 12.25f;
  d.progressToLevelFinishOnGameClose = 0.375f;
  d.levelStartCounter = 40;
  d.levelFinishCounter = 38;
  return d;
}

// Little-endian bytes, written the long way so that tests describe files independently of the
// game's writer.
class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& I64(int64_t v) {
    for (int i = 0; i < 8; ++i) b_.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& F32(float v) {
    uint32_t raw = 0;
    static_assert(sizeof raw == sizeof v);
    std::memcpy(&raw, &v, sizeof v);
    return I32(static_cast<int32_t>(raw));
  }
  // Length-prefixed string: length in 7-bit groups, then the bytes.
  Bytes& Str(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t g = n & 0x7F;
      n >>= 7;
      b_.push_back(static_cast<uint8_t>(g | (n ? 0x80 : 0)));
    } while (n);
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Add(const Bytes& other) {
    b_.insert(b_.end(), other.b_.begin(), other.b_.end());
    return *this;
  }
  const std::vector<uint8_t>& data() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace save_test
