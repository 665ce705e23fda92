// Writes the seed corpus of the fuzz targets with the game's own writers: save files (fresh, after a
// few levels, every field in use, one with an older build's tail) and preferences files.
//   hewn_fuzz_seeds FOLDER   writes FOLDER/save_file/*.dat and FOLDER/preferences/*.json
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/save/SaveDataCodec.h"

namespace {

using game::data::SaveData;
namespace fs = std::filesystem;

bool WriteSave(const fs::path& folder, const std::string& name, const SaveData& record) {
  return game::data::SaveDataFunctions::Save(record, folder, folder / name);
}

// Small, ordinary values, with 17 levels started and 16 finished, so one is still open. Fields not
// set here keep their defaults.
SaveData Played() {
  SaveData d;
  d.m_coins = 1250;
  d.m_keys = 2;
  d.m_levelCount = 14;
  d.m_gameplayStartCount = 17;
  d.m_lastStartedLevelIndex = 4;
  d.m_equippedSwordSkinIndex = 2;
  d.m_unlockedGenericSkins = {0, 2, 6};
  d.m_skinRVWatchCounts = std::vector<int32_t>(20, 0);
  d.m_skinProgress = 0.35f;
  d.levelStartCounter = 17;
  d.levelFinishCounter = 16;
  return d;
}

SaveData Full() {
  SaveData d;
  d.m_settings = {false, true, false, 2};
  // Too large for 32 bits, where it would be cut to 410065408.
  d.m_coins = 9'000'000'000LL;
  d.m_receivedLinkRewardsBitMask = 0x7;
  d.m_equippedSwordSkinIndex = 11;
  // Cleared so that the list holds exactly 0 to 39, whatever the default is.
  d.m_unlockedGenericSkins.clear();
  for (int i = 0; i < 40; ++i) d.m_unlockedGenericSkins.push_back(i);
  d.m_equippedTrailSkinIndex = 5;
  d.m_hasSeenReviewPrompt = true;
  d.m_keys = 3;
  d.m_skinProgress = 0.9f;
  d.m_version = 1.1f;
  d.m_completedTutorials = {0, 1, 2};
  d.m_skinRVWatchCounts = std::vector<int32_t>(40, 0);
  (*d.m_skinRVWatchCounts)[7] = 2;
  d.m_equippedWeaponType = game::data::WeaponType::ThrowingKnife;
  d.m_levelCount = 1000;
  d.m_gameplayStartCount = 1200;
  d.m_lastStartedLevelIndex = 9;
  d.trySkinIndex = 3;
  d.timeSpentToLevelFinishOnGameClose = 42.5f;
  d.progressToLevelFinishOnGameClose = 0.625f;
  d.levelStartCounter = 1200;
  d.levelFinishCounter = 1199;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hewn_fuzz_seeds FOLDER\n");
    // Exit codes: 2 for wrong usage, 1 when a checked write failed, 0 otherwise.
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path saves = root / "save_file";
  const fs::path prefs = root / "preferences";
  std::error_code ec;
  // Makes the root folder on the way; this overload reports an error in ec instead of throwing.
  fs::create_directories(prefs, ec);

  // Stops at the first save that fails; the preferences further down are still tried.
  bool ok = WriteSave(saves, "fresh.dat", SaveData()) && WriteSave(saves, "played.dat", Played()) &&
            WriteSave(saves, "full.dat", Full());
  // What an older build left when it wrote a shorter record over a longer file in place.
  std::vector<uint8_t> shorter = game::data::SaveDataCodec::Encode(SaveData());
  std::vector<uint8_t> longer = game::data::SaveDataCodec::Encode(Full());
  // Keeps the short record whole and adds what the long one has beyond that length: 100 and 260
  // bytes would give 260, the last 160 from the long one.
  if (longer.size() > shorter.size()) shorter.insert(shorter.end(), longer.begin() + shorter.size(), longer.end());
  // Opening a stream does not create folders, so the save folder must exist by this point.
  std::ofstream(saves / "old-tail.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(shorter.data()), static_cast<std::streamsize>(shorter.size()));

  engine::platform::Preferences empty(prefs / "empty.json");
  // Save stands to the left of the &&, so it runs even when ok is already false.
  ok = empty.Save() && ok;
  engine::platform::Preferences used(prefs / "used.json");
  used.SetInt("consent_given", 1);
  used.SetInt("launches", -42);
  used.SetFloat("music_volume", 0.75f);
  // Tiny but still a normal, finite float, well above the smallest one of about 1.2e-38.
  used.SetFloat("tiny", 1e-30f);
  // A two-byte UTF-8 character, quotes and a line break; JSON requires the last two to be escaped.
  used.SetString("player_id", "3f2a-\xc3\xa9-\"quoted\"\n");
  used.SetString("", "empty key");
  ok = used.Save() && ok;
  if (!ok) std::fprintf(stderr, "hewn_fuzz_seeds: some seeds could not be written\n");
  return ok ? 0 : 1;
}
