/*
 * Simulates playback with plain records instead of sound. Play puts a voice at the start of a
 * buffer, and Advance alone moves it on and ends one-shots, so without Advance a playing voice
 * never finishes by itself. Calls with an unknown voice id change nothing, and such a voice reads
 * as Stopped.
 */
#include "engine/audio/NullAudioDevice.h"

namespace engine::audio {

BufferId NullAudioDevice::CreateBuffer(const AudioClip& clip) {
  // Buffers and voices draw from one counter, so their ids do not coincide and a deleted id is not
  // handed out again.
  const BufferId id = nextId_++;
  buffers_[id] = Buffer{clip.name, clip.duration()};
  return id;
}

void NullAudioDevice::DeleteBuffer(BufferId buffer) { buffers_.erase(buffer); }

VoiceId NullAudioDevice::CreateVoice() {
  if (static_cast<int>(voices_.size()) >= maxVoices_) return 0;
  const VoiceId id = nextId_++;
  voices_[id] = Voice{};
  return id;
}

void NullAudioDevice::DeleteVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::Play(VoiceId voice, BufferId buffer, bool loop) {
  auto it = voices_.find(voice);
  // A refused call leaves the voice as it was and adds no play record.
  if (it == voices_.end() || !buffers_.count(buffer)) return;
  it->second.buffer = buffer;
  it->second.loop = loop;
  it->second.state = VoiceState::Playing;
  it->second.played = 0.0f;
  plays_.push_back({voice, buffers_[buffer].name, loop});
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.state = VoiceState::Stopped;
}

// Only a playing voice can pause; otherwise Resume could bring a stopped one back.
void NullAudioDevice::Pause(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.state == VoiceState::Playing) {
    it->second.state = VoiceState::Paused;
  }
}

void NullAudioDevice::Resume(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.state == VoiceState::Paused) {
    it->second.state = VoiceState::Playing;
  }
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

VoiceState NullAudioDevice::State(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? VoiceState::Stopped : it->second.state;
}

void NullAudioDevice::Advance(float seconds) {
  if (seconds <= 0.0f) return;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    // Pitch scales the clip time used up: at pitch 2 a 1 s clip ends after 0.5 s.
    v.played += seconds * v.pitch;
    auto buffer = buffers_.find(v.buffer);
    const float duration = buffer == buffers_.end() ? 0.0f : buffer->second.duration;
    if (v.loop) {
      // A loop whose buffer was deleted has duration 0 and would never leave the wrap below.
      // Normally a 0.5 s clip that reaches 0.7 s wraps to 0.2 s.
      if (duration > 0.0f) {
        while (v.played >= duration) v.played -= duration;
      }
    } else if (v.played >= duration) {
      v.state = VoiceState::Stopped;
    }
  }
}

// The pointer stays valid until that voice is deleted, as map entries do not move.
const NullAudioDevice::Voice* NullAudioDevice::FindVoice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

std::string NullAudioDevice::ClipOf(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  if (!v) return "";
  auto buffer = buffers_.find(v->buffer);
  return buffer == buffers_.end() ? "" : buffer->second.name;
}

int NullAudioDevice::PlayingCount() const {
  int count = 0;
  for (const auto& entry : voices_) count += entry.second.state == VoiceState::Playing ? 1 : 0;
  return count;
}

}  // namespace engine::audio
