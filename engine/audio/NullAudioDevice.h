#pragma once
// A device without output. It keeps what a real one would: which buffer each voice plays, looping,
// gain, pitch, paused or stopped, and ends one-shots when their clip's time has passed (pitch
// included), so tests can check what the game played.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class NullAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    BufferId buffer = 0;
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    VoiceState state = VoiceState::Stopped;
    float played = 0.0f;  // seconds of the clip played
  };
  struct PlayRecord {
    VoiceId voice;
    std::string clip;
    bool loop;
  };

  explicit NullAudioDevice(int maxVoices = 256) : maxVoices_(maxVoices) {}

  std::string Name() const override { return "null"; }
  bool IsNull() const override { return true; }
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
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  float MasterGain() const override { return masterGain_; }
  void Advance(float seconds) override;

  // --- books, for tests ---
  const Voice* FindVoice(VoiceId voice) const;
  // Name of the clip `voice` holds; "" when none.
  std::string ClipOf(VoiceId voice) const;
  // Every Play call so far, in order.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  int PlayingCount() const;
  size_t voiceCount() const { return voices_.size(); }
  size_t bufferCount() const { return buffers_.size(); }

 private:
  struct Buffer {
    std::string name;
    float duration = 0.0f;
  };

  int maxVoices_;
  float masterGain_ = 1.0f;
  uint32_t nextId_ = 1;
  std::map<BufferId, Buffer> buffers_;
  std::map<VoiceId, Voice> voices_;
  std::vector<PlayRecord> plays_;
};

}  // namespace engine::audio
