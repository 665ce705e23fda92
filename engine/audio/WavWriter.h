#pragma once
// Writes clips as 16-bit PCM WAV files, so a person can listen to what the synthesiser made
// (hewn tools and the sound tests use it).
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class SoundBank;

class WavWriter {
 public:
  // False (logged) when the file cannot be written.
  static bool Write(const AudioClip& clip, const std::filesystem::path& path);
  // Renders `name` from the bank and writes it; false for an unknown name or a failed write.
  static bool RenderToFile(SoundBank& bank, const std::string& name, const std::filesystem::path& path);
};

}  // namespace engine::audio
