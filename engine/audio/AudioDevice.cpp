/*
 * Chooses the sound output at run time: OpenAL when output is wanted and opens, otherwise a silent
 * device, so the caller gets a device either way and a failed open only logs a warning.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {

std::unique_ptr<AudioDevice> AudioDevice::Create(bool wantOutput) {
  if (wantOutput) {
    auto device = std::make_unique<OpenALAudioDevice>();
    std::string reason;
    if (device->Open(reason)) {
      core::Log::Info("AudioDevice: Create: " + device->Name());
      return device;
    }
    core::Log::Warning("AudioDevice: Create: no sound output (" + reason + "); playing silently");
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace engine::audio
