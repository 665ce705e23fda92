#pragma once
// The generic 2D audio manager: one-shot effects, named loops and one music track, all by sound name,
// on top of the engine's AudioSystem (which owns the voices and frees finished one-shots at the end
// of each frame). It also answers a few bus events by itself: window and message-box sounds, skin
// sounds, and the music pause while a full-screen ad shows.
//
// The music pauses for an ad and for a lost focus separately, so an ad that closes while the app is
// in the background does not start the music there, and a track chosen during an ad waits for it.
//
// Wiring: one object; SetAudioSystem before it wakes. It registers on the bus when it wakes and
// unregisters when destroyed.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"
#include "game/audio/SoundData.h"
#include "game/core/EventManager.h"

namespace game::audio {

class BaseAudioManager2D : public engine::scene::Component, public core::IEventListener {
 public:
  struct SoundMeta {
    double lastTimePlayed = 0.0;  // unscaled seconds
    float cooldown = 0.0f;        // seconds
  };

  // The manager that woke first; null when there is none.
  static BaseAudioManager2D* InstanceBase();
  // The bus events the manager listens to.
  static const std::vector<uint32_t>& ListenedEvents();

  // The sound output; must outlive the manager. Fills the sound cache from its bank.
  void SetAudioSystem(engine::audio::AudioSystem* audioSystem);
  engine::audio::AudioSystem* audioSystem() const { return _audio; }

  void OnEvent(const core::EventPtr& baseEvent) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  // Whether effects and loops may start: here, whether the app has focus.
  virtual bool IsAllowedToPlaySounds() const;
  // One-shot; two quick plays of one name overlap. False when nothing played: not allowed, an empty
  // or unknown name (neither is reported), or no voice free.
  virtual bool PlaySound(const std::string& soundId);
  // One-shot at most once per `cooldown` unscaled seconds; only a play that sounded starts the wait.
  virtual bool PlaySoundWithCooldown(const std::string& soundId, float cooldown);
  // Starts the name's loop, or plays it again if it had stopped; one loop per name.
  virtual void StartLoopSound(const std::string& soundId);
  virtual void StopLoopSound(const std::string& soundId);
  // Plays the track; the clip that is already playing is not restarted. An empty or unknown name
  // stops the music.
  virtual void PlayMusic(const std::string& soundId);
  virtual void StopMusic();
  // Music switched off is silent but keeps its place; switched on it is heard again.
  virtual void SetMusicEnabled(bool musicEnabled);

  // The cached entry of `soundId`, or null.
  const SoundData* GetSoundData(const std::string& soundId) const;
  const SoundMeta* GetSoundMeta(const std::string& soundId) const;
  bool IsMusicPausedForAd() const { return _musicPausedForAd; }
  bool HasFocus() const { return _hasFocus && !_isAppPaused; }

 protected:
  // Called before every play and every frame; the game's manager brings the user's switches in here.
  virtual void SyncSwitches() {}

 private:
  void FillCache();
  void ApplyFocus();
  void PauseMusicForAd();
  void ResumeMusicAfterAd();

  engine::audio::AudioSystem* _audio = nullptr;
  std::map<std::string, SoundData> m_soundDataCache;
  std::map<std::string, SoundMeta> m_soundMetas;
  std::set<std::string> m_loopAudioSources;  // names whose loop this manager started
  bool _hasFocus = true;
  bool _isAppPaused = false;
  bool _pausedForFocus = false;
  bool _musicPausedForAd = false;
  bool _registered = false;

  static BaseAudioManager2D* s_instanceBase;
};

}  // namespace game::audio
