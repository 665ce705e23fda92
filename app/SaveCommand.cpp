/*
 * Registers the save subcommands and carries them out after the command line is parsed. Parsing
 * only records a command name and a file in RunOptions; RunSaveCommand later picks Dump or New by
 * that name, so the strings set in the callbacks must match those compared there. Results go to
 * one stream and failure messages to another, and the returned number is the exit status. Dump
 * prints a stored record through SaveDataToJson, while New stores a default-constructed one.
 */
#include "app/SaveCommand.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "game/data/SaveDataFunctions.h"

namespace app {
namespace {

using game::data::SaveData;
using game::data::SaveDataFunctions;
using game::data::SaveFileStatus;
using OrderedJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A float as a JSON number holds the float's exact value (every float is a double, and the double is
// printed so that it reads back the same). JSON has no infinities or NaN, so those are text, with
// the bits for a NaN because NaNs differ in them.
OrderedJson FloatJson(float value) {
  // A NaN with the bits 7fc00000 becomes "NaN 0x7fc00000". The "0x", eight digits and the
  // terminator take 11 of the 16 bytes.
  if (std::isnan(value)) {
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%08x", std::bit_cast<uint32_t>(value));
    return std::string("NaN ") + bits;
  }
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // For example, 0.1f is printed as 0.10000000149011612, the double equal to that float.
  return static_cast<double>(value);
}

OrderedJson WeaponJson(game::data::WeaponType type) {
  const int value = static_cast<int>(type);
  OrderedJson name = nullptr;  // a number no build writes has no name
  // There is no default case: a number outside the three cases keeps the null name, and its value
  // is still printed.
  switch (type) {
    case game::data::WeaponType::Sword:
      name = "Sword";
      break;
    case game::data::WeaponType::ThrowingKnife:
      name = "ThrowingKnife";
      break;
    case game::data::WeaponType::Laser:
      name = "Laser";
      break;
  }
  return OrderedJson{{"name", name}, {"value", value}};
}

int Dump(const fs::path& file, std::ostream& out, std::ostream& err) {
  game::data::SaveFileReadResult read = SaveDataFunctions::Read(file);
  switch (read.status) {
    case SaveFileStatus::Missing: {
      std::error_code ec;
      fs::path backup = SaveDataFunctions::BackupPath(file);
      err << "hewn: save dump: " << file.string() << ": no such file";
      // With an error code passed in, a failed lookup of the backup does not throw; the hint is
      // just left out.
      if (fs::exists(backup, ec)) err << " (the backup of the last save is " << backup.string() << ")";
      err << "\n";
      return 1;
    }
    case SaveFileStatus::Unreadable:
      err << "hewn: save dump: " << file.string() << " is not a readable save file: " << read.error << "\n";
      return 1;
    case SaveFileStatus::Loaded:
      break;
  }
  // Only the Loaded status gets this far; the other two have returned before read.data is used.
  out << SaveDataToJson(*read.data).dump(2) << "\n";
  // A write that the stream reports as failed gives status 1 even though the save itself could be
  // read.
  return out.good() ? 0 : 1;
}

int New(const fs::path& file, std::ostream& out, std::ostream& err) {
  // "saves/a.sav" gives the folder "saves". A bare "a.sav" has no parent path, so "." stands in
  // for the current directory.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!SaveDataFunctions::Save(SaveData(), folder, file)) {
    err << "hewn: save new: could not write " << file.string() << " (the reason is logged above)\n";
    return 1;
  }
  out << "hewn: save new: wrote a fresh save record to " << file.string() << "\n";
  return 0;
}

}  // namespace

// The options and callbacks keep references to the RunOptions and write to it during parsing, so
// it must outlive the parse. Both subcommands can fill the same saveFile because exactly one of
// them is accepted.
void AddSaveCommand(CLI::App& cli, RunOptions& options) {
  CLI::App* save = cli.add_subcommand("save", "Read or write a save file and exit");
  save->require_subcommand(1);
  CLI::App* dump = save->add_subcommand("dump", "Print the save file FILE as JSON (status 1 when it cannot be read)");
  dump->add_option("FILE", options.saveFile, "The save file")->required();
  // Runs only when this subcommand was given. Otherwise saveCommand stays empty, which is how main
  // knows that no save command was asked for.
  dump->callback([&options] { options.saveCommand = "dump"; });
  CLI::App* fresh = save->add_subcommand("new", "Write a fresh save record to FILE (the old file becomes FILE.bak)");
  fresh->add_option("FILE", options.saveFile, "The save file")->required();
  fresh->callback([&options] { options.saveCommand = "new"; });
}

int RunSaveCommand(const RunOptions& options) { return RunSaveCommand(options, std::cout, std::cerr); }

int RunSaveCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.saveCommand == "dump") return Dump(options.saveFile, out, err);
  if (options.saveCommand == "new") return New(options.saveFile, out, err);
  // Status 2 keeps an unknown command apart from the 1 of a failed read or write. An empty name
  // ends here too.
  err << "hewn: save: unknown command '" << options.saveCommand << "'\n";
  return 2;
}

// ordered_json prints keys in the order they are first assigned, so the order of these statements
// is the order of the output. A new field belongs at its place in the file's order.
OrderedJson SaveDataToJson(const SaveData& d) {
  auto list = [](const std::vector<int32_t>& values) { return OrderedJson(values); };
  OrderedJson json;
  json["m_settings"] = OrderedJson{{"sfxOn", d.m_settings.sfxOn},
                            {"musicOn", d.m_settings.musicOn},
                            {"vibration", d.m_settings.vibration},
                            {"graphicsQuality", d.m_settings.graphicsQuality}};
  json["m_coins"] = d.m_coins;
  json["m_receivedLinkRewardsBitMask"] = d.m_receivedLinkRewardsBitMask;
  json["m_equippedSwordSkinIndex"] = d.m_equippedSwordSkinIndex;
  json["m_unlockedGenericSkins"] = list(d.m_unlockedGenericSkins);
  json["m_equippedTrailSkinIndex"] = d.m_equippedTrailSkinIndex;
  json["m_hasSeenReviewPrompt"] = d.m_hasSeenReviewPrompt;
  json["m_keys"] = d.m_keys;
  json["m_skinProgress"] = FloatJson(d.m_skinProgress);
  json["m_version"] = FloatJson(d.m_version);
  json["m_completedTutorials"] = list(d.m_completedTutorials);
  // A missing list prints null and a present but empty one prints [], so the two can be told
  // apart.
  json["m_skinRVWatchCounts"] = d.m_skinRVWatchCounts ? list(*d.m_skinRVWatchCounts) : OrderedJson(nullptr);
  json["m_equippedWeaponType"] = WeaponJson(d.m_equippedWeaponType);
  json["m_levelCount"] = d.m_levelCount;
  json["m_gameplayStartCount"] = d.m_gameplayStartCount;
  json["m_lastStartedLevelIndex"] = d.m_lastStartedLevelIndex;
  json["trySkinIndex"] = d.trySkinIndex;
  json["timeSpentToLevelFinishOnGameClose"] = FloatJson(d.timeSpentToLevelFinishOnGameClose);
  json["progressToLevelFinishOnGameClose"] = FloatJson(d.progressToLevelFinishOnGameClose);
  json["levelStartCounter"] = d.levelStartCounter;
  json["levelFinishCounter"] = d.levelFinishCounter;
  return json;
}

}  // namespace app
