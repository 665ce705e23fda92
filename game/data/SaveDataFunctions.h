#pragma once
// The save file on disk: where it lives, writing it, reading it back, the backup of the previous
// save, and keeping an unreadable file aside so that a damaged file is never overwritten before
// someone could look at it.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "game/data/SaveData.h"

namespace game::data {

enum class SaveFileStatus { Loaded, Missing, Unreadable };

struct SaveFileReadResult {
  SaveFileStatus status = SaveFileStatus::Missing;
  std::optional<SaveData> data;  // set when Loaded
  std::string error;             // what was wrong, for Unreadable
};

// The steps of a save that touch the disk, in the order they happen for each file written: first
// the backup (target "<file>.bak", a copy of the file about to be replaced), then the save file.
// The new bytes go to "<target>.tmp", which replaces the target once it is on the disk.
enum class SaveWriteStep {
  OpenTemp,       // "<target>.tmp" is created
  WriteBytes,     // bytes of the temporary file from `offset` on, at most `length` of them in one write
  SyncTemp,       // the temporary file is flushed to the disk
  ReplaceTarget,  // the temporary file is renamed over the target
  SyncFolder,     // the folder is flushed, so the renames survive a power cut (after the save file only)
};

class SaveDataFunctions {
 public:
  // Called before each step of a save; returning an errno value (ENOSPC, EIO, ...) makes the step
  // fail as the system would, 0 lets it happen. Before a write it may lower `length` (to 1 at the
  // least) so that the next call comes at the offset it wants. Tests use it to fail or stop a save at
  // any step and after any byte.
  using WriteHook =
      std::function<int(SaveWriteStep step, const std::filesystem::path& target, size_t offset, size_t& length)>;

  // folderPath: the app's persistent data folder; filePath: folderPath / (saveFileName + ".dat").
  // Path separators and other characters a file name cannot hold become '_'.
  static void MakePaths(const std::string& saveFileName, std::filesystem::path& folderPath,
                        std::filesystem::path& filePath);
  // "<file>.bak": the save that the last successful save replaced.
  static std::filesystem::path BackupPath(const std::filesystem::path& filePath);

  // Creates the folder and writes the whole record. A readable file already there is copied to the
  // backup first. The new bytes go to a temporary file that is flushed and then renamed over the old one, and
  // the folder is flushed after the rename, so a crash, a power cut or a full disk leaves the previous
  // save whole. False (and an error in the log) on failure; the live data is untouched either way.
  static bool Save(const SaveData& saveData, const std::filesystem::path& folderPath,
                   const std::filesystem::path& filePath);

  // The stored record, or nullopt when the file is missing or not a save file. An unreadable file
  // is reported as a warning that says what was wrong and where.
  static std::optional<SaveData> Load(const std::filesystem::path& filePath);
  // The same, telling a missing file from an unreadable one.
  static SaveFileReadResult Read(const std::filesystem::path& filePath);

  // Parses a save file's bytes; the entry point for fuzzing. `error` says what was wrong and where.
  static std::optional<SaveData> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

  // Moves an unreadable file to "<file>.corrupt" (or ".corrupt.1", ".corrupt.2", ... when that is
  // taken) and returns the new path, or nullopt (logged) when it could not be moved.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& filePath);

  // An empty hook removes it.
  static void SetWriteHookForTesting(WriteHook hook);
};

}  // namespace game::data
