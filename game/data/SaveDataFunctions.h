#pragma once
// The save file on disk: where it lives, writing it, reading it back, and keeping an unreadable one
// aside so that a damaged file is never overwritten before someone could look at it.
#include <filesystem>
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

class SaveDataFunctions {
 public:
  // folderPath: the app's persistent data folder; filePath: folderPath / (saveFileName + ".dat").
  // Path separators and other characters a file name cannot hold become '_'.
  static void MakePaths(const std::string& saveFileName, std::filesystem::path& folderPath,
                        std::filesystem::path& filePath);

  // Creates the folder and writes the whole record. The write goes to a temporary file that then
  // replaces the old one, so a crash or a full disk leaves the previous save intact. False (and an
  // error in the log) on failure; the live data is untouched either way.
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
};

}  // namespace game::data
