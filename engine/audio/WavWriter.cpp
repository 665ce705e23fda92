/*
 * Saves a clip as a WAV file by writing a 44-byte header and then the samples. The header holds
 * the data size, so it is worked out from the sample count before the first byte goes out.
 */
#include "engine/audio/WavWriter.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Splits the value by shifts, low byte first as WAV requires, so the result does not depend on the
// machine's byte order.
void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  out.write(b, 2);
}

}  // namespace

bool WavWriter::Write(const AudioClip& clip, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    core::Log::Error("WavWriter: Write: cannot open " + path.string());
    return false;
  }
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples. A clip of 100 samples gives 236.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);        // format chunk size
  Put16(out, 1);         // PCM
  Put16(out, 1);         // mono
  Put32(out, rate);
  Put32(out, rate * 2);  // bytes per second
  Put16(out, 2);         // bytes per frame
  Put16(out, 16);        // bits per sample
  out.write("data", 4);
  Put32(out, dataBytes);
  // The cast keeps the bit pattern, so -1 is written as FF FF.
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  if (!out) {
    core::Log::Error("WavWriter: Write: failed while writing " + path.string());
    return false;
  }
  return true;
}

bool WavWriter::RenderToFile(SoundBank& bank, const std::string& name, const std::filesystem::path& path) {
  const AudioClip* clip = bank.Clip(name);
  if (!clip) {
    core::Log::Error("WavWriter: RenderToFile: no sound named \"" + name + "\"");
    return false;
  }
  return Write(*clip, path);
}

}  // namespace engine::audio
