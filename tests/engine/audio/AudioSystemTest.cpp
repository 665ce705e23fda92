/*
 * Tests the audio system against a device that makes no sound but records its voices and plays.
 * Calls go to the system, which picks a recipe from the bank and a voice from its pool; the checks
 * then read what reached the device. Time passes only through Update, so the tests decide when a
 * sound ends. The pool has four voices, few enough to fill by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine::audio {
namespace {

// Tiny recipes keep the books easy to follow: "blip" lasts 0.1 s, "hum" 1 s, two music tracks.
SoundTable SmallTable() {
  auto tone = [](float seconds, float volume = 1.0f, float pitchVariation = 0.0f) {
    SoundRecipe r;
    SoundLayer layer;
    layer.duration = seconds;
    // With no release tail, the duration alone decides how long the sound lasts.
    layer.envelope.release = 0.0f;
    r.layers.push_back(layer);
    r.volume = volume;
    r.pitchVariation = pitchVariation;
    return r;
  };
  SoundTable table;
  table.sounds["blip"] = tone(0.1f, 0.5f);
  table.sounds["swish"] = tone(0.1f, 1.0f, 0.1f);
  table.sounds["hum"] = tone(1.0f);
  table.sounds["theme"] = tone(2.0f, 0.6f);
  table.sounds["boss"] = tone(2.0f);
  // This entry has no layers of its own and points to another recipe, which is what the alias
  // check in the music test relies on.
  table.sounds["bgm_default"].sameAs = "theme";
  return table;
}

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bank.SetTable(SmallTable());
    auto owned = std::make_unique<NullAudioDevice>();
    // The system takes ownership of the device below. This raw pointer is kept for looking inside
    // and is valid only as long as the system lives.
    device = owned.get();
    audio = std::make_unique<AudioSystem>(std::move(owned), bank, 4);
  }
  // Finds the device's record of the voice now held by music, or null if there is none. Paused or
  // muted music still holds its voice, so it is found too. The tests use the result without a null
  // check, so call it only while a track is held.
  const NullAudioDevice::Voice* MusicVoice() const {
    for (const PooledVoice& v : audio->pool().voices()) {
      if (v.kind == VoiceKind::Music && v.busy) return device->FindVoice(v.id);
    }
    return nullptr;
  }

  SoundBank bank;
  NullAudioDevice* device = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSystemTest, OneShotsOverlapAndAreFreedWhenDone) {
  EXPECT_TRUE(audio->PlayOneShot("blip"));
  EXPECT_TRUE(audio->PlayOneShot("blip"));
  EXPECT_EQ(device->PlayingCount(), 2) << "two quick plays of one name overlap";
  EXPECT_EQ(audio->ActiveVoiceCount(), 2);
  audio->Update(0.05f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 2);
  // Now 0.11 s have passed, more than the 0.1 s of a blip, so both voices become free.
  audio->Update(0.06f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 0);
  EXPECT_TRUE(audio->PlayOneShot("blip"));
  EXPECT_EQ(device->voiceCount(), 2u) << "finished voices are reused, not made anew";
}

TEST_F(AudioSystemTest, VolumesMultiplyAndPitchVariesWithinTheRecipeRange) {
  audio->SetEffectsVolume(0.5f);
  ASSERT_TRUE(audio->PlayOneShot("blip", 0.8f));
  const VoiceId blip = device->plays().back().voice;
  // Works out to 0.2, with 0.5 from the recipe and 0.5 from the effects channel.
  EXPECT_NEAR(device->FindVoice(blip)->gain, 0.8f * 0.5f * 0.5f, 1e-6f);  // call x recipe x channel
  EXPECT_FLOAT_EQ(device->FindVoice(blip)->pitch, 1.0f) << "no variation authored";

  // The start values lie outside the possible range of 1.35 to 1.65, so the first play replaces
  // both.
  float low = 2.0f, high = 0.0f;
  // Forty plays without an Update far exceed the four voices, so later ones succeed only by taking
  // over older one-shots.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(audio->PlayOneShot("swish", 1.0f, 1.5f));
    const float pitch = device->FindVoice(device->plays().back().voice)->pitch;
    low = std::min(low, pitch);
    high = std::max(high, pitch);
  }
  EXPECT_GE(low, 1.5f * 0.9f - 1e-4f);
  EXPECT_LE(high, 1.5f * 1.1f + 1e-4f);
  EXPECT_GT(high - low, 0.05f) << "plays differ from each other";
}

TEST_F(AudioSystemTest, FullPoolStealsTheOldestOneShotButNeverMusicOrLoops) {
  // Music and loop start first and are therefore older than both one-shots. Choosing a victim by
  // age alone would take the music.
  ASSERT_TRUE(audio->PlayMusic("theme"));
  ASSERT_TRUE(audio->StartLoop("hum"));
  ASSERT_TRUE(audio->PlayOneShot("blip"));
  const VoiceId oldest = device->plays().back().voice;
  ASSERT_TRUE(audio->PlayOneShot("swish"));
  const VoiceId newer = device->plays().back().voice;
  EXPECT_EQ(audio->ActiveVoiceCount(), 4);

  // The same clip is also running as a loop; this one-shot gets a voice of its own and leaves the
  // loop alone.
  ASSERT_TRUE(audio->PlayOneShot("hum"));  // the pool of 4 is full
  EXPECT_EQ(device->plays().back().voice, oldest) << "the oldest one-shot gives up its voice";
  EXPECT_EQ(device->ClipOf(oldest), "hum");
  EXPECT_EQ(device->FindVoice(newer)->state, VoiceState::Playing);
  EXPECT_EQ(audio->pool().stolenCount(), 1);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_TRUE(audio->IsLoopPlaying("hum"));
  EXPECT_EQ(device->voiceCount(), 4u) << "the pool is bounded";
}

TEST_F(AudioSystemTest, PoolOfOnlyLoopsDropsNewSounds) {
  // Four loops fill the pool and none may be stolen, so new sounds are refused until a loop is
  // stopped. StopLoop frees its voice at once, with no Update in between.
  for (const char* name : {"hum", "theme", "boss", "blip"}) ASSERT_TRUE(audio->StartLoop(name));
  EXPECT_FALSE(audio->PlayOneShot("swish"));
  EXPECT_FALSE(audio->StartLoop("swish"));
  audio->StopLoop("blip");
  EXPECT_TRUE(audio->PlayOneShot("swish"));
}

TEST_F(AudioSystemTest, MusicIsNotRestartedByTheSameTrackAndStopsOnUnknownNames) {
  ASSERT_TRUE(audio->PlayMusic("theme"));
  audio->Update(0.5f);
  ASSERT_TRUE(audio->PlayMusic("theme"));
  EXPECT_NEAR(MusicVoice()->played, 0.5f, 1e-5f) << "the same track keeps its place";
  // The repeated request still returns true, but the device has seen only one play.
  EXPECT_EQ(device->plays().size(), 1u);
  EXPECT_TRUE(MusicVoice()->loop);
  EXPECT_NEAR(MusicVoice()->gain, 0.6f, 1e-6f);

  ASSERT_TRUE(audio->PlayMusic("boss"));
  EXPECT_EQ(audio->musicName(), "boss");
  EXPECT_NEAR(MusicVoice()->played, 0.0f, 1e-5f);

  // An unknown name fails, yet it also ends the current track and clears the stored name instead
  // of letting the old music go on.
  EXPECT_FALSE(audio->PlayMusic("no_such_track"));
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_EQ(audio->musicName(), "");
  EXPECT_TRUE(audio->PlayMusic("bgm_default")) << "names may stand for another recipe";
  // The device sees the clip of the recipe that the alias leads to, not the requested name.
  EXPECT_EQ(device->plays().back().clip, "theme");
}

// Music can be held by PauseMusic and by PauseAll separately, and it plays only when neither holds
// it. Each resume call lifts its own hold and leaves the other in place.
TEST_F(AudioSystemTest, MusicPausesAloneOrWithEverything) {
  ASSERT_TRUE(audio->PlayMusic("theme"));
  ASSERT_TRUE(audio->StartLoop("hum"));

  // A full-screen ad pauses the music only.
  audio->PauseMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_TRUE(audio->IsMusicPaused());
  audio->Update(1.0f);
  EXPECT_NEAR(MusicVoice()->played, 0.0f, 1e-5f);
  EXPECT_TRUE(audio->IsLoopPlaying("hum"));

  // Focus lost and regained while the ad still holds the music: the music stays paused.
  audio->PauseAll();
  EXPECT_FALSE(audio->PlayOneShot("blip")) << "nothing new starts while everything is paused";
  audio->ResumeAll();
  EXPECT_TRUE(audio->IsMusicPaused());
  audio->ResumeMusic();
  EXPECT_TRUE(audio->IsMusicPlaying());

  audio->PauseAll();
  audio->ResumeMusic();  // not paused on its own: nothing to do, and still held by PauseAll
  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->ResumeAll();
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->Update(0.25f);
  // Only this last update counts; the full second that passed during the pause added nothing to
  // the position.
  EXPECT_NEAR(MusicVoice()->played, 0.25f, 1e-5f);
}

TEST_F(AudioSystemTest, MuteFlagsAreSeparateForEffectsAndMusic) {
  ASSERT_TRUE(audio->PlayMusic("theme"));
  ASSERT_TRUE(audio->StartLoop("hum"));

  audio->SetEffectsMuted(true);
  // While effects are muted, new one-shots and loops are refused instead of being started
  // silently.
  EXPECT_FALSE(audio->PlayOneShot("blip"));
  EXPECT_FALSE(audio->StartLoop("swish"));
  // Index 1 depends on the order above: music took the first voice and the loop the second.
  EXPECT_FLOAT_EQ(device->FindVoice(audio->pool().voices()[1].id)->gain, 0.0f) << "the running loop falls silent";
  EXPECT_GT(MusicVoice()->gain, 0.0f) << "music follows its own switch";

  audio->SetMusicMuted(true);
  EXPECT_FLOAT_EQ(MusicVoice()->gain, 0.0f);
  EXPECT_TRUE(audio->IsMusicPlaying()) << "muted music keeps its place";
  audio->SetMusicMuted(false);
  // Unmuting brings back the recipe's own volume of 0.6.
  EXPECT_NEAR(MusicVoice()->gain, 0.6f, 1e-6f);

  audio->SetEffectsMuted(false);
  EXPECT_TRUE(audio->PlayOneShot("blip"));
  audio->SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(device->MasterGain(), 0.25f);
}

TEST_F(AudioSystemTest, StopAllSilencesEverything) {
  ASSERT_TRUE(audio->PlayMusic("theme"));
  ASSERT_TRUE(audio->StartLoop("hum"));
  ASSERT_TRUE(audio->PlayOneShot("blip"));
  audio->StopAll();
  EXPECT_EQ(device->PlayingCount(), 0);
  EXPECT_FALSE(audio->IsLoopPlaying("hum"));
  EXPECT_FALSE(audio->IsMusicPlaying());
  // This succeeds only if StopAll also forgot that the loop was running and gave its voice back.
  EXPECT_TRUE(audio->StartLoop("hum")) << "loops can start again afterwards";
}

TEST_F(AudioSystemTest, UnknownAndEmptyNamesPlayNothing) {
  EXPECT_FALSE(audio->PlayOneShot(""));
  EXPECT_FALSE(audio->PlayOneShot("missing"));
  EXPECT_FALSE(audio->StartLoop("missing"));
  // Stopping a loop that was never started must simply do nothing.
  audio->StopLoop("missing");
  // An empty list shows that the failed calls did not reach the device at all.
  EXPECT_TRUE(device->plays().empty());
}

TEST(AudioDevice, HeadlessRunsGetTheNullDevice) {
  auto device = AudioDevice::Create(false);
  // Even a run without sound gets a usable object, so callers need no null check for this case.
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsNull());
}

}  // namespace
}  // namespace engine::audio
