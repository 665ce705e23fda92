/*
 * Turns requests by sound name into voices playing on a device. A play request looks up the
 * recipe, gets a cached buffer, takes a voice from the pool, then sets gain and pitch before
 * starting it. Loops and the music track stay reachable through voice pointers kept here, while
 * one-shots are left to the pool. Update has to run regularly, since it moves device time on,
 * reclaims voices and forgets dead loops.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::audio {
namespace {
// NaN and infinities become 1, not 0; finite values are clamped, so 1.5 gives 1 and -2 gives 0.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
}  // namespace

// A null pointer falls back to the null device. pool_ is built from *device_, so device_ must stay
// declared before it; that order also destroys the pool first, while the device still exists.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, SoundBank& bank, int maxVoices)
    : device_(device ? std::move(device) : AudioDevice::Create(false)), bank_(bank), pool_(*device_, maxVoices) {}

AudioSystem::~AudioSystem() {
  StopAll();
  // The pool deletes its voices in its own destructor; buffers go here, before the device.
  for (const auto& entry : buffers_) device_->DeleteBuffer(entry.second);
}

// Buffers are cached under the requested name, so two names sharing a recipe through sameAs get a
// buffer each. Failures return 0 and are not cached, so the next request tries again.
BufferId AudioSystem::BufferFor(const std::string& name) {
  if (auto it = buffers_.find(name); it != buffers_.end()) return it->second;
  const AudioClip* clip = bank_.Clip(name);
  if (!clip || clip->empty()) return 0;
  const BufferId buffer = device_->CreateBuffer(*clip);
  if (buffer) buffers_[name] = buffer;
  return buffer;
}

float AudioSystem::VariedPitch(const SoundRecipe& recipe, float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
  // The 0.5 cap keeps the factor positive: with pitch 1 and variation 0.1 the result lies between
  // 0.9 and 1.1.
  const float v = std::clamp(recipe.pitchVariation, 0.0f, 0.5f);
  if (v <= 0.0f) return pitch;
  std::uniform_real_distribution<float> spread(-v, v);
  return pitch * (1.0f + spread(pitchRandom_));
}

float AudioSystem::EffectGain(const PooledVoice& voice) const {
  return effectsMuted_ ? 0.0f : voice.baseGain * effectsVolume_;
}

float AudioSystem::MusicGain() const {
  return musicMuted_ || !music_ ? 0.0f : music_->baseGain * musicVolume_;
}

// Mute and volume changes never overwrite baseGain, so gains can be recomputed here and unmuting
// restores the level.
void AudioSystem::RefreshGains() {
  for (PooledVoice& v : pool_.voices()) {
    if (!v.busy) continue;
    device_->SetGain(v.id, v.kind == VoiceKind::Music ? MusicGain() : EffectGain(v));
  }
}

bool AudioSystem::PlayOneShot(const std::string& name, float volume, float pitch) {
  if (name.empty() || effectsMuted_ || pausedAll_) return false;
  const SoundRecipe* recipe = bank_.Recipe(name);
  if (!recipe) return false;
  const BufferId buffer = BufferFor(name);
  if (!buffer) return false;
  PooledVoice* voice = pool_.Acquire(VoiceKind::OneShot);
  if (!voice) return false;
  voice->sound = name;
  voice->baseGain = Unit(volume) * Unit(recipe->volume);
  device_->SetGain(voice->id, EffectGain(*voice));
  device_->SetPitch(voice->id, VariedPitch(*recipe, pitch));
  device_->Play(voice->id, buffer, false);
  return true;
}

bool AudioSystem::StartLoop(const std::string& name, float volume) {
  if (name.empty() || effectsMuted_) return false;
  const SoundRecipe* recipe = bank_.Recipe(name);
  if (!recipe) return false;
  // For a loop already held, `volume` is not applied; the voice is only restarted if it has
  // stopped.
  if (auto it = loops_.find(name); it != loops_.end()) {
    if (device_->State(it->second->id) == VoiceState::Stopped && !pausedAll_) {
      device_->Play(it->second->id, BufferFor(name), true);
    }
    return true;
  }
  const BufferId buffer = BufferFor(name);
  if (!buffer) return false;
  PooledVoice* voice = pool_.Acquire(VoiceKind::Loop);
  if (!voice) return false;
  voice->sound = name;
  voice->baseGain = Unit(volume) * Unit(recipe->volume);
  device_->SetGain(voice->id, EffectGain(*voice));
  device_->SetPitch(voice->id, 1.0f);
  device_->Play(voice->id, buffer, true);
  // Started and then paused, so ResumeAll finds a paused voice it can carry on.
  if (pausedAll_) device_->Pause(voice->id);
  loops_[name] = voice;
  return true;
}

void AudioSystem::StopLoop(const std::string& name) {
  auto it = loops_.find(name);
  if (it == loops_.end()) return;
  pool_.Release(*it->second);
  loops_.erase(it);
}

bool AudioSystem::IsLoopPlaying(const std::string& name) const {
  auto it = loops_.find(name);
  return it != loops_.end() && device_->State(it->second->id) != VoiceState::Stopped;
}

bool AudioSystem::PlayMusic(const std::string& name, bool loop) {
  const SoundRecipe* recipe = name.empty() ? nullptr : bank_.Recipe(name);
  const BufferId buffer = recipe ? BufferFor(name) : 0;
  if (!buffer) {
    StopMusic();
    return false;
  }
  // A paused track also returns here and stays paused.
  if (music_ && musicName_ == name && device_->State(music_->id) != VoiceState::Stopped) return true;
  // The music voice is taken once and kept through StopMusic, so later tracks reuse it.
  if (!music_) {
    music_ = pool_.Acquire(VoiceKind::Music);
    if (!music_) return false;
  }
  device_->Stop(music_->id);
  music_->sound = name;
  music_->baseGain = Unit(recipe->volume);
  musicName_ = name;
  musicPaused_ = false;
  device_->SetGain(music_->id, MusicGain());
  device_->SetPitch(music_->id, 1.0f);
  device_->Play(music_->id, buffer, loop);
  if (pausedAll_) device_->Pause(music_->id);
  return true;
}

void AudioSystem::StopMusic() {
  if (music_) device_->Stop(music_->id);
  musicName_.clear();
  musicPaused_ = false;
}

void AudioSystem::PauseMusic() {
  if (!music_ || musicName_.empty()) return;
  musicPaused_ = true;
  device_->Pause(music_->id);
}

void AudioSystem::ResumeMusic() {
  if (!music_ || !musicPaused_) return;
  musicPaused_ = false;
  // Under PauseAll only the flag is cleared; ResumeAll then sees musicPaused_ false and resumes
  // the track.
  if (!pausedAll_) device_->Resume(music_->id);
}

bool AudioSystem::IsMusicPlaying() const {
  return music_ && !musicName_.empty() && device_->State(music_->id) == VoiceState::Playing;
}

void AudioSystem::PauseAll() {
  pausedAll_ = true;
  for (PooledVoice& v : pool_.voices()) {
    if (v.busy) device_->Pause(v.id);
  }
}

void AudioSystem::ResumeAll() {
  if (!pausedAll_) return;
  pausedAll_ = false;
  for (PooledVoice& v : pool_.voices()) {
    if (!v.busy) continue;
    if (v.kind == VoiceKind::Music && musicPaused_) continue;  // paused on its own; stays so
    device_->Resume(v.id);
  }
}

void AudioSystem::StopAll() {
  for (PooledVoice& v : pool_.voices()) {
    if (v.busy && v.kind != VoiceKind::Music) pool_.Release(v);
  }
  // The pointers in loops_ refer to voices just released, so they must go too. pausedAll_ is left
  // as it was.
  loops_.clear();
  StopMusic();
}

void AudioSystem::SetEffectsMuted(bool muted) {
  effectsMuted_ = muted;
  RefreshGains();
}

void AudioSystem::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  RefreshGains();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = Unit(volume);
  device_->SetMasterGain(masterVolume_);
}

void AudioSystem::SetEffectsVolume(float volume) {
  effectsVolume_ = Unit(volume);
  RefreshGains();
}

void AudioSystem::SetMusicVolume(float volume) {
  musicVolume_ = Unit(volume);
  RefreshGains();
}

void AudioSystem::EndFrame() { Update(time::Time::unscaledDeltaTime()); }

void AudioSystem::Update(float realSeconds) {
  // Advance comes first, so clips that end in this step are already Stopped when the pool
  // reclaims.
  device_->Advance(realSeconds);
  pool_.Reclaim();
  // A loop whose voice the device ended (or that was freed) is forgotten, so StartLoop can restart it.
  std::erase_if(loops_, [](const auto& entry) { return !entry.second->busy; });
}

}  // namespace engine::audio
