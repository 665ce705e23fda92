// The real program's save tools: `hewn save new` then `hewn save dump` round trip, a truncated file
// refused with the record and byte where it breaks, a missing file, and wrong use.
#include <fstream>
#include <iterator>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HewnProcess.h"

namespace {

using scenario::RunHewn;
using scenario::TempFolder;

// The checks run from exit code to file to parse to fields, and the ASSERTs stop the test before a
// later step reads output that isn't there.
TEST(SaveCommandScenario, NewThenDumpShowsAFreshRecord) {
  TempFolder folder;
  const std::string file = folder.file("saves/Hewn.dat");
  auto made = RunHewn({"save", "new", file});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(std::filesystem::exists(file));

  auto dumped = RunHewn({"save", "dump", file});
  ASSERT_EQ(dumped.exitCode, 0) << dumped.output;
  // Nothing but the JSON comes out.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(dumped.output, nullptr, false);
  // The parse has exceptions turned off, so bad text gives a discarded value instead of a throw;
  // indexing it must wait for this check.
  ASSERT_FALSE(json.is_discarded()) << dumped.output;
  // An ordered_json object compares its entries in sequence, so the order of the four settings
  // counts as well as their values.
  EXPECT_EQ(json["m_settings"],
            (nlohmann::ordered_json{{"sfxOn", true}, {"musicOn", true}, {"vibration", true}, {"graphicsQuality", 0}}));
  EXPECT_EQ(json["m_unlockedGenericSkins"], nlohmann::ordered_json::array({0}));
  // On a non-const object, operator[] appends a missing key as null, so this line alone would also
  // pass for an absent field. The last-key check below fails in that case, because the appended
  // key would come last.
  EXPECT_TRUE(json["m_skinRVWatchCounts"].is_null());
  EXPECT_EQ(json["m_equippedWeaponType"]["name"], "Sword");
  // JSON numbers are read as double, and the double 1.2 differs from 1.2f; narrowing back to float
  // makes the comparison exact.
  EXPECT_EQ(static_cast<float>(json["m_version"].get<double>()), 1.2f);
  EXPECT_EQ(json["m_coins"], 0);
  EXPECT_EQ(json.size(), 21u) << "one entry per stored field";
  EXPECT_EQ(json.begin().key(), "m_settings");
  // ordered_json keeps the order of the text, so the first and last keys are those the dump
  // printed first and last; plain json would sort them by name.
  EXPECT_EQ((--json.end()).key(), "levelFinishCounter");

  // A second fresh record keeps the first as the backup.
  ASSERT_EQ(RunHewn({"save", "new", file}).exitCode, 0);
  EXPECT_EQ(RunHewn({"save", "dump", file + ".bak"}).exitCode, 0);
}

TEST(SaveCommandScenario, TruncatedFileNamesTheRecordAndByteWhereItBreaks) {
  TempFolder folder;
  const std::string file = folder.file("Hewn.dat");
  ASSERT_EQ(RunHewn({"save", "new", file}).exitCode, 0);
  std::string bytes;
  {
    // The inner block closes the reader before the same path is opened for writing, and binary
    // mode keeps the byte count exact.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 100u);
  const size_t kept = bytes.size() / 2;
  // The stream is a temporary that is destroyed at the end of this statement, so the shortened
  // file is flushed and closed before the program reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(kept));

  auto dumped = RunHewn({"save", "dump", file});
  EXPECT_EQ(dumped.exitCode, 1) << dumped.output;
  std::smatch where;
  ASSERT_TRUE(std::regex_search(dumped.output, where, std::regex("byte ([0-9]+), record ([0-9]+)"))) << dumped.output;
  // Group 1 is the byte and group 2 the record; the break can't lie beyond the bytes that were
  // kept.
  EXPECT_LE(std::stoul(where[1]), kept) << dumped.output;
  EXPECT_GE(std::stoul(where[2]), 2u) << dumped.output;
  EXPECT_NE(dumped.output.find(file), std::string::npos) << dumped.output;
}

TEST(SaveCommandScenario, MissingFileSaysSoAndExitsWithOne) {
  TempFolder folder;
  auto dumped = RunHewn({"save", "dump", folder.file("nothing.dat")});
  EXPECT_EQ(dumped.exitCode, 1);
  EXPECT_NE(dumped.output.find("nothing.dat: no such file"), std::string::npos) << dumped.output;
}

TEST(SaveCommandScenario, WrongUseExitsWithTwoAndTheUsage) {
  // The first list spells out its type because nested braces alone give the loop nothing to deduce
  // from.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"save", "dump"}, {"save", "new"}, {"save"}, {"save", "show", "x.dat"}}) {
    auto run = RunHewn(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.size() << run.output;
    EXPECT_NE(run.output.find("Usage"), std::string::npos) << run.output;
  }
}

}  // namespace
