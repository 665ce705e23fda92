#pragma once
// Shared pieces of the skin tests: a recording stand-in for the save data, catalogue entries in one
// line, a listener for the two skin events, and a throw-away content folder for templates.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/data/ISkinSaveData.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinsDataConfig.h"

namespace skin_test {

using game::skins::SkinData;
using game::skins::SkinFlags;

inline SkinData Skin(int category, std::string name, SkinFlags flags = SkinFlags::None, int64_t cost = 0,
                     int required = 0, int rvWatchCount = 0, std::string object = "") {
  SkinData skin;
  skin.m_category = category;
  skin.m_name = std::move(name);
  skin.m_flags = flags;
  skin.m_costCoins = cost;
  skin.m_requiredCompletedLevelCount = required;
  skin.SetRVWatchCount(rvWatchCount);
  skin.m_object = object.empty() ? skin.m_name : std::move(object);
  return skin;
}

// Keeps what the skin system writes and counts the saves; categories come from the catalogue, as the
// real save data manager does it.
class FakeSkinSave : public game::data::ISkinSaveData {
 public:
  explicit FakeSkinSave(const game::skins::SkinsDataConfig* catalogue = nullptr) : catalogue(catalogue) {}

  void Save() override { ++saves; }
  const std::vector<int32_t>& GetUnlockSkinIndices() const override { return unlocked; }
  void AddUnlockedSkinIndex(int skinIndex) override { unlocked.push_back(skinIndex); }
  int GetEquippedSkin(int category) const override { return category == 0 ? trail : category == 1 ? sword : -1; }
  void SetEquippedSkin(int skinIndex) override {
    int category = catalogue->SkinsData().at(static_cast<size_t>(skinIndex)).m_category;
    (category == 0 ? trail : sword) = skinIndex;
  }
  int64_t GetCoins() const override { return coins; }
  void AddCoins(int64_t value) override {
    if (value == 0) return;
    coins += value;
    coinChanges.push_back(value);
  }
  int GetRVWatchCount(int skinIndex) const override {
    return skinIndex >= 0 && skinIndex < static_cast<int>(rvWatchCounts.size())
               ? rvWatchCounts[static_cast<size_t>(skinIndex)]
               : 0;
  }
  void SetRVWatchCount(int skinIndex, int rvWatchCount) override {
    if (skinIndex >= static_cast<int>(rvWatchCounts.size()))
      rvWatchCounts.resize(static_cast<size_t>(skinIndex) + 1, 0);
    rvWatchCounts[static_cast<size_t>(skinIndex)] = rvWatchCount;
  }
  int GetLevelCount() const override { return levelCount; }
  int TrySkinIndex() const override { return trySkinIndex; }

  bool Owns(int skinIndex) const { return std::find(unlocked.begin(), unlocked.end(), skinIndex) != unlocked.end(); }

  const game::skins::SkinsDataConfig* catalogue;
  std::vector<int32_t> unlocked{0};
  int trail = 0;
  int sword = -1;
  int64_t coins = 0;
  std::vector<int64_t> coinChanges;
  std::vector<int> rvWatchCounts;
  int levelCount = 0;
  int trySkinIndex = 0;
  int saves = 0;
};

// Every skin event, in delivery order, as short text: "unlocked 3 shop", "equipped 3". Listens from
// Listen() on (after the test has reset the bus).
struct SkinEvents : game::core::IEventListener {
  ~SkinEvents() override {
    game::core::EventManager::RemoveListener(this, game::core::SkinUnlockedEvent::ID);
    game::core::EventManager::RemoveListener(this, game::core::SkinEquippedEvent::ID);
  }
  void Listen() {
    game::core::EventManager::AddListener(this, game::core::SkinUnlockedEvent::ID);
    game::core::EventManager::AddListener(this, game::core::SkinEquippedEvent::ID);
  }
  void OnEvent(const game::core::EventPtr& event) override {
    if (event->id == game::core::SkinUnlockedEvent::ID) {
      const auto& e = game::core::As<game::core::SkinUnlockedEvent>(event);
      received.push_back("unlocked " + std::to_string(e.skinIndex) + " " + e.unlockSource);
    } else {
      received.push_back("equipped " + std::to_string(game::core::As<game::core::SkinEquippedEvent>(event).skinIndex));
    }
  }
  // Delivers what is queued and hands it over.
  std::vector<std::string> Drain() {
    game::core::EventManager::Process(10.0f);
    return std::move(received);
  }
  std::vector<std::string> received;
};

// A fresh folder of content files under the system's temporary folder, removed afterwards.
class TempContent {
 public:
  TempContent() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("hewn_skin_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  void Write(const std::string& relative, const nlohmann::json& json) const { WriteText(relative, json.dump(1)); }
  void WriteText(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path ShippedContent() { return std::filesystem::path(HEWN_SOURCE_DIR) / "content"; }

}  // namespace skin_test
