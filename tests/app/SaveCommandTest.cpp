// `hewn save dump` and `hewn save new` inside the process: the JSON form of a record (every field in
// file order, exact floats, the weapon by name and number), the command line they take, and what
// they say about files they cannot read or write. tests/scenario runs the real program.
#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/SaveCommand.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"

namespace {

using game::data::SaveData;
using game::data::SaveDataFunctions;
using OrderedJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

TEST(SaveCommand, JsonHasEveryFieldInFileOrderWithExactValues) {
  // The values differ from field to field and sit at awkward places, so that a swapped or narrowed
  // field shows up. 5000000000 does not fit in 32 bits, and -2147483643 is the signed reading of
  // 0x80000005. The two long fractions are 0.6f and 1.1f widened to double, which is why they do
  // not print as 0.6 and 1.1.
  const OrderedJson expected = OrderedJson::parse(R"({
    "m_settings": {"sfxOn": false, "musicOn": true, "vibration": false, "graphicsQuality": 7},
    "m_coins": 5000000000,
    "m_receivedLinkRewardsBitMask": -2147483643,
    "m_equippedSwordSkinIndex": 3,
    "m_unlockedGenericSkins": [0, 3, 5, 2, 9],
    "m_equippedTrailSkinIndex": 4,
    "m_hasSeenReviewPrompt": true,
    "m_keys": -2,
    "m_skinProgress": 0.6000000238418579,
    "m_version": 1.100000023841858,
    "m_completedTutorials": [2, 0],
    "m_skinRVWatchCounts": [0, 1, 0, 3, 0, 0],
    "m_equippedWeaponType": {"name": "Laser", "value": 2},
    "m_levelCount": 27,
    "m_gameplayStartCount": 31,
    "m_lastStartedLevelIndex": 6,
    "trySkinIndex": 2,
    "timeSpentToLevelFinishOnGameClose": 12.25,
    "progressToLevelFinishOnGameClose": 0.375,
    "levelStartCounter": 40,
    "levelFinishCounter": 38
  })");
  const OrderedJson actual = app::SaveDataToJson(save_test::DistinctRecord());
  EXPECT_EQ(actual, expected) << actual.dump(2);
  // The names are also compared on their own, so that a field out of place shows as two short
  // lists rather than two whole records.
  std::vector<std::string> keys, expectedKeys;
  for (const auto& [key, value] : actual.items()) keys.push_back(key);
  for (const auto& [key, value] : expected.items()) expectedKeys.push_back(key);
  EXPECT_EQ(keys, expectedKeys);
}

// Bits are compared rather than values because -0.0f equals 0.0f and would pass with its sign
// lost. The infinities and NaN have no JSON number, so those cases expect a string instead.
TEST(SaveCommand, FloatsReadBackToTheSameBitsAndOddValuesAreSpeltOut) {
  struct Case {
    float value;
    OrderedJson expected;  // null: a number that must read back to `value`
  };
  // The smallest positive float is subnormal, so a dump that rounds to a few decimals or flushes
  // small values to zero would lose it.
  const float tiny = std::numeric_limits<float>::denorm_min();
  for (const Case& c : {Case{0.1f, nullptr}, Case{1.0f / 3.0f, nullptr}, Case{tiny, nullptr},
                        Case{std::numeric_limits<float>::max(), nullptr}, Case{-0.0f, nullptr},
                        Case{std::numeric_limits<float>::infinity(), "Infinity"},
                        Case{-std::numeric_limits<float>::infinity(), "-Infinity"},
                        Case{std::numeric_limits<float>::quiet_NaN(), "NaN 0x7fc00000"}}) {
    SaveData d;
    d.m_skinProgress = c.value;
    // Through text, as a reader of the dump gets it.
    OrderedJson read = OrderedJson::parse(app::SaveDataToJson(d).dump());
    const OrderedJson& value = read["m_skinProgress"];
    if (c.expected.is_null()) {
      ASSERT_TRUE(value.is_number_float()) << value;
      // Each float has an exact double, so narrowing the parsed double gives the first float back
      // as long as the text kept enough digits.
      float back = static_cast<float>(value.get<double>());
      EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value)) << value;
    } else {
      EXPECT_EQ(value, c.expected);
    }
  }
}

// Starts from a default record, which has no watch counts and one unlocked skin, 0. The missing
// list has to show as null, so that a reader can tell it from a list of zeros.
TEST(SaveCommand, AbsentWatchCountsAndUnknownWeaponsShowAsSuch) {
  SaveData d;
  // 7 stands for a weapon value without a name. The dump keeps the number and gives null for the
  // name, so nothing in the record is lost.
  d.m_equippedWeaponType = static_cast<game::data::WeaponType>(7);
  OrderedJson json = app::SaveDataToJson(d);
  EXPECT_TRUE(json["m_skinRVWatchCounts"].is_null());
  EXPECT_EQ(json["m_equippedWeaponType"], (OrderedJson{{"name", nullptr}, {"value", 7}}));
  EXPECT_EQ(json["m_unlockedGenericSkins"], OrderedJson::array({0}));
}

