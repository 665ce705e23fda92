#pragma once
// Output through OpenAL Soft: one context on the default device, 2D sources (relative to the
// listener, at its position), 16-bit mono buffers. Open() reports why it failed, so the caller can
// fall back to the null device.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class OpenALAudioDevice final : public AudioDevice {
 public:
  OpenALAudioDevice() = default;
  ~OpenALAudioDevice() override;
  OpenALAudioDevice(const OpenALAudioDevice&) = delete;
  OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

  // Opens the default output device; false with `reason` filled when there is none.
  bool Open(std::string& reason);

  std::string Name() const override { return "OpenAL Soft (" + deviceName_ + ")"; }
  bool IsNull() const override { return false; }
  BufferId CreateBuffer(const AudioClip& clip) override;
  void DeleteBuffer(BufferId buffer) override;
  VoiceId CreateVoice() override;
  void DeleteVoice(VoiceId voice) override;
  void Play(VoiceId voice, BufferId buffer, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  VoiceState State(VoiceId voice) const override;
  void SetMasterGain(float gain) override;
  float MasterGain() const override { return masterGain_; }

 private:
  // Our ids are slots + 1 in these tables; 0 marks a free slot.
  unsigned Source(VoiceId voice) const;
  unsigned Buffer(BufferId buffer) const;
  void Close();

  // ALCdevice* and ALCcontext*, kept opaque so OpenAL's headers stay out of ours.
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::vector<unsigned> sources_;
  std::vector<unsigned> buffers_;
  float masterGain_ = 1.0f;
};

}  // namespace engine::audio
