// A save cut short at any point never costs the previous progress: the writer is killed (SIGKILL,
// in a child process) or made to fail (full disk, I/O errors) before every step and every byte of a
// save, and afterwards the save file holds the previous or the new record whole, the backup holds the
// save before that, and the game loads one of them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/SaveDataManager.h"
#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"
#include "support/Bytes.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::data::GameConfig;
using game::data::SaveData;
using game::data::SaveDataCodec;
using game::data::SaveDataFunctions;
using game::data::SaveDataManager;
using game::data::SaveFileStatus;
using game::data::SaveWriteStep;
namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Installs a write hook for the life of the object.
class HookGuard {
 public:
  explicit HookGuard(SaveDataFunctions::WriteHook hook) { SaveDataFunctions::SetWriteHookForTesting(std::move(hook)); }
  ~HookGuard() { SaveDataFunctions::SetWriteHookForTesting({}); }
  HookGuard(const HookGuard&) = delete;
  HookGuard& operator=(const HookGuard&) = delete;
};

// A point in a save: a step of one file, or the write of one of its bytes.
struct Point {
  SaveWriteStep step;
  fs::path target;
  size_t offset;

  // Whether the hook's call is this point. Before it, writes of the same file are shortened so that
  // one of them starts exactly at this byte.
  bool ReachedBy(SaveWriteStep callStep, const fs::path& callTarget, size_t callOffset, size_t& length) const {
    if (callStep != step || callTarget != target) return false;
    if (step != SaveWriteStep::WriteBytes) return true;
    if (callOffset < offset) length = std::min(length, offset - callOffset);
    return callOffset == offset;
  }
};

// Three saves told apart by their coins; the new one is longer than the one it replaces, so that a
// partly written new file would be noticed as neither.
SaveData Record(int64_t coins, size_t unlocked) {
  SaveData d = save_test::DistinctRecord();
  d.m_coins = coins;
  d.m_unlockedGenericSkins.assign(unlocked, 3);
  return d;
}

class SaveFileFaultTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder.path() / "Hewn.dat"; }
  fs::path Backup() const { return SaveDataFunctions::BackupPath(File()); }

  // The file holds `previous`, the backup `older`; whatever a cut-short save left stays.
  void Prepare() {
    WriteBytes(Backup(), SaveDataCodec::Encode(older));
    WriteBytes(File(), SaveDataCodec::Encode(previous));
  }

  // Every point of a save of `next` over the prepared files, in order.
  std::vector<Point> PointsOfASave() {
    Prepare();
    std::vector<Point> points;
    {
      HookGuard hook([&](SaveWriteStep step, const fs::path& target, size_t offset, size_t& length) {
        points.push_back({step, target, offset});
        length = 1;  // each byte a point of its own
        return 0;
      });
      EXPECT_TRUE(SaveDataFunctions::Save(next, folder.path(), File()));
    }
    EXPECT_EQ(SaveDataFunctions::Load(File()), next);
    EXPECT_EQ(SaveDataFunctions::Load(Backup()), previous);
    return points;
  }

  // What must hold whatever happened to a save: each file is one of the records it may be, whole.
  // Unless making the backup failed (and the save went on without it), the new record in place means
  // the backup is the record it replaced.
  void ExpectNoProgressLost(const std::string& where, bool backupFailed = false) {
    SaveFileReadResult file = SaveDataFunctions::Read(File());
    ASSERT_EQ(file.status, SaveFileStatus::Loaded) << where << ": " << file.error;
    EXPECT_TRUE(*file.data == previous || *file.data == next) << where << ": coins " << file.data->m_coins;
    SaveFileReadResult backup = SaveDataFunctions::Read(Backup());
    ASSERT_EQ(backup.status, SaveFileStatus::Loaded) << where << ": " << backup.error;
    EXPECT_TRUE(*backup.data == older || *backup.data == previous) << where << ": coins " << backup.data->m_coins;
    // Once the new record is in place, the backup is the one it replaced.
    if (*file.data == next && !backupFailed) {
      EXPECT_EQ(*backup.data, previous) << where;
    }
  }

  using SaveFileReadResult = game::data::SaveFileReadResult;
  // A killed process leaves what it wrote in the system's file cache, whatever the disk is, so a
  // folder in memory shows the same outcomes without waiting for a disk at every flush.
  static fs::path MemoryFolder() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  }
  save_test::TempDataFolder folder{MemoryFolder()};
  const SaveData older = Record(100, 2);
  const SaveData previous = Record(200, 3);
  const SaveData next = Record(300, 9);
};

