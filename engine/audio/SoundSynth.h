#pragma once
// The game's own sound generator: renders a SoundRecipe into a mono 16-bit clip. Rendering is
// deterministic (noise comes from the recipe's seed), so a sound is the same on every device.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine::audio {

class SoundSynth {
 public:
  // Clips never run longer than this, whatever a recipe says.
  static constexpr float kMaxSeconds = 30.0f;

  // Mixes every layer; samples beyond full scale are clamped and reported as a warning.
  static AudioClip Render(const SoundRecipe& recipe, const std::string& name,
                          int sampleRate = AudioClip::kSampleRate);
  // Seconds the recipe lasts: its length, or until its last layer has faded out.
  static float Length(const SoundRecipe& recipe);
};

}  // namespace engine::audio
