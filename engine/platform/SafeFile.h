#pragma once
// Writing files so that a crash or a full disk never leaves a half-written file in place: the bytes
// go to "<file>.tmp", are flushed to disk, and only then replace the file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);
// Reads a whole file; false with the reason when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& error);

}  // namespace engine::platform
