// The save file against Mono's BinaryFormatter, an independent implementation of the record format:
// Mono reads every field we write (also with an old file's tail behind the end), we read every field
// Mono writes (also its shared empty array), and both write the very same bytes.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/data/SaveDataFunctions.h"
#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"
#include "tests/support/Bytes.h"

namespace {

using game::data::SaveData;
using game::data::SaveDataCodec;
using game::data::WeaponType;
namespace fs = std::filesystem;

// Passes save records between our codec and a Mono program and compares the results. Towards Mono,
// a record travels as a file we wrote or as the arguments from WriteArgs, which RunMono puts on a
// shell command line; it returns as JSON for FromMonoJson or as a file for Decode. A new field of
// SaveData must be added to both WriteArgs and FromMonoJson, or the comparisons miss its value.
// Quote wraps an argument in single quotes and writes an inner quote by closing, escaping and
// reopening: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the Mono program; its standard output, and whether it exited with 0.
bool RunMono(const std::vector<std::string>& args, std::string& output) {
  // popen hands the line to a shell, so the paths and each argument are quoted to arrive as single
  // words, even with spaces or when empty.
  std::string command = Quote(HEWN_MONO) + " " + Quote(HEWN_INTEROP_EXE);
  for (const std::string& a : args) command += " " + Quote(a);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  // Cleared only once the pipe is open; if popen fails, the caller's string stays as it was.
  output.clear();
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  // The output has been read to its end by now, so the program cannot be stuck on a full pipe
  // while pclose waits. The result is a wait status, and zero means a normal exit with code 0.
  return ::pclose(pipe) == 0;
}

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Keeps a missing list apart from an empty one: null gives nullopt, [] gives an empty vector.
std::optional<std::vector<int32_t>> ListFromJson(const nlohmann::json& j) {
  if (j.is_null()) return std::nullopt;
  return j.get<std::vector<int32_t>>();
}

// The record as Mono printed it. at() throws on a missing field, which fails the test.
SaveData FromMonoJson(const nlohmann::json& j) {
  SaveData d;
  const nlohmann::json& s = j.at("m_settings");
  // These values are assigned by position, so their order must match the order of the members in
  // the settings type.
  d.m_settings = {s.at("sfxOn").get<bool>(), s.at("musicOn").get<bool>(), s.at("vibration").get<bool>(),
                  s.at("graphicsQuality").get<int32_t>()};
  d.m_coins = j.at("m_coins").get<int64_t>();
  d.m_receivedLinkRewardsBitMask = j.at("m_receivedLinkRewardsBitMask").get<int32_t>();
  d.m_equippedSwordSkinIndex = j.at("m_equippedSwordSkinIndex").get<int32_t>();
  // value() throws if Mono printed null. Of the three lists only m_skinRVWatchCounts may be null,
  // so it alone is taken over as an optional.
  d.m_unlockedGenericSkins = ListFromJson(j.at("m_unlockedGenericSkins")).value();
  d.m_equippedTrailSkinIndex = j.at("m_equippedTrailSkinIndex").get<int32_t>();
  d.m_hasSeenReviewPrompt = j.at("m_hasSeenReviewPrompt").get<bool>();
  d.m_keys = j.at("m_keys").get<int64_t>();
  d.m_skinProgress = j.at("m_skinProgress").get<float>();
  d.m_version = j.at("m_version").get<float>();
  d.m_completedTutorials = ListFromJson(j.at("m_completedTutorials")).value();
  d.m_skinRVWatchCounts = ListFromJson(j.at("m_skinRVWatchCounts"));
  d.m_equippedWeaponType = static_cast<WeaponType>(j.at("m_equippedWeaponType").get<int32_t>());
  d.m_levelCount = j.at("m_levelCount").get<int32_t>();
  d.m_gameplayStartCount = j.at("m_gameplayStartCount").get<int32_t>();
  d.m_lastStartedLevelIndex = j.at("m_lastStartedLevelIndex").get<int32_t>();
  d.trySkinIndex = j.at("trySkinIndex").get<int32_t>();
  d.timeSpentToLevelFinishOnGameClose = j.at("timeSpentToLevelFinishOnGameClose").get<float>();
  d.progressToLevelFinishOnGameClose = j.at("progressToLevelFinishOnGameClose").get<float>();
  d.levelStartCounter = j.at("levelStartCounter").get<int32_t>();
  d.levelFinishCounter = j.at("levelFinishCounter").get<int32_t>();
  return d;
}

// Three forms must stay distinct on the command line: no list is "null", an empty list is nothing
// after the equals sign, and the values 1, 2, 3 become "1,2,3".
std::string Join(const std::optional<std::vector<int32_t>>& list) {
  if (!list) return "null";
  std::string text;
  for (size_t i = 0; i < list->size(); ++i) text += (i ? "," : "") + std::to_string((*list)[i]);
  return text;
}
std::string Float(float v) {
  std::ostringstream out;
  // Nine significant digits are enough to get any float back exactly; 0.1f is written as
  // 0.100000001. With the stream's default of six, the exact comparisons could fail.
  out.precision(9);
  out << v;
  return out.str();
}

// The Mono program's "write" arguments for every field of a record.
std::vector<std::string> WriteArgs(const fs::path& file, const SaveData& d) {
  // Spells out the words, as std::to_string would turn a bool into 1 or 0.
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  // Each argument is a field's name, an equals sign and its value; the members of the settings are
  // addressed with a dot.
  return {"write",
          file.string(),
          "m_settings.sfxOn=" + b(d.m_settings.sfxOn),
          "m_settings.musicOn=" + b(d.m_settings.musicOn),
          "m_settings.vibration=" + b(d.m_settings.vibration),
          "m_settings.graphicsQuality=" + std::to_string(d.m_settings.graphicsQuality),
          "m_coins=" + std::to_string(d.m_coins),
          "m_receivedLinkRewardsBitMask=" + std::to_string(d.m_receivedLinkRewardsBitMask),
          "m_equippedSwordSkinIndex=" + std::to_string(d.m_equippedSwordSkinIndex),
          "m_unlockedGenericSkins=" + Join(d.m_unlockedGenericSkins),
          "m_equippedTrailSkinIndex=" + std::to_string(d.m_equippedTrailSkinIndex),
          "m_hasSeenReviewPrompt=" + b(d.m_hasSeenReviewPrompt),
          "m_keys=" + std::to_string(d.m_keys),
          "m_skinProgress=" + Float(d.m_skinProgress),
          "m_version=" + Float(d.m_version),
          "m_completedTutorials=" + Join(d.m_completedTutorials),
          "m_skinRVWatchCounts=" + Join(d.m_skinRVWatchCounts),
          "m_equippedWeaponType=" + std::to_string(static_cast<int>(d.m_equippedWeaponType)),
          "m_levelCount=" + std::to_string(d.m_levelCount),
          "m_gameplayStartCount=" + std::to_string(d.m_gameplayStartCount),
          "m_lastStartedLevelIndex=" + std::to_string(d.m_lastStartedLevelIndex),
          "trySkinIndex=" + std::to_string(d.trySkinIndex),
          "timeSpentToLevelFinishOnGameClose=" + Float(d.timeSpentToLevelFinishOnGameClose),
          "progressToLevelFinishOnGameClose=" + Float(d.progressToLevelFinishOnGameClose),
          "levelStartCounter=" + std::to_string(d.levelStartCounter),
          "levelFinishCounter=" + std::to_string(d.levelFinishCounter)};
}

SaveData AllListsEmpty() {
  SaveData d = save_test::DistinctRecord();
  d.m_unlockedGenericSkins.clear();
  d.m_completedTutorials.clear();
  // Assigns a list that is present but empty. Calling reset() would make it null, which is a
  // different record and is covered by SaveData().
  d.m_skinRVWatchCounts = std::vector<int32_t>{};
  return d;
}

class SaveInterop : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return folder.path() / name; }
  SaveData MonoReads(const fs::path& file) {
    std::string output;
    // ASSERT cannot be used in a function that returns a value. If the run fails without output,
    // parse throws on the empty text and the test fails there.
    EXPECT_TRUE(RunMono({"read", file.string()}, output)) << output;
    return FromMonoJson(nlohmann::json::parse(output));
  }
  save_test::TempDataFolder folder;
};

