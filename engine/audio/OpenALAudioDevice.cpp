/*
 * Plays clips through OpenAL by mapping small ids to OpenAL source and buffer names. Open must
 * succeed first; until then the create calls return 0 and voice calls find no source and do
 * nothing. CreateBuffer uploads samples, CreateVoice makes a source, and Play joins the two. Close
 * undoes it all and also cleans up an Open that failed halfway.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Reuses the first free slot before growing: storing 9 in {5, 0, 7} fills the middle slot and
// returns id 2. An id can therefore come back after its first owner was deleted.
template <class T>
uint32_t Store(std::vector<T>& table, T name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == 0) {
      table[i] = name;
      return static_cast<uint32_t>(i + 1);
    }
  }
  table.push_back(name);
  return static_cast<uint32_t>(table.size());
}

bool Failed(const char* operation) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return false;
  core::Log::Warning(std::string("OpenALAudioDevice: ") + operation + ": OpenAL error " + std::to_string(error));
  return true;
}

}  // namespace

OpenALAudioDevice::~OpenALAudioDevice() { Close(); }

bool OpenALAudioDevice::Open(std::string& reason) {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    reason = "cannot open the default output device";
    return false;
  }
  context_ = alcCreateContext(Dev(device_), nullptr);
  if (!context_ || alcMakeContextCurrent(Ctx(context_)) != ALC_TRUE) {
    // The ALC error is read before Close, which closes the device it belongs to.
    reason = "cannot create an OpenAL context (ALC error " + std::to_string(alcGetError(Dev(device_))) + ")";
    Close();
    return false;
  }
  const ALCchar* name = alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER);
  deviceName_ = name ? name : "default";
  // Reading the error clears it, so an earlier one is not blamed on a later call.
  alGetError();
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  // Applies a master gain that was set before the device was open.
  alListenerf(AL_GAIN, masterGain_);
  return true;
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source,
// and both need the context. The nulled pointers make a second call, such as the destructor's, do
// nothing.
void OpenALAudioDevice::Close() {
  if (context_) {
    for (unsigned s : sources_) {
      if (s) alDeleteSources(1, &s);
    }
    for (unsigned b : buffers_) {
      if (b) alDeleteBuffers(1, &b);
    }
    sources_.clear();
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    context_ = nullptr;
  }
  if (device_) {
    alcCloseDevice(Dev(device_));
    device_ = nullptr;
  }
}

// Id 0, ids past the table and freed slots all give 0, which callers treat as nothing to do.
unsigned OpenALAudioDevice::Source(VoiceId voice) const {
  return voice >= 1 && voice <= sources_.size() ? sources_[voice - 1] : 0;
}

unsigned OpenALAudioDevice::Buffer(BufferId buffer) const {
  return buffer >= 1 && buffer <= buffers_.size() ? buffers_[buffer - 1] : 0;
}

BufferId OpenALAudioDevice::CreateBuffer(const AudioClip& clip) {
  if (!context_ || clip.samples.empty()) return 0;
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (Failed("CreateBuffer") || name == 0) return 0;
  // OpenAL copies the samples and wants the size in bytes: 1000 samples are 2000 bytes.
  alBufferData(name, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (Failed("CreateBuffer")) {
    // The buffer name already exists here, so a failed upload must free it.
    alDeleteBuffers(1, &name);
    return 0;
  }
  return Store(buffers_, static_cast<unsigned>(name));
}

void OpenALAudioDevice::DeleteBuffer(BufferId buffer) {
  ALuint name = Buffer(buffer);
  if (!name) return;
  alDeleteBuffers(1, &name);
  buffers_[buffer - 1] = 0;
}

VoiceId OpenALAudioDevice::CreateVoice() {
  if (!context_) return 0;
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) return 0;  // out of sources: the pool copes
  // 2D: the source sits on the listener, so nothing pans or fades with distance.
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(name, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(name, AL_ROLLOFF_FACTOR, 0.0f);
  return Store(sources_, static_cast<unsigned>(name));
}

void OpenALAudioDevice::DeleteVoice(VoiceId voice) {
  ALuint name = Source(voice);
  if (!name) return;
  alSourceStop(name);
  alDeleteSources(1, &name);
  sources_[voice - 1] = 0;
}

void OpenALAudioDevice::Play(VoiceId voice, BufferId buffer, bool loop) {
  const ALuint source = Source(voice);
  const ALuint data = Buffer(buffer);
  if (!source || !data) return;
  // OpenAL does not let the buffer of a playing or paused source be changed, so it is stopped
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(data));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  Failed("Play");
}

void OpenALAudioDevice::Stop(VoiceId voice) {
  if (ALuint s = Source(voice)) alSourceStop(s);
}
void OpenALAudioDevice::Pause(VoiceId voice) {
  if (ALuint s = Source(voice); s && State(voice) == VoiceState::Playing) alSourcePause(s);
}
// alSourcePlay restarts a stopped or playing source from the beginning, so only a paused one gets
// through.
void OpenALAudioDevice::Resume(VoiceId voice) {
  if (ALuint s = Source(voice); s && State(voice) == VoiceState::Paused) alSourcePlay(s);
}
void OpenALAudioDevice::SetGain(VoiceId voice, float gain) {
  if (ALuint s = Source(voice)) alSourcef(s, AL_GAIN, std::max(gain, 0.0f));
}
// A pitch of 1.8 raised by half asks for 2.7 and plays at 2.0.
void OpenALAudioDevice::SetPitch(VoiceId voice, float pitch) {
  // OpenAL refuses pitches outside (0, 2] on some backends; keep within what sounds sensible.
  if (ALuint s = Source(voice)) alSourcef(s, AL_PITCH, std::clamp(pitch, 0.25f, 2.0f));
}

// A source that was never played is in OpenAL's initial state, which also reads as Stopped.
VoiceState OpenALAudioDevice::State(VoiceId voice) const {
  const ALuint s = Source(voice);
  if (!s) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

void OpenALAudioDevice::SetMasterGain(float gain) {
  masterGain_ = std::max(gain, 0.0f);
  if (context_) alListenerf(AL_GAIN, masterGain_);
}

}  // namespace engine::audio
