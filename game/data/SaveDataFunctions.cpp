#include "game/data/SaveDataFunctions.h"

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

namespace {
constexpr int kMaxKeptAsideCopies = 100;
}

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

bool SaveDataFunctions::Save(const SaveData& saveData, const std::filesystem::path& folderPath,
                             const std::filesystem::path& filePath) {
  std::error_code ec;
  std::filesystem::create_directories(folderPath, ec);
  if (ec) {
    Log::Error(Format("SaveDataFunctions: Save: Failed to write save data file! exception: {0}",
                      "cannot create " + folderPath.string() + ": " + ec.message()));
    return false;
  }
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(saveData);
  std::string error;
  if (!engine::platform::WriteFileAtomically(
          filePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error)) {
    Log::Error(Format("SaveDataFunctions: Save: Failed to write save data file! exception: {0}", error));
    return false;
  }
  return true;
}

SaveFileReadResult SaveDataFunctions::Read(const std::filesystem::path& filePath) {
  SaveFileReadResult result;
  std::error_code ec;
  if (!std::filesystem::exists(filePath, ec)) {
    result.status = SaveFileStatus::Missing;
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

}  // namespace game::data
