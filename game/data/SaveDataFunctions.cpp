#include "game/data/SaveDataFunctions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SafeFile.h"
#include "game/data/save/SaveDataCodec.h"

namespace game::data {

using engine::core::Format;
using engine::core::Log;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxKeptAsideCopies = 100;

SaveDataFunctions::WriteHook& Hook() {
  static SaveDataFunctions::WriteHook hook;
  return hook;
}

// 0 when the step may happen, else the error the test hook makes it fail with.
int Injected(SaveWriteStep step, const fs::path& target, size_t offset, size_t& length) {
  const SaveDataFunctions::WriteHook& hook = Hook();
  return hook ? hook(step, target, offset, length) : 0;
}
int Injected(SaveWriteStep step, const fs::path& target) {
  size_t length = 0;
  return Injected(step, target, 0, length);
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Flushes the folder so that a rename done in it survives a power cut. File systems that cannot
// flush a folder at all say so with EINVAL; there is nothing more to do on those.
bool SyncFolder(const fs::path& target, std::string& error) {
  const fs::path folder = FolderOf(target);
  int failure = Injected(SaveWriteStep::SyncFolder, target);
  if (failure == 0) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      failure = errno;
    } else {
      if (::fsync(fd) != 0 && errno != EINVAL) failure = errno;
      ::close(fd);
    }
  }
  if (failure != 0) {
    error = "cannot flush the folder " + folder.string() + " after replacing " + target.filename().string() + ": " +
            std::strerror(failure);
    return false;
  }
  return true;
}

// Writes "<target>.tmp", flushes it and renames it over `target`; then, unless the caller flushes it
// later, the folder. On failure the temporary file is removed and `target` is as it was (or already
// the new file, when only the flush of the folder failed).
bool WriteAtomically(const fs::path& target, std::span<const uint8_t> bytes, bool syncFolder, std::string& error) {
  const fs::path temp = WithSuffix(target, ".tmp");
  std::error_code ec;
  int failure = Injected(SaveWriteStep::OpenTemp, target);
  int fd = failure != 0 ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temp.string() + ": " + std::strerror(failure != 0 ? failure : errno);
    return false;
  }
  auto abandon = [&](const std::string& what, int code) {
    if (fd >= 0) ::close(fd);
    fs::remove(temp, ec);
    error = what + " " + temp.string() + ": " + std::strerror(code);
    return false;
  };

  size_t written = 0;
  while (written < bytes.size()) {
    const size_t left = bytes.size() - written;
    size_t chunk = left;
    if ((failure = Injected(SaveWriteStep::WriteBytes, target, written, chunk)) != 0) {
      return abandon("cannot write", failure);
    }
    chunk = std::clamp<size_t>(chunk, 1, left);
    ssize_t n = ::write(fd, bytes.data() + written, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write", errno);
    }
    if (n == 0) return abandon("cannot write", ENOSPC);  // a regular file that takes nothing is full
    written += static_cast<size_t>(n);
  }
  if ((failure = Injected(SaveWriteStep::SyncTemp, target)) != 0) return abandon("cannot flush", failure);
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot flush", errno);

  if ((failure = Injected(SaveWriteStep::ReplaceTarget, target)) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    int code = failure != 0 ? failure : errno;
    fs::remove(temp, ec);
    error = "cannot replace " + target.string() + ": " + std::strerror(code);
    return false;
  }
  return !syncFolder || SyncFolder(target, error);
}

// Before a save replaces the file, a copy of it becomes "<file>.bak", but only when it is a readable
// save: a damaged file must not push out the last good backup. A copy, not a second name of the same
// file, so that whatever damages one of them later cannot damage the other. The folder is flushed
// once the save file is replaced. A backup that cannot be made is logged and the save goes on:
// holding back the new progress would lose more than a stale backup does.
void KeepBackup(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;  // the first save, or the last file was kept aside
  const fs::path backup = SaveDataFunctions::BackupPath(file);
  std::vector<unsigned char> current;
  std::string error;
  if (!engine::platform::ReadWholeFile(file, current, error)) {
    Log::Warning("SaveDataFunctions: Save: " + error + "; the backup " + backup.string() + " stays as it was");
    return;
  }
  if (!SaveDataFunctions::Parse(current, &error)) {
    Log::Warning("SaveDataFunctions: Save: " + file.string() + " is not a readable save file (" +
                 (current.empty() ? std::string("the file is empty") : error) + "); the backup " + backup.string() +
                 " stays as it was");
    return;
  }
  if (!WriteAtomically(backup, current, false, error)) {
    Log::Warning("SaveDataFunctions: Save: cannot keep the backup: " + error);
  }
}

}  // namespace

