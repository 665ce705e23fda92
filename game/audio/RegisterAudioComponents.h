#pragma once
// Makes the audio manager known to templates by type name ("AudioManager"). Call once at start-up,
// before content is instantiated.
namespace game::audio {

void RegisterAudioComponents();

}  // namespace game::audio
