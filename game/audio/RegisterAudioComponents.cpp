/*
 * Binds the type name "AudioManager" to its component class in the engine's component registry.
 */
#include "game/audio/RegisterAudioComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/audio/AudioManager.h"

namespace game::audio {

void RegisterAudioComponents() { engine::content::ComponentRegistry::Register<AudioManager>("AudioManager"); }

}  // namespace game::audio
