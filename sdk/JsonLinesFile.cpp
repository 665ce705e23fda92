#include "sdk/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

namespace sdk {

std::filesystem::path JsonLinesFile::path() const {
  return engine::platform::Application::persistentDataPath() / fileName_;
}

bool JsonLinesFile::Append(nlohmann::ordered_json line) const {
  nlohmann::ordered_json stamped;
  stamped["t"] = engine::time::Time::realtimeSinceStartup();
  for (auto it = line.begin(); it != line.end(); ++it) stamped[it.key()] = it.value();
  // Invalid UTF-8 in a name is replaced rather than failing the whole line.
  std::string text = stamped.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::filesystem::path file = path();
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::core::Log::Error("JsonLinesFile: Append: " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  struct stat before {};
  bool sized = ::fstat(fd, &before) == 0;
  // A run that died in the middle of a line left it without its end: close it, so the new line stays whole.
  char last = '\n';
  if (sized && before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') {
    text.insert(text.begin(), '\n');
  }
  size_t written = 0;
  int error = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (written < text.size()) {
    // Take back the part of the line that went out, so no reader sees half a line.
    if (written > 0 && sized && ::ftruncate(fd, before.st_size) != 0) {
      engine::core::Log::Error("JsonLinesFile: Append: " + file.string() + ": cannot take back a partial line");
    }
    ::close(fd);
    engine::core::Log::Error("JsonLinesFile: Append: " + file.string() + ": " + std::strerror(error));
    return false;
  }
  ::close(fd);
  return true;
}

nlohmann::ordered_json JsonLinesFile::ParametersJson(const analytics::Parameters& parameters) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [name, value] : parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = name;
    std::visit(
        [&entry](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, long long>) entry["type"] = "integer";
          if constexpr (std::is_same_v<T, double>) entry["type"] = "double";
          if constexpr (std::is_same_v<T, bool>) entry["type"] = "boolean";
          if constexpr (std::is_same_v<T, std::string>) entry["type"] = "string";
          entry["value"] = v;
        },
        value);
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace sdk
