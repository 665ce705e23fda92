// The save file on disk: its path, writing (atomically, creating the folder), the backup of the
// previous save, reading back, files left longer by older builds, unreadable files, and keeping them
// aside. Saves cut short are in SaveFileFaultTest.
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"
#include "support/Bytes.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::data::SaveData;
using game::data::SaveDataCodec;
using game::data::SaveDataFunctions;
using game::data::SaveFileStatus;
namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST(SaveDataFunctions, PathIsTheProductNameWithDatInTheDataFolder) {
  save_test::TempDataFolder folder;
  fs::path folderPath, filePath;
  SaveDataFunctions::MakePaths("Hewn", folderPath, filePath);
  EXPECT_EQ(folderPath, folder.path());
  EXPECT_EQ(filePath, folder.path() / "Hewn.dat");
  // A name is never a path: it cannot lead the file out of the data folder.
  SaveDataFunctions::MakePaths("../Evil/Name", folderPath, filePath);
  // Both slashes turn into underscores while the dots stay, so "../Evil/Name" becomes the single
  // file name ".._Evil_Name.dat" with no step to a parent folder left in it.
  EXPECT_EQ(filePath, folder.path() / ".._Evil_Name.dat");
  SaveDataFunctions::MakePaths("", folderPath, filePath);
  EXPECT_EQ(filePath, folder.path() / "save.dat");
}

TEST(SaveDataFunctions, SaveCreatesTheFolderAndLoadReadsTheRecordBack) {
  save_test::TempDataFolder folder;
  fs::path sub = folder.path() / "nested" / "deeper";
  SaveData original = save_test::DistinctRecord();
  // Neither "nested" nor "deeper" exists yet, so Save has to create both levels before it can
  // write. The assertion stops the test here because every later check needs the file.
  ASSERT_TRUE(SaveDataFunctions::Save(original, sub, sub / "Hewn.dat"));
  // The temporary file beside the target must be gone once Save has reported success.
  EXPECT_FALSE(fs::exists(sub / "Hewn.dat.tmp"));
  std::optional<SaveData> loaded = SaveDataFunctions::Load(sub / "Hewn.dat");
  // This must stop the test on an empty result, because the next line dereferences the optional.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, original);
}

TEST(SaveDataFunctions, SavingOverALongerFileLeavesExactlyTheNewRecord) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  SaveData big = save_test::DistinctRecord();
  // The 200 entries make the first file longer than the default record that follows, so a save
  // that overwrote it in place would leave surplus bytes at the end.
  big.m_unlockedGenericSkins.assign(200, 1);
  ASSERT_TRUE(SaveDataFunctions::Save(big, folder.path(), file));
  SaveData small;
  ASSERT_TRUE(SaveDataFunctions::Save(small, folder.path(), file));
  // The raw bytes are compared because Load accepts a leftover tail behind the record, as the next
  // test shows, and so could not reveal one.
  EXPECT_EQ(ReadBytes(file), SaveDataCodec::Encode(small));
  EXPECT_EQ(SaveDataFunctions::Load(file), small);
}

TEST(SaveDataFunctions, FileWithAnOldTailBehindMessageEndLoads) {
  // What an older build leaves after overwriting a longer file in place.
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  SaveData record = save_test::DistinctRecord();
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(record);
  // This record serves as the source of the tail. Its 100 entries are there to make its encoding
  // longer than that of the record under test.
  std::vector<uint8_t> older = SaveDataCodec::Encode([] {
    SaveData d;
    d.m_unlockedGenericSkins.assign(100, 7);
    return d;
  }());
  // The insert below starts reading at offset bytes.size() in the older encoding. If that were the
  // shorter one, the iterator would lie past its end.
  ASSERT_GT(older.size(), bytes.size());
  // The tail continues at the offset where the new record stops, as if the new bytes had been
  // written over the start of the old ones. With lengths of 300 and 400, the last 100 old bytes
  // would follow the 300 new ones.
  bytes.insert(bytes.end(), older.begin() + static_cast<std::ptrdiff_t>(bytes.size()), older.end());
  WriteBytes(file, bytes);
  EXPECT_EQ(SaveDataFunctions::Load(file), record);
}

TEST(SaveDataFunctions, MissingFileIsNullWithoutAWord) {
  save_test::TempDataFolder folder;
  LogCapture log;
  EXPECT_FALSE(SaveDataFunctions::Load(folder.path() / "Hewn.dat"));
  // Load gives an empty result for a missing and for an unreadable file alike; the status from
  // Read is what tells them apart.
  EXPECT_EQ(SaveDataFunctions::Read(folder.path() / "Hewn.dat").status, SaveFileStatus::Missing);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SaveDataFunctions, UnreadableFilesAreNullWithAWarningNamingFileAndPlace) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  std::vector<uint8_t> valid = SaveDataCodec::Encode(save_test::DistinctRecord());
  struct Case {
    std::vector<uint8_t> bytes;
    const char* expected;
  };
  // The cases are an empty file, a valid record cut after 200 bytes, and text that fails at its
  // first byte. The cut case expects just "byte ", without an offset, so it does not depend on
  // where the decoder notices the end. The encoded record must be at least 200 bytes long for the
  // iterator range to be valid.
  for (const Case& c : {Case{{}, "the file is empty"},
                        Case{std::vector<uint8_t>(valid.begin(), valid.begin() + 200), "byte "},
                        Case{{'h', 'e', 'l', 'l', 'o'}, "byte 0"}}) {
    WriteBytes(file, c.bytes);
    // Each round has its own capture, so a warning from an earlier case cannot satisfy the checks
    // of this one.
    LogCapture log;
    EXPECT_FALSE(SaveDataFunctions::Load(file));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.expected)) << c.expected;
    EXPECT_EQ(SaveDataFunctions::Read(file).status, SaveFileStatus::Unreadable);
  }
}

