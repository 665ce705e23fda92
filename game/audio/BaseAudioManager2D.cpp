/*
 * Plays effects, loops and one music track by name, and answers bus events with matching sounds.
 * SetAudioSystem fills a cache of the bank's sounds, in which play requests look up their name; an
 * unknown effect or loop is skipped. Requests call SyncSwitches first, and effects and loops then
 * ask IsAllowedToPlaySounds, which a derived manager can override. Two separate holds act on the
 * audio system: one pauses the music for ads, the other pauses everything on lost focus.
 */
#include "game/audio/BaseAudioManager2D.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/audio/BaseSoundNames.h"
#include "game/core/events/AdEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/core/events/UiEvents.h"

namespace game::audio {

using engine::core::Log;
using namespace game::core;

BaseAudioManager2D* BaseAudioManager2D::s_instanceBase = nullptr;

BaseAudioManager2D* BaseAudioManager2D::InstanceBase() { return s_instanceBase; }

// Subscribing and unsubscribing both use this list, so the two match. A new sound event needs its
// id here and a case in OnEvent.
const std::vector<uint32_t>& BaseAudioManager2D::ListenedEvents() {
  static const std::vector<uint32_t> ids{MessageBoxEvent::ID,
                                         UIWindowStateEvent::ID,
                                         UIMessageBoxClickedEvent::ID,
                                         SkinUnlockedEvent::ID,
                                         SkinEquippedEvent::ID,
                                         AppLovinRewardedAdShownEvent::ID,
                                         AppLovinUnrewardedAdShownEvent::ID,
                                         AppLovinClosedAdEvent::ID};
  return ids;
}

void BaseAudioManager2D::SetAudioSystem(engine::audio::AudioSystem* audioSystem) {
  _audio = audioSystem;
  // The cache is a snapshot: sounds added to the bank later are not found until FillCache runs
  // again.
  FillCache();
}

void BaseAudioManager2D::FillCache() {
  // Cleared before the null check, so taking the audio system away leaves no entries from the old
  // one.
  m_soundDataCache.clear();
  if (!_audio) return;
  engine::audio::SoundBank& bank = _audio->bank();
  for (const std::string& name : bank.Names()) m_soundDataCache[name] = SoundData{name, bank.Recipe(name), 1.0f};
}

void BaseAudioManager2D::Awake() {
  if (s_instanceBase && s_instanceBase != this) {
    // A second manager would play every window and skin sound twice.
    Log::Warning("BaseAudioManager2D: Awake: an audio manager exists already; " + gameObject().name() +
                 " does not listen to the bus");
    return;
  }
  s_instanceBase = this;
  // The manager still subscribes, so sounds work once SetAudioSystem is called later.
  if (!_audio) Log::Error("BaseAudioManager2D: Awake: no audio system; every sound is skipped");
  for (uint32_t id : ListenedEvents()) EventManager::AddListener(this, id);
  _registered = true;
}

void BaseAudioManager2D::OnDestroy() {
  // The bus must never call a destroyed listener.
  if (_registered) {
    for (uint32_t id : ListenedEvents()) EventManager::RemoveListener(this, id);
    _registered = false;
  }
  if (s_instanceBase == this) s_instanceBase = nullptr;
}

void BaseAudioManager2D::OnEvent(const EventPtr& baseEvent) {
  if (!baseEvent) return;
  switch (baseEvent->id) {
    case AppLovinRewardedAdShownEvent::ID:
    case AppLovinUnrewardedAdShownEvent::ID:
      PauseMusicForAd();
      break;
    case AppLovinClosedAdEvent::ID:
      ResumeMusicAfterAd();
      break;
    case MessageBoxEvent::ID: {
      const auto& e = As<MessageBoxEvent>(baseEvent);
      // Only opening a message box makes a sound here; closing one is ignored.
      if (e.isOpening)
        PlaySound(e.isError ? BaseSoundNames::open_messagebox_error : BaseSoundNames::open_messagebox_info);
      break;
    }
    case UIWindowStateEvent::ID: {
      const auto& e = As<UIWindowStateEvent>(baseEvent);
      // The sender of the window event can silence it through this flag.
      if (e.soundsEnabled)
        PlaySound(e.isOpening ? BaseSoundNames::open_window : BaseSoundNames::close_window_or_messagebox);
      break;
    }
    case SkinUnlockedEvent::ID:
      PlaySound(BaseSoundNames::skin_unlock);
      break;
    case SkinEquippedEvent::ID:
      PlaySound(BaseSoundNames::skin_equip);
      break;
    default:  // UIMessageBoxClickedEvent: the button's own click sound is enough
      break;
  }
}

bool BaseAudioManager2D::IsAllowedToPlaySounds() const { return HasFocus(); }

// The pointer leads into the cache and must not be kept across FillCache, which clears it.
const SoundData* BaseAudioManager2D::GetSoundData(const std::string& soundId) const {
  auto it = m_soundDataCache.find(soundId);
  return it == m_soundDataCache.end() ? nullptr : &it->second;
}

const BaseAudioManager2D::SoundMeta* BaseAudioManager2D::GetSoundMeta(const std::string& soundId) const {
  auto it = m_soundMetas.find(soundId);
  return it == m_soundMetas.end() ? nullptr : &it->second;
}

bool BaseAudioManager2D::PlaySound(const std::string& soundId) {
  SyncSwitches();
  if (!_audio || !IsAllowedToPlaySounds() || soundId.empty()) return false;
  const SoundData* data = GetSoundData(soundId);
  if (!data) return false;
  return _audio->PlayOneShot(soundId, data->m_volume);
}

// Counts from the last successful play in unscaled time. With a cooldown of 0.5 and a play at
// 10.0, a call at 10.3 is refused and one at 10.5 goes through.
bool BaseAudioManager2D::PlaySoundWithCooldown(const std::string& soundId, float cooldown) {
  const double now = engine::time::Time::unscaledTime();
  if (const SoundMeta* meta = GetSoundMeta(soundId); meta && now - meta->lastTimePlayed < cooldown) return false;
  // A sound that did not play leaves the old time in place, so it does not use up the cooldown.
  if (!PlaySound(soundId)) return false;
  m_soundMetas[soundId] = SoundMeta{now, cooldown};
  return true;
}

void BaseAudioManager2D::StartLoopSound(const std::string& soundId) {
  SyncSwitches();
  if (!_audio || !IsAllowedToPlaySounds()) return;
  const SoundData* data = GetSoundData(soundId);
  if (!data) return;
  // Only loops that really started are remembered, which is what StopLoopSound relies on.
  if (_audio->StartLoop(soundId, data->m_volume)) m_loopAudioSources.insert(soundId);
}

void BaseAudioManager2D::StopLoopSound(const std::string& soundId) {
  // No permission is asked here, so a loop can be stopped even after effects were switched off. An
  // id not in the set is ignored.
  if (!_audio || m_loopAudioSources.erase(soundId) == 0) return;
  _audio->StopLoop(soundId);
}

void BaseAudioManager2D::PlayMusic(const std::string& soundId) {
  SyncSwitches();
  if (!_audio) return;
  const SoundData* data = soundId.empty() ? nullptr : GetSoundData(soundId);
  // An empty or unknown name stops the current track.
  if (!data) {
    StopMusic();
    return;
  }
  // The same clip under another name (an alias) is the same track: it goes on as it is.
  const std::string& current = _audio->musicName();
  // Paused music counts as going, so asking for the same track during an ad does not restart it.
  const bool musicGoing = _audio->IsMusicPlaying() || _audio->IsMusicPaused();
  if (musicGoing && !current.empty()) {
    const SoundData* currentData = GetSoundData(current);
    if (currentData && currentData->m_clip == data->m_clip) return;
  }
  _audio->PlayMusic(soundId);
  // A track chosen while an ad shows waits for the ad to close.
  if (_musicPausedForAd) _audio->PauseMusic();
}

void BaseAudioManager2D::StopMusic() {
  if (_audio) _audio->StopMusic();
}

void BaseAudioManager2D::SetMusicEnabled(bool musicEnabled) {
  // Muted, not stopped, so switching music back on needs no new PlayMusic call.
  if (_audio) _audio->SetMusicMuted(!musicEnabled);
}

void BaseAudioManager2D::PauseMusicForAd() {
  // Set even without an audio system, because PlayMusic reads it to hold back a newly chosen
  // track.
  _musicPausedForAd = true;
  if (_audio) _audio->PauseMusic();
}

void BaseAudioManager2D::ResumeMusicAfterAd() {
  _musicPausedForAd = false;
  // While the app is in the background the engine keeps everything held; the music follows once
  // focus returns.
  if (_audio) _audio->ResumeMusic();
}

// Focus and pause arrive as separate signals; each stores its own flag and leaves the decision to
// ApplyFocus.
void BaseAudioManager2D::OnApplicationFocus(bool focused) {
  _hasFocus = focused;
  ApplyFocus();
}

void BaseAudioManager2D::OnApplicationPause(bool paused) {
  _isAppPaused = paused;
  ApplyFocus();
}

void BaseAudioManager2D::ApplyFocus() {
  // Only the active manager may hold or release the sound, so a second one does not interfere.
  if (!_audio || s_instanceBase != this) return;
  const bool hold = !HasFocus();
  // A signal that leaves the answer unchanged ends here, so PauseAll and ResumeAll take turns and
  // neither is sent twice in a row.
  if (hold == _pausedForFocus) return;
  _pausedForFocus = hold;
  if (hold) {
    _audio->PauseAll();
  } else {
    _audio->ResumeAll();
  }
}

}  // namespace game::audio