std::string Describe(const Point& p) {
  static const char* const kNames[] = {"OpenTemp", "WriteBytes", "SyncTemp", "ReplaceTarget", "SyncFolder"};
  return std::string(kNames[static_cast<int>(p.step)]) + " " + p.target.filename().string() + " @" +
         std::to_string(p.offset);
}

TEST_F(SaveFileFaultTest, SaveStepsCoverEveryByteOfEveryFileWritten) {
  std::vector<Point> points = PointsOfASave();
  size_t mainBytes = 0, backupBytes = 0;
  for (const Point& p : points) {
    if (p.step != SaveWriteStep::WriteBytes) continue;
    (p.target == File() ? mainBytes : backupBytes)++;
  }
  EXPECT_EQ(mainBytes, SaveDataCodec::Encode(next).size());
  EXPECT_EQ(backupBytes, SaveDataCodec::Encode(previous).size());
  // The backup is in place before the save file is touched, and the folder is flushed last.
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front().target, Backup());
  EXPECT_EQ(points.back().step, SaveWriteStep::SyncFolder);
  EXPECT_EQ(points.back().target, File());
}

// Kill points: every step, and of each file's bytes the first and last few and every 64th. Every
// byte is failed in process by the test after this one; a process per byte would take a minute.
std::vector<size_t> KillPoints(const std::vector<Point>& points) {
  std::map<fs::path, size_t> sizes;
  for (const Point& p : points) {
    if (p.step == SaveWriteStep::WriteBytes) sizes[p.target] = std::max(sizes[p.target], p.offset + 1);
  }
  std::vector<size_t> chosen;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    if (p.step != SaveWriteStep::WriteBytes || p.offset < 8 || p.offset % 64 == 0 || p.offset + 8 >= sizes[p.target]) {
      chosen.push_back(i);
    }
  }
  chosen.push_back(points.size());  // never killed: the save that runs to its end
  return chosen;
}

TEST_F(SaveFileFaultTest, KillingTheWriterAtAnyPointKeepsTheLastSaveWhole) {
  std::vector<Point> points = PointsOfASave();
  for (size_t kill : KillPoints(points)) {
    const std::string where = kill < points.size() ? Describe(points[kill]) : "after the save";
    Prepare();
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      if (kill < points.size()) {
        const Point at = points[kill];
        SaveDataFunctions::SetWriteHookForTesting(
            [at](SaveWriteStep step, const fs::path& target, size_t offset, size_t& length) {
              if (at.ReachedBy(step, target, offset, length)) ::kill(::getpid(), SIGKILL);
              return 0;
            });
      }
      bool saved = SaveDataFunctions::Save(next, folder.path(), File());
      ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (kill < points.size()) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
    }
    ExpectNoProgressLost(where);
    if (HasFailure()) return;
  }
  // The debris of the last cut-short save does not disturb the next one.
  Prepare();
  ASSERT_TRUE(SaveDataFunctions::Save(next, folder.path(), File()));
  ExpectNoProgressLost("a save after the kills");
  EXPECT_EQ(SaveDataFunctions::Load(File()), next);
}

