#pragma once
// A sound in memory: mono 16-bit samples at one sample rate (44.1 kHz for everything the game
// makes). Clips are small; they are copied into the device once, on first play.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int sampleRate = kSampleRate;
  std::vector<int16_t> samples;

  float duration() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
  bool empty() const { return samples.empty(); }
};

}  // namespace engine::audio
