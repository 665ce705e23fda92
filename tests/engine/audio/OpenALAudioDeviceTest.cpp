/*
 * Takes one looping voice of the OpenAL device through its whole life, from creating buffer and
 * voice to deleting both, and reads the state back after each change. It also checks how empty
 * clips, unknown ids and deleted ids are answered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/OpenALAudioDevice.h"

namespace engine::audio {
namespace {

// OpenAL Soft's "null" backend mixes without an output, so the real device code runs in CI.
TEST(AudioOpenAL, PlaysPausesAndStopsThroughTheNullBackend) {
  // OpenAL Soft reads this variable when it starts up, so it must be set before Open.
  setenv("ALSOFT_DRIVERS", "null", 1);
  OpenALAudioDevice device;
  std::string reason;
  if (!device.Open(reason)) GTEST_SKIP() << "no OpenAL device: " << reason;

  AudioClip clip;
  clip.name = "hum";
  clip.samples.assign(AudioClip::kSampleRate, 1000);  // one second
  const BufferId buffer = device.CreateBuffer(clip);
  const VoiceId voice = device.CreateVoice();
  ASSERT_NE(buffer, 0u);
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(device.State(voice), VoiceState::Stopped);
  device.SetGain(voice, 0.5f);
  device.SetPitch(voice, 1.2f);
  // Looping keeps the voice from running out between the checks.
  device.Play(voice, buffer, true);
  EXPECT_EQ(device.State(voice), VoiceState::Playing);
  device.Pause(voice);
  EXPECT_EQ(device.State(voice), VoiceState::Paused);
  device.Resume(voice);
  EXPECT_EQ(device.State(voice), VoiceState::Playing);
  device.Stop(voice);
  EXPECT_EQ(device.State(voice), VoiceState::Stopped);
  device.SetMasterGain(0.3f);
  EXPECT_FLOAT_EQ(device.MasterGain(), 0.3f);

  EXPECT_EQ(device.CreateBuffer(AudioClip{}), 0u) << "an empty clip makes no buffer";
  EXPECT_EQ(device.State(9999), VoiceState::Stopped) << "unknown ids are harmless";
  // The voice goes first, because OpenAL refuses to delete a buffer still attached to a source.
  device.DeleteVoice(voice);
  device.DeleteBuffer(buffer);
  EXPECT_EQ(device.State(voice), VoiceState::Stopped);
}

}  // namespace
}  // namespace engine::audio
