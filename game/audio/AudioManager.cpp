/*
 * Copies the user's music and effects switches to the audio system, remembering the last applied
 * values so that only a change causes a call.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "game/audio/SoundNames.h"

namespace game::audio {

AudioManager* AudioManager::Instance() { return dynamic_cast<AudioManager*>(InstanceBase()); }

void AudioManager::Start() {
  if (!_settings) engine::core::Log::Warning("AudioManager: Start: no settings yet; sound follows the app's focus");
  SyncSwitches();
  PlayMusic(SoundNames::bgm_default);
}

void AudioManager::Update() { SyncSwitches(); }

bool AudioManager::IsAllowedToPlaySounds() const {
  return _settings ? _settings->IsSfxOn() : BaseAudioManager2D::IsAllowedToPlaySounds();
}

void AudioManager::SyncSwitches() {
  engine::audio::AudioSystem* audio = audioSystem();
  // Nothing is marked as applied yet, so the switches are still set once an audio system arrives.
  if (!audio) return;
  const bool musicOn = _settings ? _settings->IsMusicOn() : true;
  // An empty optional differs from both true and false, so the first pass applies the value.
  if (_appliedMusicOn != musicOn) {
    SetMusicEnabled(musicOn);
    _appliedMusicOn = musicOn;
  }
  const bool sfxOn = _settings ? _settings->IsSfxOn() : true;
  if (_appliedSfxOn != sfxOn) {
    audio->SetEffectsMuted(!sfxOn);
    _appliedSfxOn = sfxOn;
  }
}

}  // namespace game::audio
