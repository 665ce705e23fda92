#pragma once
// The game's audio manager: starts the background music on its first frame and ties the sound to
// the user's two switches in the save data. Effects and loops start only while the sound-effects
// switch is on (that alone decides, not the app's focus); sounding ones fall silent when it goes off.
// The music is heard exactly while the music switch is on.
//
// The switches are read through data::ISettings (the save data manager). Until one is handed over,
// the generic rule applies: effects while the app has focus, music on.
#include <optional>

#include "game/audio/BaseAudioManager2D.h"
#include "game/data/ISettings.h"

namespace game::audio {

class AudioManager : public BaseAudioManager2D {
 public:
  // InstanceBase, when it is the game's manager.
  static AudioManager* Instance();

  // The user's switches; must outlive the manager (or be replaced first). May come after it wakes.
  void SetSettings(const data::ISettings* settings) { _settings = settings; }

  void Start() override;
  void Update() override;
  bool IsAllowedToPlaySounds() const override;

 protected:
  // Brings the switches to the audio system when they changed (every frame and before every play,
  // so the click of the switch that turns effects on is already heard).
  void SyncSwitches() override;

 private:
  const data::ISettings* _settings = nullptr;
  std::optional<bool> _appliedMusicOn;
  std::optional<bool> _appliedSfxOn;
};

}  // namespace game::audio
