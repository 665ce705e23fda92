#pragma once
// Where sound goes: the OpenAL device in the game, or a null device that plays nothing but keeps
// the same books (used headless, in tests, and when no output device can be opened).
//
// A device holds buffers (clips copied into it) and voices (its sound sources). Ids are never 0.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

using BufferId = uint32_t;
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // "OpenAL Soft (<device name>)" or "null".
  virtual std::string Name() const = 0;
  virtual bool IsNull() const = 0;

  // 0 when the buffer cannot be made (logged).
  virtual BufferId CreateBuffer(const AudioClip& clip) = 0;
  virtual void DeleteBuffer(BufferId buffer) = 0;

  // 0 when the device has no more voices.
  virtual VoiceId CreateVoice() = 0;
  virtual void DeleteVoice(VoiceId voice) = 0;
  virtual void Play(VoiceId voice, BufferId buffer, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;

  virtual void SetMasterGain(float gain) = 0;
  virtual float MasterGain() const = 0;

  // Real seconds passed; the null device moves its make-believe playback on by this much.
  virtual void Advance(float /*seconds*/) {}

  // The OpenAL device when `wantOutput` and one can be opened; otherwise (reason logged) the null one.
  static std::unique_ptr<AudioDevice> Create(bool wantOutput);
};

}  // namespace engine::audio
