/*
 * Renders a sound by adding layers of simple waveforms into a float buffer and converting the sum
 * to 16-bit samples. Render sizes the buffer with Length, then calls RenderNote for the notes of
 * the layers, which shapes the wave with sweep, vibrato, filters and Envelope::Level. One
 * NoiseSource is shared through a whole Render call, so adding, removing or reordering noise notes
 * changes the noise that later ones get.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Semitone value at or below which a note is a rest: silent, but it still takes up its time slot.
constexpr float kRest = -48.0f;

// A small fixed generator so noise does not draw from (and disturb) the game's random source.
class NoiseSource {
 public:
  // A zero state would stay zero through the shifts and xors, so seed 0 is swapped for a fixed
  // nonzero value.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit state onto -1 to 1; a state of 0x80000000 gives 0.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

float OnePoleCoefficient(float cutoff, int sampleRate) {
  // The share of the gap to the input that the filter closes in one sample. A 1000 Hz cutoff at
  // 44100 Hz gives about 0.133.
  return 1.0f - static_cast<float>(std::exp(-kTwoPi * cutoff / sampleRate));
}

void RenderNote(const SoundLayer& layer, float start, float semitones, int sampleRate, NoiseSource& noise,
                std::vector<float>& mix) {
  const float held = std::max(layer.duration, 0.0f);
  const float total = held + std::max(layer.envelope.release, 0.0f);
  const size_t first = static_cast<size_t>(std::max(start, 0.0f) * sampleRate);
  const size_t count = static_cast<size_t>(total * sampleRate);
  const float shift = std::exp2(semitones / 12.0f);
  // Kept above zero because the exponential sweep divides by it.
  const float f0 = std::max(layer.frequency, 1.0f) * shift;
  const float f1 = (layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency) * shift;
  const float lp0 = layer.lowPass;
  const float lp1 = layer.lowPassEnd > 0.0f ? layer.lowPassEnd : layer.lowPass;
  const float hpCoefficient = layer.highPass > 0.0f ? OnePoleCoefficient(layer.highPass, sampleRate) : 0.0f;
  double phase = 0.0;
  float low = 0.0f;
  float highState = 0.0f;
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    // Sweeps span the held part and stay at their end value during the release. A note with no
    // held time starts at the end value.
    const float progress = held > 0.0f ? std::min(t / held, 1.0f) : 1.0f;
    // Halfway from 400 to 100 Hz the exponential sweep is at 200 Hz, equal steps in pitch, while
    // the linear one is at 250 Hz.
    float frequency = layer.sweep == Sweep::Exponential ? f0 * std::pow(std::max(f1, 1.0f) / f0, progress)
                                                         : f0 + (f1 - f0) * progress;
    if (layer.vibratoDepth != 0.0f && layer.vibratoRate > 0.0f) {
      frequency *= std::exp2(layer.vibratoDepth / 12.0f * static_cast<float>(std::sin(kTwoPi * layer.vibratoRate * t)));
    }
    // Phase is accumulated, not computed as frequency times time, so a changing frequency bends
    // the wave without jumps. Dropping the whole part keeps it precise in long notes.
    phase += frequency / sampleRate;
    phase -= std::floor(phase);
    const float p = static_cast<float>(phase);
    float x = 0.0f;
    switch (layer.wave) {
      case Waveform::Sine: x = static_cast<float>(std::sin(kTwoPi * phase)); break;
      case Waveform::Square: x = p < layer.dutyCycle ? 1.0f : -1.0f; break;
      case Waveform::Saw: x = 2.0f * p - 1.0f; break;
      case Waveform::Triangle: x = 4.0f * std::abs(p - 0.5f) - 1.0f; break;
      case Waveform::Noise: x = noise.Next(); break;
    }
    if (lp0 > 0.0f) {
      // The coefficient is worked out per sample because the cutoff moves with progress.
      low += OnePoleCoefficient(lp0 + (lp1 - lp0) * progress, sampleRate) * (x - low);
      x = low;
    }
    if (hpCoefficient > 0.0f) {
      // High-pass: highState follows the slow part of the signal, which is then subtracted.
      highState += hpCoefficient * (x - highState);
      x -= highState;
    }
    mix[first + i] += x * layer.gain * layer.envelope.Level(t, held);
  }
}

}  // namespace

// Rises from 0 to 1 over the attack, falls to sustain over the decay, then holds. With attack 0.1,
// decay 0.2 and sustain 0.5, time 0.2 is halfway through the decay and gives 0.75.
float Envelope::Level(float t, float held) const {
  if (t < 0.0f) return 0.0f;
  auto sustained = [&](float at) {
    if (attack > 0.0f && at < attack) return at / attack;
    const float d = at - std::max(attack, 0.0f);
    if (decay > 0.0f && d < decay) return 1.0f + (sustain - 1.0f) * (d / decay);
    return sustain;
  };
  if (t <= held) return sustained(t);
  // The release starts from wherever the note was when it was let go.
  if (release <= 0.0f) return 0.0f;
  const float r = (t - held) / release;
  // Let go at 0.05 in a 0.1 attack, the note fades from 0.5, not from sustain.
  return r >= 1.0f ? 0.0f : sustained(held) * (1.0f - r);
}

float SoundSynth::Length(const SoundRecipe& recipe) {
  if (recipe.length > 0.0f) return std::min(recipe.length, kMaxSeconds);
  float end = 0.0f;
  for (const SoundLayer& layer : recipe.layers) {
    const size_t repeats = std::max<size_t>(layer.notes.size(), 1);
    // Rests count towards the length too: four notes 0.25 s apart put the last one 0.75 s after
    // the layer's start.
    const float last = layer.start + static_cast<float>(repeats - 1) * layer.noteInterval;
    end = std::max(end, last + std::max(layer.duration, 0.0f) + std::max(layer.envelope.release, 0.0f));
  }
  return std::min(end, kMaxSeconds);
}

AudioClip SoundSynth::Render(const SoundRecipe& recipe, const std::string& name, int sampleRate) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = sampleRate > 0 ? sampleRate : AudioClip::kSampleRate;
  // The buffer's size is fixed here; RenderNote cuts off whatever would run past its end.
  std::vector<float> mix(static_cast<size_t>(Length(recipe) * clip.sampleRate), 0.0f);
  NoiseSource noise(recipe.seed);
  for (const SoundLayer& layer : recipe.layers) {
    if (layer.notes.empty()) {
      RenderNote(layer, layer.start, 0.0f, clip.sampleRate, noise, mix);
      continue;
    }
    for (size_t n = 0; n < layer.notes.size(); ++n) {
      if (layer.notes[n] <= kRest) continue;
      RenderNote(layer, layer.start + static_cast<float>(n) * layer.noteInterval, layer.notes[n], clip.sampleRate,
                 noise, mix);
    }
  }
  clip.samples.resize(mix.size());
  size_t clipped = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    float v = mix[i] * recipe.gain;
    if (v > 1.0f || v < -1.0f) {
      ++clipped;
      v = std::clamp(v, -1.0f, 1.0f);
    }
    // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
    clip.samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  if (clipped > 0) {
    core::Log::Warning("SoundSynth: Render: \"" + name + "\" clipped " + std::to_string(clipped) +
                       " samples; lower its gains");
  }
  return clip;
}

}  // namespace engine::audio
