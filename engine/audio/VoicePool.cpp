/*
 * Hands out device voices for playing sounds and takes them back. Acquire tries a free voice
 * first, then a new one while below capacity, then the oldest one-shot. Voices return through
 * Release, or through Reclaim once the device reports them stopped, and stay in voices_ for reuse
 * until the destructor deletes them.
 */
#include "engine/audio/VoicePool.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::audio {

VoicePool::VoicePool(AudioDevice& device, int capacity) : device_(device), capacity_(std::max(capacity, 1)) {
  voices_.reserve(static_cast<size_t>(capacity_));
}

VoicePool::~VoicePool() {
  for (PooledVoice& v : voices_) device_.DeleteVoice(v.id);
}

PooledVoice* VoicePool::Take(PooledVoice& voice, VoiceKind kind) {
  voice.busy = true;
  voice.kind = kind;
  // A fresh number makes a reused voice the newest, so it goes to the back of the line for
  // stealing.
  voice.order = nextOrder_++;
  voice.sound.clear();
  voice.baseGain = 1.0f;
  return &voice;
}

PooledVoice* VoicePool::Acquire(VoiceKind kind) {
  for (PooledVoice& v : voices_) {
    if (!v.busy) return Take(v, kind);
  }
  if (static_cast<int>(voices_.size()) < capacity_) {
    // When the device gives no voice, control falls through to stealing.
    if (VoiceId id = device_.CreateVoice()) {
      PooledVoice fresh;
      fresh.id = id;
      voices_.push_back(fresh);
      return Take(voices_.back(), kind);
    }
  }
  PooledVoice* oldest = nullptr;
  for (PooledVoice& v : voices_) {
    // No busy check is needed, since a free voice would have been returned above.
    if (v.kind == VoiceKind::OneShot && (!oldest || v.order < oldest->order)) oldest = &v;
  }
  if (!oldest) {
    if (!warnedFull_) {
      warnedFull_ = true;
      core::Log::Warning("VoicePool: Acquire: every voice holds a loop or the music; a sound was dropped");
    }
    return nullptr;
  }
  device_.Stop(oldest->id);
  ++stolen_;
  return Take(*oldest, kind);
}

void VoicePool::Release(PooledVoice& voice) {
  device_.Stop(voice.id);
  voice.busy = false;
  voice.sound.clear();
}

void VoicePool::Reclaim() {
  for (PooledVoice& v : voices_) {
    // Music is skipped, so a stopped music voice stays reserved until Release.
    if (v.busy && v.kind != VoiceKind::Music && device_.State(v.id) == VoiceState::Stopped) {
      v.busy = false;
      v.sound.clear();
    }
  }
}

int VoicePool::busyCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const PooledVoice& v) { return v.busy; }));
}

}  // namespace engine::audio