void SaveDataFunctions::MakePaths(const std::string& saveFileName, std::filesystem::path& folderPath,
                                  std::filesystem::path& filePath) {
  std::string name = saveFileName;
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "save";
  folderPath = engine::platform::Application::persistentDataPath();
  filePath = folderPath / (name + ".dat");
}

std::filesystem::path SaveDataFunctions::BackupPath(const std::filesystem::path& filePath) {
  return WithSuffix(filePath, ".bak");
}

bool SaveDataFunctions::Save(const SaveData& saveData, const std::filesystem::path& folderPath,
                             const std::filesystem::path& filePath) {
  std::error_code ec;
  if (!folderPath.empty()) std::filesystem::create_directories(folderPath, ec);
  if (ec) {
    Log::Error(Format("SaveDataFunctions: Save: Failed to write save data file! exception: {0}",
                      "cannot create " + folderPath.string() + ": " + ec.message()));
    return false;
  }
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(saveData);
  KeepBackup(filePath);
  std::string error;
  if (!WriteAtomically(filePath, bytes, true, error)) {
    Log::Error(Format("SaveDataFunctions: Save: Failed to write save data file! exception: {0}", error));
    return false;
  }
  return true;
}

SaveFileReadResult SaveDataFunctions::Read(const std::filesystem::path& filePath) {
  SaveFileReadResult result;
  std::error_code ec;
  if (!std::filesystem::exists(filePath, ec)) {
    // Only a file that is surely not there is missing; one that cannot be looked at may still hold
    // the player's progress and must not be taken for a first start.
    result.status = ec ? SaveFileStatus::Unreadable : SaveFileStatus::Missing;
    if (ec) result.error = "cannot look at " + filePath.string() + ": " + ec.message();
    return result;
  }
  std::vector<unsigned char> bytes;
  std::string error;
  if (!engine::platform::ReadWholeFile(filePath, bytes, error)) {
    result.status = SaveFileStatus::Unreadable;
    result.error = error;
    return result;
  }
  result.data = SaveDataCodec::Decode(bytes, &error);
  if (!result.data) {
    result.status = SaveFileStatus::Unreadable;
    result.error = bytes.empty() ? "the file is empty" : error;
    return result;
  }
  result.status = SaveFileStatus::Loaded;
  return result;
}

std::optional<SaveData> SaveDataFunctions::Load(const std::filesystem::path& filePath) {
  SaveFileReadResult result = Read(filePath);
  if (result.status == SaveFileStatus::Unreadable) {
    Log::Warning("SaveDataFunctions: Load: " + filePath.string() + " is not a readable save file: " + result.error);
  }
  return std::move(result.data);
}

std::optional<SaveData> SaveDataFunctions::Parse(std::span<const uint8_t> bytes, std::string* error) {
  return SaveDataCodec::Decode(bytes, error);
}

std::optional<std::filesystem::path> SaveDataFunctions::KeepAside(const std::filesystem::path& filePath) {
  std::error_code ec;
  for (int n = 0; n <= kMaxKeptAsideCopies; ++n) {
    std::filesystem::path target = filePath;
    target += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(filePath, target, ec);
    if (!ec) return target;
    // Renaming can fail across odd mounts; a copy keeps the bytes just as well.
    std::filesystem::copy_file(filePath, target, ec);
    if (!ec) return target;
    Log::Error("SaveDataFunctions: KeepAside: cannot keep " + filePath.string() + " as " + target.string() + ": " +
               ec.message());
    return std::nullopt;
  }
  Log::Error("SaveDataFunctions: KeepAside: " + std::to_string(kMaxKeptAsideCopies) + " copies of " +
             filePath.string() + " are already kept aside");
  return std::nullopt;
}

void SaveDataFunctions::SetWriteHookForTesting(WriteHook hook) { Hook() = std::move(hook); }

}  // namespace game::data