TEST_F(SaveInterop, MonoReadsEveryFieldWeWrite) {
  // The records cover distinct values, a fresh record with its null list, and empty lists. All use
  // one file name, so the later saves also have to replace a longer or shorter file properly.
  for (const SaveData& record : {save_test::DistinctRecord(), SaveData(), AllListsEmpty()}) {
    fs::path file = File("ours.dat");
    // Goes through Save and not just Encode, so the writing of the file is tested too.
    ASSERT_TRUE(game::data::SaveDataFunctions::Save(record, folder.path(), file));
    EXPECT_EQ(MonoReads(file), record);
  }
}

TEST_F(SaveInterop, MonoStopsAtMessageEndOfAFileWithAnOldTail) {
  fs::path file = File("tail.dat");
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(SaveData());
  std::vector<uint8_t> longer = SaveDataCodec::Encode(save_test::DistinctRecord());
  // Imitates a short record written over a longer one. The tail starts in the longer record at
  // half the short one's length: for 1000 bytes it would be everything from byte 500 on. The
  // longer record must therefore reach at least that far.
  bytes.insert(bytes.end(), longer.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), longer.end());
  WriteBytes(file, bytes);
  // Equal to a fresh record means that none of the distinct values in the tail got through.
  EXPECT_EQ(MonoReads(file), SaveData());
}

TEST_F(SaveInterop, WeReadEveryFieldMonoWrites) {
  for (const SaveData& record : {save_test::DistinctRecord(), AllListsEmpty()}) {
    fs::path file = File("mono.dat");
    std::string output;
    // Stops the test on failure, as there would be no file of this record to decode.
    ASSERT_TRUE(RunMono(WriteArgs(file, record), output)) << output;
    std::string error;
    std::optional<SaveData> read = SaveDataCodec::Decode(ReadBytes(file), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, record);
  }
}

TEST_F(SaveInterop, MonosFreshRecordReadsAsOurFreshRecord) {
  fs::path file = File("fresh.dat");
  std::string output;
  // No field arguments are given, so the file holds the values Mono's own record starts with. This
  // compares the defaults of the two sides.
  ASSERT_TRUE(RunMono({"write", file.string()}, output)) << output;
  std::optional<SaveData> read = SaveDataCodec::Decode(ReadBytes(file));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, SaveData());
  // States the null list separately: it must not come back as an empty one.
  EXPECT_FALSE(read->m_skinRVWatchCounts.has_value());
}

TEST_F(SaveInterop, BothWriteTheSameBytes) {
  for (const SaveData& record : {SaveData(), save_test::DistinctRecord(), AllListsEmpty()}) {
    fs::path file = File("same.dat");
    std::string output;
    ASSERT_TRUE(RunMono(WriteArgs(file, record), output)) << output;
    // Stricter than reading each other's files, which would also succeed if the two sides laid out
    // the same values differently.
    EXPECT_EQ(ReadBytes(file), SaveDataCodec::Encode(record));
  }
}

}  // namespace
