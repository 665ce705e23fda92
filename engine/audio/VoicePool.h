#pragma once
// A bounded set of device voices, reused between plays. When every voice is busy, the one-shot
// that started longest ago is stopped and handed over: a new hit matters more than the tail of an
// old one. Loops and music are never taken.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

enum class VoiceKind { OneShot, Loop, Music };

struct PooledVoice {
  VoiceId id = 0;
  VoiceKind kind = VoiceKind::OneShot;
  bool busy = false;
  uint64_t order = 0;  // when it was handed out; smaller is older
  std::string sound;
  float baseGain = 1.0f;  // the play's own volume, before the channel volumes and mutes
};

class VoicePool {
 public:
  VoicePool(AudioDevice& device, int capacity);
  ~VoicePool();
  VoicePool(const VoicePool&) = delete;
  VoicePool& operator=(const VoicePool&) = delete;

  // A voice for a new play, or null when all are busy with loops and music (or the device has
  // none left). The voice is marked busy with `kind`.
  PooledVoice* Acquire(VoiceKind kind);
  // Stops the voice and makes it free.
  void Release(PooledVoice& voice);
  // Frees the one-shots and loops the device has finished (paused ones stay).
  void Reclaim();

  std::vector<PooledVoice>& voices() { return voices_; }
  const std::vector<PooledVoice>& voices() const { return voices_; }
  int capacity() const { return capacity_; }
  int busyCount() const;
  // One-shots cut short to make room, since start-up.
  int stolenCount() const { return stolen_; }

 private:
  PooledVoice* Take(PooledVoice& voice, VoiceKind kind);

  AudioDevice& device_;
  int capacity_;
  std::vector<PooledVoice> voices_;  // reserved to capacity, so pointers stay valid
  uint64_t nextOrder_ = 1;
  int stolen_ = 0;
  bool warnedFull_ = false;
};

}  // namespace engine::audio
