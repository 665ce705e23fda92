#pragma once
// How a sound is made: layers of tones and noise, each shaped by an envelope, a frequency sweep and
// simple filters, mixed together. content/audio/sounds.json holds one recipe per sound name.
//
// A layer:
//   {"wave": "Sine", "frequency": 880, "frequencyEnd": 1760, "sweep": "Exponential",
//    "start": 0.0, "duration": 0.08, "gain": 0.5,
//    "envelope": {"attack": 0.002, "decay": 0.05, "sustain": 0.3, "release": 0.1},
//    "lowPass": 4000, "highPass": 200, "notes": [0, 4, 7], "noteInterval": 0.06}
// "notes" repeats the layer once per entry, each `noteInterval` later and shifted by that many
// semitones; an entry at or below -48 is a rest. That is how the music bed is written.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/JsonReader.h"

namespace engine::audio {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class Sweep {
  Linear,       // frequency moves in equal steps of Hz
  Exponential,  // in equal musical steps: what a falling "pew" or rising chime sounds like
};

struct Envelope {
  float attack = 0.005f;  // seconds from silence to full level
  float decay = 0.05f;    // seconds from full level down to `sustain`
  float sustain = 0.7f;   // level 0..1 held until the layer's duration ends
  float release = 0.05f;  // seconds to silence after the duration

  template <class V>
  void Reflect(V& v) {
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
  }
  // Level at `t` seconds for a note held for `held` seconds.
  float Level(float t, float held) const;
};

struct SoundLayer {
  Waveform wave = Waveform::Sine;
  float frequency = 440.0f;    // Hz at the start (ignored by noise unless filtered)
  float frequencyEnd = 0.0f;   // Hz at the end of `duration`; 0 keeps `frequency`
  Sweep sweep = Sweep::Exponential;
  float dutyCycle = 0.5f;      // square waves: part of each cycle that is high
  float start = 0.0f;          // seconds after the sound begins
  float duration = 0.1f;       // seconds the note is held (the release comes after)
  float gain = 0.5f;           // 0..1 before mixing
  Envelope envelope;
  float lowPass = 0.0f;        // Hz cut-off of a one-pole low-pass; 0: off
  float lowPassEnd = 0.0f;     // Hz the low-pass cut-off reaches at the end; 0 keeps `lowPass`
  float highPass = 0.0f;       // Hz cut-off of a one-pole high-pass; 0: off
  float vibratoDepth = 0.0f;   // semitones
  float vibratoRate = 0.0f;    // Hz
  std::vector<float> notes;    // semitone offsets, one repeat of the layer each
  float noteInterval = 0.25f;  // seconds between repeats

  template <class V>
  void Reflect(V& v) {
    v("wave", wave);
    v("frequency", frequency);
    v("frequencyEnd", frequencyEnd);
    v("sweep", sweep);
    v("dutyCycle", dutyCycle);
    v("start", start);
    v("duration", duration);
    v("gain", gain);
    v("envelope", envelope);
    v("lowPass", lowPass);
    v("lowPassEnd", lowPassEnd);
    v("highPass", highPass);
    v("vibratoDepth", vibratoDepth);
    v("vibratoRate", vibratoRate);
    v("notes", notes);
    v("noteInterval", noteInterval);
  }
};

struct SoundRecipe {
  std::vector<SoundLayer> layers;
  float gain = 1.0f;            // applied to the mix
  float length = 0.0f;          // seconds of the clip; 0: until the last layer has faded out
  float volume = 1.0f;          // playback volume 0..1 (the music bed sits lower than effects)
  float pitchVariation = 0.0f;  // each play picks a pitch in [1 - v, 1 + v]
  std::string sameAs;           // another recipe's sound under this name; the other fields are ignored
  unsigned seed = 1;            // noise seed, so a clip renders the same every time

  template <class V>
  void Reflect(V& v) {
    v("layers", layers);
    v("gain", gain);
    v("length", length);
    v("volume", volume);
    v("pitchVariation", pitchVariation);
    v("sameAs", sameAs);
    v("seed", seed);
  }
};

// The whole sound table: {"sounds": {"slice": {...}, "coin_collect": {...}}}
struct SoundTable {
  std::map<std::string, SoundRecipe> sounds;

  template <class V>
  void Reflect(V& v) {
    v("sounds", sounds);
  }
};

}  // namespace engine::audio

template <>
struct engine::content::EnumNames<engine::audio::Waveform> {
  static constexpr std::array names{
      std::pair{"Sine", engine::audio::Waveform::Sine},   std::pair{"Square", engine::audio::Waveform::Square},
      std::pair{"Saw", engine::audio::Waveform::Saw},     std::pair{"Triangle", engine::audio::Waveform::Triangle},
      std::pair{"Noise", engine::audio::Waveform::Noise},
  };
};

template <>
struct engine::content::EnumNames<engine::audio::Sweep> {
  static constexpr std::array names{
      std::pair{"Linear", engine::audio::Sweep::Linear},
      std::pair{"Exponential", engine::audio::Sweep::Exponential},
  };
};
