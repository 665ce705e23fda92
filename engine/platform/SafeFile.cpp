/*
 * Writes a file by way of a temporary sibling and a rename, and reads a whole file into memory.
 * Both functions report failure by returning false with a message in error, which they leave alone
 * on success.
 */
#include "engine/platform/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::platform {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::error_code ec;
  // A failure here is not reported on its own; the open below then fails and supplies the message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // The temporary name stays in the target's folder because a rename can replace a file in one
  // step only within one filesystem.
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // write may accept fewer bytes than asked, so the loop continues from the count so far; EINTR
    // means a signal interrupted the call, and it is simply tried again.
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + temp.string() + ": " + std::strerror(errno);
      ::close(fd);
      std::filesystem::remove(temp, ec);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot flush " + temp.string() + ": " + std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename comes after the flush, so the new name does not point at data that has not reached
  // the disk.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& error) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were,
  // while a failed read leaves the part read so far.
  bytes.clear();
  unsigned char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) error = "cannot read " + file.string();
  return !failed;
}

}  // namespace engine::platform