TEST(SaveDataFunctions, WriteFailureIsLoggedAndReportedAndKeepsTheOldFile) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  ASSERT_TRUE(SaveDataFunctions::Save(SaveData(), folder.path(), file));
  std::vector<uint8_t> before = ReadBytes(file);
  // A folder where the temporary file should go makes the write fail.
  fs::create_directories(folder.path() / "Hewn.dat.tmp");
  LogCapture log;
  EXPECT_FALSE(SaveDataFunctions::Save(save_test::DistinctRecord(), folder.path(), file));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to write save data file! exception: "));
  // The write fails at the temporary file, before the real one is touched, so the earlier save
  // must still be there byte for byte.
  EXPECT_EQ(ReadBytes(file), before);

  // A folder that cannot be created: a file is in the way.
  WriteBytes(folder.path() / "blocker", {1});
  LogCapture log2;
  EXPECT_FALSE(SaveDataFunctions::Save(SaveData(), folder.path() / "blocker" / "sub",
                                       folder.path() / "blocker" / "sub" / "Hewn.dat"));
  EXPECT_TRUE(log2.Contains(LogLevel::Error, "Failed to write save data file! exception: cannot create"));
}

// The coin count serves as a label that tells which save a file or its backup holds.
SaveData WithCoins(int64_t coins) {
  SaveData d;
  d.m_coins = coins;
  return d;
}

TEST(SaveDataFunctions, EachSaveKeepsTheFileItReplacesAsTheBackup) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  fs::path backup = SaveDataFunctions::BackupPath(file);
  EXPECT_EQ(backup, fs::path(file.string() + ".bak"));
  ASSERT_TRUE(SaveDataFunctions::Save(WithCoins(1), folder.path(), file));
  EXPECT_FALSE(fs::exists(backup)) << "nothing was replaced yet";
  // The backup is one save behind: after saving 2 it holds 1, and after saving 4 it holds 3.
  for (int64_t coins = 2; coins <= 4; ++coins) {
    ASSERT_TRUE(SaveDataFunctions::Save(WithCoins(coins), folder.path(), file));
    EXPECT_EQ(SaveDataFunctions::Load(file)->m_coins, coins);
    EXPECT_EQ(SaveDataFunctions::Load(backup)->m_coins, coins - 1);
  }
  // The backup is a file of its own: damage done to the save file in place leaves it whole.
  EXPECT_FALSE(fs::equivalent(file, backup));
  // Nothing else is left in the folder.
  std::set<std::string> names;
  // Directory order is unspecified, so the names go into a set. Comparing the whole set also
  // catches a leftover temporary file.
  for (const auto& entry : fs::directory_iterator(folder.path())) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Hewn.dat", "Hewn.dat.bak"}));
}

TEST(SaveDataFunctions, AnUnreadableFileNeverPushesOutTheBackup) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  fs::path backup = SaveDataFunctions::BackupPath(file);
  ASSERT_TRUE(SaveDataFunctions::Save(WithCoins(1), folder.path(), file));
  // The second save turns the first into the backup, so from here the backup holds 1 coin and the
  // file holds 2.
  ASSERT_TRUE(SaveDataFunctions::Save(WithCoins(2), folder.path(), file));
  // The second round starts with the readable file that the first round saved with 3 coins. It is
  // damaged again before the next save, so the backup must still hold 1 coin after both rounds.
  for (const std::vector<uint8_t>& damaged : {std::vector<uint8_t>{}, std::vector<uint8_t>{'x', 'y'}}) {
    WriteBytes(file, damaged);
    LogCapture log;
    // Damage in the old file does not block saving: the new record is written, and just the backup
    // step is left out.
    ASSERT_TRUE(SaveDataFunctions::Save(WithCoins(3), folder.path(), file));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the backup " + backup.string() + " stays as it was"));
    EXPECT_EQ(SaveDataFunctions::Load(backup)->m_coins, 1);
    EXPECT_EQ(SaveDataFunctions::Load(file)->m_coins, 3);
  }
}

TEST(SaveDataFunctions, AFileThatCannotBeLookedAtIsUnreadableNotMissing) {
  // Taken for missing, it would make the game start afresh and its next save replace the file.
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  // A link that points to itself makes the file system report an error other than "not found",
  // which is the difference this test needs.
  fs::create_symlink(file, file);  // looking at it never ends
  game::data::SaveFileReadResult read = SaveDataFunctions::Read(file);
  EXPECT_EQ(read.status, SaveFileStatus::Unreadable);
  EXPECT_NE(read.error.find("cannot look at " + file.string()), std::string::npos) << read.error;
}

TEST(SaveDataFunctions, KeepAsideMovesTheFileToTheFirstFreeCorruptName) {
  save_test::TempDataFolder folder;
  fs::path file = folder.path() / "Hewn.dat";
  WriteBytes(file, {1, 2, 3});
  EXPECT_EQ(SaveDataFunctions::KeepAside(file), fs::path(file.string() + ".corrupt"));
  EXPECT_FALSE(fs::exists(file));
  // The first name is taken now, so this second file has to move on to the numbered one. Its
  // different content shows below that neither copy replaced the other.
  WriteBytes(file, {4, 5});
  EXPECT_EQ(SaveDataFunctions::KeepAside(file), fs::path(file.string() + ".corrupt.1"));
  EXPECT_EQ(ReadBytes(file.string() + ".corrupt"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes(file.string() + ".corrupt.1"), (std::vector<uint8_t>{4, 5}));
}

}  // namespace