TEST_F(SaveFileFaultTest, AFailingStepKeepsThePreviousFileAndSaysSo) {
  std::vector<Point> points = PointsOfASave();
  for (size_t failAt = 0; failAt < points.size(); ++failAt) {
    const Point& point = points[failAt];
    const std::string where = Describe(point);
    // A full disk for the bytes, an I/O error for the other steps.
    const int code = point.step == SaveWriteStep::WriteBytes ? ENOSPC : EIO;
    Prepare();
    LogCapture log;
    bool saved = false;
    {
      HookGuard hook([&](SaveWriteStep step, const fs::path& target, size_t offset, size_t& length) {
        return point.ReachedBy(step, target, offset, length) ? code : 0;
      });
      saved = SaveDataFunctions::Save(next, folder.path(), File());
    }
    const bool backupStep = point.target == Backup();
    ExpectNoProgressLost(where, backupStep);
    if (backupStep) {
      // A backup that cannot be made is not worth losing the new progress for.
      EXPECT_TRUE(saved) << where;
      EXPECT_EQ(SaveDataFunctions::Load(File()), next) << where;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "backup")) << where;
    } else {
      EXPECT_FALSE(saved) << where;
      EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to write save data file! exception: ")) << where;
      EXPECT_TRUE(log.Contains(LogLevel::Error, std::strerror(code))) << where;
      // Only a failed flush of the folder comes after the new file is in place.
      EXPECT_EQ(SaveDataFunctions::Load(File()), point.step == SaveWriteStep::SyncFolder ? next : previous) << where;
    }
    EXPECT_FALSE(fs::exists(File().string() + ".tmp")) << where;
    EXPECT_FALSE(fs::exists(Backup().string() + ".tmp")) << where;
    if (HasFailure()) return;
  }
}

// The game's side: a failed save changes neither the live record nor the file, and the next save
// moment writes everything; a damaged file after a cut-short save falls back to the backup.
class SaveManagerFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    engine::platform::Application::SetProductName("Hewn");
    skins.unlocked = &manager.Data().m_unlockedGenericSkins;
    manager.SetReferences({&config, &skins});
    manager.Create();
    manager.Load();
  }
  void TearDown() override { game::core::EventManager::ResetForTests(); }
  fs::path File() const { return manager.FilePath(); }

  save_test::TempDataFolder folder;
  save_test::FakeSkinSystem skins;
  GameConfig config;
  SaveDataManager manager;
};

TEST_F(SaveManagerFaultTest, AFailedSaveIsLoggedAndTheNextSaveMomentWritesEverything) {
  manager.AddCoins(40, 0.0f);
  manager.Save();
  manager.AddCoins(2, 0.0f);
  const SaveData live = manager.Data();
  {
    HookGuard full([](SaveWriteStep step, const fs::path&, size_t, size_t&) {
      return step == SaveWriteStep::WriteBytes ? ENOSPC : 0;
    });
    LogCapture log;
    manager.Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));
  }
  EXPECT_EQ(manager.Data(), live);
  EXPECT_EQ(SaveDataFunctions::Load(File())->m_coins, 40);
  manager.Save();
  EXPECT_EQ(SaveDataFunctions::Load(File()), live);
  EXPECT_EQ(SaveDataFunctions::Load(SaveDataFunctions::BackupPath(File()))->m_coins, 40);
}

TEST_F(SaveManagerFaultTest, AKilledSaveFollowedByADamagedFileLoadsTheBackup) {
  manager.AddCoins(10, 0.0f);
  manager.Save();
  manager.AddCoins(10, 0.0f);
  manager.Save();
  manager.AddCoins(10, 0.0f);
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed as the new file is about to replace the old one, the backup already made.
    const fs::path file = File();
    SaveDataFunctions::SetWriteHookForTesting([file](SaveWriteStep step, const fs::path& target, size_t, size_t&) {
      if (step == SaveWriteStep::ReplaceTarget && target == file) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    manager.Save();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Then the file is damaged (a bad sector, a tool that truncated it).
  std::vector<uint8_t> bytes = ReadBytes(File());
  bytes.resize(bytes.size() / 3);
  WriteBytes(File(), bytes);

  SaveDataManager next;
  save_test::FakeSkinSystem otherSkins;
  otherSkins.unlocked = &next.Data().m_unlockedGenericSkins;
  next.SetReferences({&config, &otherSkins});
  next.Create();
  LogCapture log;
  next.Load();
  EXPECT_EQ(next.Data().m_coins, 20);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the backup"));
  EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), bytes);
}

}  // namespace