TEST(SaveCommand, CommandLineTakesDumpOrNewWithAFile) {
  struct Case {
    std::vector<std::string> arguments;
    // The sign picks the branch below: a negative value expects options to run with, and 2 expects
    // a refusal that prints the usage text.
    int exitCode;  // -1: parsed, to run
    const char* command;
  };
  for (const Case& c : {Case{{"save", "dump", "a.dat"}, -1, "dump"}, Case{{"save", "new", "b/c.dat"}, -1, "new"},
                        Case{{"save", "dump"}, 2, ""}, Case{{"save", "new"}, 2, ""}, Case{{"save"}, 2, ""},
                        Case{{"save", "load", "a.dat"}, 2, ""}, Case{{"save", "dump", "a.dat", "b.dat"}, 2, ""}}) {
    std::string line;
    // The joined arguments only label a failure, since the cases share the same expectations.
    for (const auto& a : c.arguments) line += a + " ";
    app::ParseResult parsed = app::ParseCommandLine(c.arguments);
    if (c.exitCode < 0) {
      // Stops the test here when parsing failed, because the options read next mean something only
      // after a successful parse.
      ASSERT_TRUE(parsed.run) << line << parsed.output;
      EXPECT_EQ(parsed.options.saveCommand, c.command) << line;
      EXPECT_EQ(parsed.options.saveFile, c.arguments.back()) << line;
    } else {
      EXPECT_FALSE(parsed.run) << line;
      EXPECT_EQ(parsed.exitCode, c.exitCode) << line;
      EXPECT_NE(parsed.output.find("Usage"), std::string::npos) << line << parsed.output;
    }
  }
  // The game's own runs never take the save commands' path.
  EXPECT_TRUE(app::ParseCommandLine({"--headless"}).options.saveCommand.empty());
}

// What one run of the command left behind: its exit code and the text of both streams, kept apart
// so that a test can require one of them to be empty.
struct Outcome {
  int exitCode;
  std::string out, err;
};
// Fills in only the two options the save command is given by the parser and runs it against string
// streams, so nothing reaches the real console and no process is started.
Outcome RunSave(const std::string& command, const fs::path& file) {
  app::RunOptions options;
  options.saveCommand = command;
  options.saveFile = file.string();
  std::ostringstream out, err;
  int code = app::RunSaveCommand(options, out, err);
  return {code, out.str(), err.str()};
}

TEST(SaveCommand, NewWritesAFreshRecordThatDumpPrints) {
  save_test::TempDataFolder folder;
  // The "sub" folder is not created here, so `new` has to make it before it can write the file.
  fs::path file = folder.path() / "sub" / "Hewn.dat";
  Outcome made = RunSave("new", file);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // Reads the file through the game's own loader, so the record is checked independently of
  // `dump`, which is tried next.
  EXPECT_EQ(SaveDataFunctions::Load(file), SaveData());
  Outcome dumped = RunSave("dump", file);
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  EXPECT_TRUE(dumped.err.empty()) << dumped.err;
  // Compares parsed JSON rather than text, which leaves the dump free to choose its indentation.
  EXPECT_EQ(OrderedJson::parse(dumped.out), app::SaveDataToJson(SaveData()));
}

TEST(SaveCommand, DumpSaysWhyItCannotReadAFile) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  std::vector<uint8_t> bytes = game::data::SaveDataCodec::Encode(save_test::DistinctRecord());
  struct Case {
    const char* name;
    // Counts from the front of the encoded record, so every shortened file is a true prefix of a
    // good one. 0 still creates a file, which keeps "empty" apart from "missing".
    size_t keep;  // bytes of the record kept; npos: no file at all
    std::string said;
  };
  // Each case has its own wording. Keeping 17 bytes ends the file where the next record should
  // begin, so the message gives that offset and the record's number, while dropping the last 20
  // bytes ends it inside a value.
  for (const Case& c : {Case{"missing", std::string::npos, file.string() + ": no such file"},
                        Case{"empty", 0, "the file is empty"}, Case{"header only", 17, "byte 17, record 2"},
                        Case{"cut in the lists", bytes.size() - 20, "runs past the end"}}) {
    fs::remove(file);
    if (c.keep != std::string::npos) {
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before the dump opens the same file.
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(c.keep));
    }
    Outcome dumped = RunSave("dump", file);
    EXPECT_EQ(dumped.exitCode, 1) << c.name;
    // A failed dump prints nothing on the output stream, so a script reading it never takes half a
    // record for a whole one.
    EXPECT_TRUE(dumped.out.empty()) << c.name << ": " << dumped.out;
    EXPECT_NE(dumped.err.find(c.said), std::string::npos) << c.name << ": " << dumped.err;
  }
  // A missing file whose backup is there points to it.
  ASSERT_TRUE(SaveDataFunctions::Save(SaveData(), folder.path(), file));
  // The repeated save finds a file already in place, and that earlier file is what stays behind as
  // the .bak once the main one is removed.
  ASSERT_TRUE(SaveDataFunctions::Save(SaveData(), folder.path(), file));
  fs::remove(file);
  EXPECT_NE(RunSave("dump", file).err.find(file.string() + ".bak"), std::string::npos);
}

TEST(SaveCommand, NewThatCannotWriteExitsWithOne) {
  save_test::TempDataFolder folder;
  // An ordinary file takes the place of a folder, so the path below it cannot be created. Unlike a
  // permission change, this also fails for a privileged user.
  std::ofstream(folder.path() / "blocker") << "x";
  Outcome made = RunSave("new", folder.path() / "blocker" / "Hewn.dat");
  EXPECT_EQ(made.exitCode, 1);
  EXPECT_NE(made.err.find("could not write"), std::string::npos) << made.err;
  EXPECT_FALSE(fs::exists(folder.path() / "blocker" / "Hewn.dat"));
}

}  // namespace
