#pragma once
// The game's 2D sound: one-shot effects, named loops and one music track, by sound name from the
// SoundBank. Effects and music have their own volume and mute; a master volume sits over both.
// Each one-shot is varied by its recipe's pitchVariation so repeated hits do not sound canned.
//
// Wiring: make it with AudioDevice::Create(!headless) and the loaded bank, add it to the frame loop
// (EndFrame moves the null device on and frees finished voices).
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/VoicePool.h"
#include "engine/loop/FrameSystem.h"

namespace engine::audio {

class AudioSystem final : public loop::FrameSystem {
 public:
  static constexpr int kDefaultVoices = 32;

  AudioSystem(std::unique_ptr<AudioDevice> device, SoundBank& bank, int maxVoices = kDefaultVoices);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Plays `name` once; false (nothing plays) for an unknown or empty name, while effects are muted
  // or everything is paused. `volume` scales the recipe's volume; `pitch` is varied around.
  bool PlayOneShot(const std::string& name, float volume = 1.0f, float pitch = 1.0f);
  // Starts `name` looping (again, if its loop had stopped); one loop per name.
  bool StartLoop(const std::string& name, float volume = 1.0f);
  void StopLoop(const std::string& name);
  bool IsLoopPlaying(const std::string& name) const;

  // Plays `name` as the music track. The track that is already playing is not restarted; an
  // unknown or empty name stops the music and returns false.
  bool PlayMusic(const std::string& name, bool loop = true);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  // The track is playing (not paused, not finished). Muted music still counts as playing.
  bool IsMusicPlaying() const;
  bool IsMusicPaused() const { return musicPaused_; }
  const std::string& musicName() const { return musicName_; }

  // App focus and full-screen ads: everything holds, then carries on where it was.
  void PauseAll();
  void ResumeAll();
  bool pausedAll() const { return pausedAll_; }
  // Stops every effect, loop and the music.
  void StopAll();

  // Muted effects: new effects and loops are refused, sounding ones fall silent.
  void SetEffectsMuted(bool muted);
  bool effectsMuted() const { return effectsMuted_; }
  // Muted music keeps its place and is heard again when unmuted.
  void SetMusicMuted(bool muted);
  bool musicMuted() const { return musicMuted_; }
  void SetMasterVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  // Voices holding a sound right now (music included).
  int ActiveVoiceCount() const { return pool_.busyCount(); }
  AudioDevice& device() { return *device_; }
  SoundBank& bank() { return bank_; }
  VoicePool& pool() { return pool_; }

  // FrameSystem: real time, so slow motion does not stretch sounds' books.
  void EndFrame() override;
  void Update(float realSeconds);

 private:
  BufferId BufferFor(const std::string& name);
  float EffectGain(const PooledVoice& voice) const;
  float MusicGain() const;
  void RefreshGains();
  float VariedPitch(const SoundRecipe& recipe, float pitch);

  std::unique_ptr<AudioDevice> device_;
  SoundBank& bank_;
  VoicePool pool_;
  std::map<std::string, BufferId> buffers_;  // by sound name
  std::map<std::string, PooledVoice*> loops_;
  PooledVoice* music_ = nullptr;
  std::string musicName_;
  bool musicPaused_ = false;
  bool pausedAll_ = false;
  bool effectsMuted_ = false;
  bool musicMuted_ = false;
  float masterVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  // Pitch variation has its own generator so sounds never shift the game's seeded random draws.
  std::minstd_rand pitchRandom_{0x5EED};
};

}  // namespace engine::audio
