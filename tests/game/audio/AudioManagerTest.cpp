// The audio managers over a null device: sounds by name, cooldowns, loops, music, the bus events they
// answer, the user's switches, focus and the music pause around ads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BaseSoundNames.h"
#include "game/audio/SoundNames.h"
#include "game/core/EventManager.h"
#include "game/core/events/AdEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/core/events/UiEvents.h"
#include "support/FrameDriver.h"

namespace {

using engine::audio::NullAudioDevice;
using engine::audio::SoundRecipe;
using engine::audio::SoundTable;
using engine::audio::VoiceKind;
using engine::audio::VoiceState;
using game::audio::AudioManager;
using game::audio::BaseAudioManager2D;
using game::core::EventManager;
using game::core::EventPtr;

// The manager keeps a pointer to this object, so a test flips a switch by writing the field and
// the manager sees it at its next look.
struct Switches : game::data::ISettings {
  bool sfx = true;
  bool music = true;
  bool IsSfxOn() const override { return sfx; }
  bool IsMusicOn() const override { return music; }
  bool IsVibrationOn() const override { return true; }
};

// One short tone per name, so the device's books name what played; "theme_alias" is "theme".
SoundTable SmallTable() {
  auto tone = [](float seconds) {
    SoundRecipe r;
    engine::audio::SoundLayer layer;
    layer.duration = seconds;
    layer.envelope.release = 0.0f;
    r.layers.push_back(layer);
    return r;
  };
  SoundTable table;
  // Every base name gets its own entry, so an event that asks for any of them really starts a play
  // that the tests can see.
  for (const char* name : game::audio::BaseSoundNames::All) table.sounds[name] = tone(0.1f);
  table.sounds["hit"] = tone(0.1f);
  // The lengths matter to the tests: a loop of this one-second tone is watched for two seconds,
  // and the three-second tracks outlast the one-second waits used in the music tests.
  table.sounds["hum"] = tone(1.0f);
  table.sounds["theme"] = tone(3.0f);
  table.sounds["boss_theme"] = tone(3.0f);
  // The alias has no layers of its own and refers to the other entry, which lets a test ask for
  // the same recording under a different name.
  table.sounds["theme_alias"].sameAs = "theme";
  table.sounds[game::audio::SoundNames::bgm_default] = tone(3.0f);
  return table;
}

// One fixture serves both manager types. It builds the bus, the sound bank, the null device and
// the scene around a manager of type M, and returns with the first frame already run, so tests
// begin with a started manager.
template <class M>
class AudioManagerFixture : public ::testing::Test {
 protected:
  AudioManagerFixture() {
    // The event bus is shared by the whole process. Listeners or queued events left by an earlier
    // test would otherwise reach this one, so it is reset here and again at the end.
    EventManager::ResetForTests();
    bank.SetTable(SmallTable());
    auto owned = std::make_unique<NullAudioDevice>();
    // The plain pointer is taken before ownership moves into the audio system. It stays valid as
    // long as `audio` does.
    device = owned.get();
    audio = std::make_unique<engine::audio::AudioSystem>(std::move(owned), bank, 8);
    driver.loop().AddSystem(audio.get());
    object = driver.world().CreateGameObject("AudioManager");
    // The object stays inactive until the audio system and the settings are in place, so the
    // manager does not become active without them.
    object->SetActive(false);
    manager = object->template AddComponent<M>();
    manager->SetAudioSystem(audio.get());
    // The branch is dropped at compile time for the base manager, which therefore needs no
    // SetSettings.
    if constexpr (std::is_same_v<M, AudioManager>) manager->SetSettings(&switches);
    object->SetActive(true);
    driver.Frame();  // the first frame: the game's manager starts its music here
  }
  ~AudioManagerFixture() override {
    // The manager goes first, and the frame carries out its destruction while the audio system
    // still exists and is still in the loop. Only then is the system taken out, since the loop
    // holds just a pointer to it.
    driver.world().Destroy(object);
    driver.Frame();
    driver.loop().RemoveSystem(audio.get());
    EventManager::ResetForTests();
  }

  // Names of the one-shots started while `action` ran.
  std::vector<std::string> EffectsDuring(const std::function<void()>& action) {
    // Remembers how many plays there were, then looks at the later ones by index, which stays
    // right when the list grows during the action. Looping plays are skipped, so the result names
    // the effects in the order they started.
    const size_t before = device->plays().size();
    action();
    std::vector<std::string> names;
    for (size_t i = before; i < device->plays().size(); ++i) {
      if (!device->plays()[i].loop) names.push_back(device->plays()[i].clip);
    }
    return names;
  }
  // Delivered the way the game does: queued, then drained by the per-frame budget.
  void Post(EventPtr event) {
    EventManager::QueueEvent(std::move(event));
    // The bus is drained here directly, without a game frame. Effects the event causes are
    // therefore recorded before Post returns, which EffectsDuring relies on.
    EventManager::Process(EventManager::kFrameBudgetSeconds);
  }
  // Finds the busy music voice in the pool and returns the device's view of it, which holds the
  // state, gain and position. The result is null when no music voice is busy, so callers start
  // some music before they use it.
  const NullAudioDevice::Voice* MusicVoice() const {
    for (const auto& v : audio->pool().voices()) {
      if (v.kind == VoiceKind::Music && v.busy) return device->FindVoice(v.id);
    }
    return nullptr;
  }
  // A loop that was stopped and released is no longer busy and gives null, even if its voice still
  // carries the name.
  const NullAudioDevice::Voice* LoopVoice(const std::string& name) const {
    for (const auto& v : audio->pool().voices()) {
      if (v.kind == VoiceKind::Loop && v.busy && v.sound == name) return device->FindVoice(v.id);
    }
    return nullptr;
  }
  // Counts the device's plays whose voice belongs to music in the pool. The kind is looked up now
  // and not at the time of the play, so tests compare two counts instead of relying on the total.
  size_t MusicPlays() const {
    return static_cast<size_t>(std::count_if(device->plays().begin(), device->plays().end(), [&](const auto& p) {
      for (const auto& v : audio->pool().voices()) {
        if (v.id == p.voice) return v.kind == VoiceKind::Music;
      }
      return false;
    }));
  }

  // The order of these members matters because they are destroyed in reverse: the driver with its
  // world goes before the audio system, and the audio system goes before the bank it was built
  // with.
  Switches switches;
  engine::audio::SoundBank bank;
  NullAudioDevice* device = nullptr;
  std::unique_ptr<engine::audio::AudioSystem> audio;
  testing_support::FrameDriver driver;
  engine::scene::GameObject* object = nullptr;
  M* manager = nullptr;
};

using AudioManagerBaseTest = AudioManagerFixture<BaseAudioManager2D>;
using AudioManagerGameTest = AudioManagerFixture<AudioManager>;

// Builds an event and lets the caller set fields on it. Without an argument `fill` is an empty
// function, which tests false, so the event keeps its defaults.
template <class E>
std::shared_ptr<E> Make(const std::function<void(E&)>& fill = {}) {
  auto e = std::make_shared<E>();
  if (fill) fill(*e);
  return e;
}

// --- sounds by name ---

TEST_F(AudioManagerBaseTest, QuickPlaysOverlapButACooldownLetsOnlyOneThrough) {
  EXPECT_EQ(EffectsDuring([&] {
              manager->PlaySound("hit");
              manager->PlaySound("hit");
            }),
            (std::vector<std::string>{"hit", "hit"}));
  EXPECT_EQ(device->PlayingCount(), 2) << "two voices at once";

  // The wait is 0.5 seconds from the play that sounded. Tries at 0 and 0.4 are refused and the one
  // at about 0.55 goes through. Refused tries do not extend the wait: had the one at 0.4 restarted
  // it, the next would have to wait until 0.9.
  EXPECT_TRUE(manager->PlaySoundWithCooldown("hum", 0.5f));
  EXPECT_FALSE(manager->PlaySoundWithCooldown("hum", 0.5f)) << "same frame";
  driver.RunFor(0.4);
  EXPECT_FALSE(manager->PlaySoundWithCooldown("hum", 0.5f));
  driver.RunFor(0.15);
  EXPECT_TRUE(manager->PlaySoundWithCooldown("hum", 0.5f)) << "the wait is over";
  EXPECT_TRUE(manager->PlaySoundWithCooldown("hit", 0.5f)) << "each name waits on its own";
}

TEST_F(AudioManagerBaseTest, CooldownRunsOnRealTimeNotGameTime) {
  // At a tenth of normal speed, 0.55 real seconds are only 0.055 seconds of game time. A cooldown
  // counted in game time would still refuse the second play.
  engine::time::Time::SetTimeScale(0.1f);  // a deep slow motion
  ASSERT_TRUE(manager->PlaySoundWithCooldown("hit", 0.5f));
  driver.RunFor(0.55);
  EXPECT_TRUE(manager->PlaySoundWithCooldown("hit", 0.5f));
}

TEST_F(AudioManagerGameTest, PlayThatDidNotSoundDoesNotStartTheCooldown) {
  // Both tries fall within the same moment and the cooldown is 10 seconds, so the second can
  // succeed only if the silent one left no mark.
  switches.sfx = false;
  EXPECT_FALSE(manager->PlaySoundWithCooldown("hit", 10.0f));
  switches.sfx = true;
  EXPECT_TRUE(manager->PlaySoundWithCooldown("hit", 10.0f));
}

TEST_F(AudioManagerBaseTest, EmptyOrUnknownNamesPlayNothingAndSayNothing) {
  engine::core::LogCapture log;
  EXPECT_TRUE(EffectsDuring([&] {
                manager->PlaySound("");
                manager->PlaySound("no_such_sound");
                manager->StartLoopSound("no_such_sound");
              }).empty());
  // A missing name is not logged, so a caller gets no hint of a misspelling. GetSoundData tells
  // the two cases apart by returning null.
  EXPECT_EQ(log.Count(engine::core::LogLevel::Warning) + log.Count(engine::core::LogLevel::Error), 0);
  EXPECT_EQ(manager->GetSoundData("no_such_sound"), nullptr);
  ASSERT_NE(manager->GetSoundData("hit"), nullptr);
  EXPECT_EQ(manager->GetSoundData("hit")->m_ID, "hit");
}

TEST_F(AudioManagerBaseTest, LoopsAreOnePerNameAndStartAgainAfterAStop) {
  manager->StartLoopSound("hum");
  // The second request for a loop that is already running is ignored, so the device still has one
  // voice playing.
  manager->StartLoopSound("hum");
  ASSERT_NE(LoopVoice("hum"), nullptr);
  EXPECT_EQ(device->PlayingCount(), 1);
  driver.RunFor(2.0);
  EXPECT_EQ(LoopVoice("hum")->state, VoiceState::Playing) << "keeps looping past its length";
  manager->StopLoopSound("hum");
  // The voice is looked for after a frame has passed, when the stopped loop has been released. The
  // name must then be free to start again.
  driver.Frame();
  EXPECT_EQ(LoopVoice("hum"), nullptr);
  manager->StartLoopSound("hum");
  ASSERT_NE(LoopVoice("hum"), nullptr);
  EXPECT_EQ(LoopVoice("hum")->state, VoiceState::Playing);
}

// --- music ---

TEST_F(AudioManagerGameTest, StartsTheDefaultMusicOnItsFirstFrame) {
  EXPECT_EQ(audio->musicName(), game::audio::SoundNames::bgm_default);
  EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST_F(AudioManagerBaseTest, TheTrackAlreadyPlayingIsNotRestartedEvenUnderAnotherName) {
  manager->PlayMusic("theme");
  driver.RunFor(1.0);
  // Taken while the theme has played for a second. An unchanged count together with a position
  // still near 1.0 shows that neither call restarted it. The alias has to be resolved before
  // comparing, since its name differs from the one playing.
  const size_t plays = MusicPlays();
  manager->PlayMusic("theme");
  manager->PlayMusic("theme_alias");
  EXPECT_EQ(MusicPlays(), plays);
  EXPECT_NEAR(MusicVoice()->played, 1.0f, 0.05f) << "kept its place";

  manager->PlayMusic("boss_theme");
  EXPECT_EQ(MusicPlays(), plays + 1);
  EXPECT_EQ(audio->musicName(), "boss_theme");
}

TEST_F(AudioManagerBaseTest, EmptyOrUnknownMusicNameStopsTheMusic) {
  // Each pass starts the theme again first, so the second one also shows that music can start
  // after it was stopped by name.
  for (const char* name : {"", "no_such_track"}) {
    manager->PlayMusic("theme");
    ASSERT_TRUE(audio->IsMusicPlaying());
    manager->PlayMusic(name);
    EXPECT_FALSE(audio->IsMusicPlaying()) << '"' << name << '"';
  }
}

// --- bus events ---

struct EventCase {
  const char* name;
  // The event is built by a function so that it comes into being inside the test, after the
  // fixture has reset the bus, and not when the list of cases is set up.
  std::function<EventPtr()> make;
  // The exact effects expected, in order. An empty list is a check too: the event must start
  // nothing.
  std::vector<std::string> sounds;
};

// Inherits the base manager's fixture, so the table below describes what BaseAudioManager2D does,
// without the user's switches.
class AudioManagerEventTest : public AudioManagerBaseTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AudioManagerEventTest, AnswersWithItsSound) {
  EXPECT_EQ(EffectsDuring([&] { Post(GetParam().make()); }), GetParam().sounds);
}

using namespace game::core;
// The pairs show which field decides. For message boxes `isOpening` comes first: with only
// `isError` set nothing sounds. Windows sound both ways unless `soundsEnabled` is false. An ad
// being shown starts no effect, because it acts on the music alone.
INSTANTIATE_TEST_SUITE_P(
    AudioManagerEvents, AudioManagerEventTest,
    ::testing::Values(
        EventCase{"MessageBoxErrorOpens",
                  [] { return Make<MessageBoxEvent>([](auto& e) { e.isOpening = e.isError = true; }); },
                  {"open_messagebox_error"}},
        EventCase{"MessageBoxInfoOpens",
                  [] { return Make<MessageBoxEvent>([](auto& e) { e.isOpening = true; }); },
                  {"open_messagebox_info"}},
        EventCase{"MessageBoxCloses", [] { return Make<MessageBoxEvent>([](auto& e) { e.isError = true; }); }, {}},
        EventCase{"WindowOpens",
                  [] { return Make<UIWindowStateEvent>([](auto& e) { e.isOpening = true; }); },
                  {"open_window"}},
        EventCase{"WindowCloses",
                  [] { return Make<UIWindowStateEvent>([](auto& e) { e.isOpening = false; }); },
                  {"close_window_or_messagebox"}},
        EventCase{"SilentWindowOpens",
                  [] {
                    return Make<UIWindowStateEvent>([](auto& e) {
                      e.isOpening = true;
                      e.soundsEnabled = false;
                    });
                  },
                  {}},
        EventCase{"SilentWindowCloses",
                  [] {
                    return Make<UIWindowStateEvent>([](auto& e) {
                      e.isOpening = false;
                      e.soundsEnabled = false;
                    });
                  },
                  {}},
        EventCase{"MessageBoxClicked", [] { return Make<UIMessageBoxClickedEvent>(); }, {}},
        EventCase{"SkinUnlocked", [] { return Make<SkinUnlockedEvent>(); }, {"skin_unlock"}},
        EventCase{"SkinEquipped", [] { return Make<SkinEquippedEvent>(); }, {"skin_equip"}},
        EventCase{"AdShown", [] { return Make<AppLovinRewardedAdShownEvent>(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerBaseTest, MusicPausesForEitherKindOfAdAndResumesWhenItCloses) {
  // Both kinds of ad run through the same steps and end with the same closing event. In the second
  // pass the theme is already playing again, so PlayMusic leaves it as it is.
  for (EventPtr shown :
       {EventPtr(Make<AppLovinRewardedAdShownEvent>()), EventPtr(Make<AppLovinUnrewardedAdShownEvent>())}) {
    manager->PlayMusic("theme");
    EventManager::ProcessEventNow(shown);  // the ad manager posts these at once
    EXPECT_EQ(MusicVoice()->state, VoiceState::Paused);
    EXPECT_TRUE(manager->IsMusicPausedForAd());
    driver.RunFor(1.0);
    EventManager::ProcessEventNow(Make<AppLovinClosedAdEvent>());
    EXPECT_EQ(MusicVoice()->state, VoiceState::Playing);
    EXPECT_FALSE(manager->IsMusicPausedForAd());
  }
}

TEST_F(AudioManagerBaseTest, TrackChosenDuringAnAdWaitsForItToClose) {
  manager->PlayMusic("theme");
  EventManager::ProcessEventNow(Make<AppLovinRewardedAdShownEvent>());
  // The new track takes the music voice at once, so its name changes, but the pause for the ad
  // applies to it as well. Starting it without that check would let it sound over the ad.
  manager->PlayMusic("boss_theme");
  EXPECT_EQ(audio->musicName(), "boss_theme");
  EXPECT_EQ(MusicVoice()->state, VoiceState::Paused) << "no music over the ad";
  EventManager::ProcessEventNow(Make<AppLovinClosedAdEvent>());
  EXPECT_EQ(MusicVoice()->state, VoiceState::Playing);
}

TEST_F(AudioManagerBaseTest, AdClosedWhileTheAppIsAwayLeavesTheMusicHeldUntilFocusReturns) {
  manager->PlayMusic("theme");
  EventManager::ProcessEventNow(Make<AppLovinRewardedAdShownEvent>());
  // The ad and the lost focus hold the music separately, and it plays only when neither does. Here
  // the ad ends first, so the closing event alone must not resume the music; the returning focus
  // does.
  driver.world().NotifyApplicationFocus(false);
  EventManager::ProcessEventNow(Make<AppLovinClosedAdEvent>());
  EXPECT_EQ(MusicVoice()->state, VoiceState::Paused);
  driver.world().NotifyApplicationFocus(true);
  EXPECT_EQ(MusicVoice()->state, VoiceState::Playing);

  // And the other way round: focus back while the ad still shows keeps it paused.
  EventManager::ProcessEventNow(Make<AppLovinRewardedAdShownEvent>());
  driver.world().NotifyApplicationFocus(false);
  driver.world().NotifyApplicationFocus(true);
  EXPECT_EQ(MusicVoice()->state, VoiceState::Paused);
}

TEST_F(AudioManagerBaseTest, UnfocusedAppPlaysNoEffects) {
  driver.world().NotifyApplicationFocus(false);
  EXPECT_FALSE(manager->IsAllowedToPlaySounds());
  // What arrives without focus is dropped and not kept for later. Otherwise the check after focus
  // returns would find two `skin_equip` plays instead of one.
  EXPECT_TRUE(EffectsDuring([&] { Post(Make<SkinEquippedEvent>()); }).empty());
  driver.world().NotifyApplicationFocus(true);
  EXPECT_EQ(EffectsDuring([&] { Post(Make<SkinEquippedEvent>()); }), std::vector<std::string>{"skin_equip"});
}

TEST_F(AudioManagerBaseTest, RemovedManagerLeavesTheBusAndItsPlace) {
  // The bus was reset before the manager was made, so exactly one listener per event is its own.
  // After the removal each count must be back at 0.
  for (uint32_t id : BaseAudioManager2D::ListenedEvents()) EXPECT_EQ(EventManager::ListenerCount(id), 1u) << id;
  EXPECT_EQ(BaseAudioManager2D::InstanceBase(), manager);
  driver.world().Destroy(object);
  driver.Frame();
  for (uint32_t id : BaseAudioManager2D::ListenedEvents()) EXPECT_EQ(EventManager::ListenerCount(id), 0u) << id;
  EXPECT_EQ(BaseAudioManager2D::InstanceBase(), nullptr);
  Post(Make<SkinEquippedEvent>());  // would reach a destroyed listener otherwise
  // The fixture's destructor destroys `object`, which is already gone by now. The spare gives it
  // something valid to destroy.
  object = driver.world().CreateGameObject("Spare");
}

TEST_F(AudioManagerBaseTest, SecondManagerDoesNotDoubleTheSounds) {
  auto* second = driver.world().CreateGameObject("Second")->AddComponent<BaseAudioManager2D>();
  // The second manager gets a working audio system on purpose. Without one it might stay silent
  // for that reason, and the test would not show that the event is answered once.
  second->SetAudioSystem(audio.get());
  EXPECT_EQ(BaseAudioManager2D::InstanceBase(), manager);
  EXPECT_EQ(EffectsDuring([&] { Post(Make<SkinUnlockedEvent>()); }), std::vector<std::string>{"skin_unlock"});
}

// --- the user's switches ---

TEST_F(AudioManagerGameTest, EffectsSwitchOffStartsNothingAndSilencesWhatSounds) {
  EXPECT_EQ(AudioManager::Instance(), manager);
  manager->StartLoopSound("hum");
  ASSERT_NE(LoopVoice("hum"), nullptr);
  switches.sfx = false;
  // The frame lets the switch reach voices that are already sounding. The loop keeps its voice and
  // only its gain falls to 0, so it can be heard again later without a new start.
  driver.Frame();
  EXPECT_FLOAT_EQ(LoopVoice("hum")->gain, 0.0f) << "a sounding loop falls silent";
  EXPECT_TRUE(EffectsDuring([&] {
                manager->PlaySound("hit");
                Post(Make<UIWindowStateEvent>([](auto& e) { e.isOpening = true; }));
                manager->StartLoopSound("theme");
              }).empty());
  // A loop requested while effects are off is not started silently; it gets no voice at all.
  EXPECT_EQ(LoopVoice("theme"), nullptr);
  EXPECT_TRUE(audio->IsMusicPlaying()) << "music follows its own switch";
  EXPECT_GT(MusicVoice()->gain, 0.0f);

  switches.sfx = true;  // the switch's own click is heard at once, before the next frame
  EXPECT_EQ(EffectsDuring([&] { manager->PlaySound("toggle"); }), std::vector<std::string>{"toggle"});
  // No frame has run since the switch came back on, so playing the click must also have restored
  // the gain of the running loop.
  EXPECT_GT(LoopVoice("hum")->gain, 0.0f);
}

TEST_F(AudioManagerGameTest, MusicIsHeardExactlyWhileItsSwitchIsOn) {
  // Switching music off sets its gain to 0 but leaves the voice running. The count of plays taken
  // here is compared at the end, so a stop and a new start would be noticed.
  const size_t plays = MusicPlays();
  switches.music = false;
  driver.Frame();
  EXPECT_FLOAT_EQ(MusicVoice()->gain, 0.0f);
  driver.RunFor(1.0);
  switches.music = true;
  driver.Frame();
  EXPECT_GT(MusicVoice()->gain, 0.0f);
  EXPECT_EQ(MusicPlays(), plays) << "carries on, not restarted";
  EXPECT_EQ(EffectsDuring([&] { manager->PlaySound("hit"); }).size(), 1u) << "effects unaffected";
}

// Differs from the base manager, which refuses effects while the app has no focus. Here focus has
// no say, and the settings alone give the answer.
TEST_F(AudioManagerGameTest, EffectsSwitchAloneDecidesEvenWithoutFocus) {
  driver.world().NotifyApplicationFocus(false);
  EXPECT_TRUE(manager->IsAllowedToPlaySounds());
  switches.sfx = false;
  EXPECT_FALSE(manager->IsAllowedToPlaySounds());
}

class AudioManagerStartTest : public ::testing::Test {};

// Builds its parts by hand because the shared fixture runs the first frame with the music switched
// on, which is too late for this case.
TEST_F(AudioManagerStartTest, MusicSwitchedOffAtStartIsSilentFromTheFirstFrame) {
  EventManager::ResetForTests();
  engine::audio::SoundBank bank;
  bank.SetTable(SmallTable());
  auto owned = std::make_unique<NullAudioDevice>();
  NullAudioDevice* device = owned.get();
  engine::audio::AudioSystem audio(std::move(owned), bank, 4);
  Switches switches;
  switches.music = false;
  {
    // The block ends the driver and its world before the final reset of the bus, and while the
    // audio system declared outside is still alive.
    testing_support::FrameDriver driver;
    driver.loop().AddSystem(&audio);
    engine::scene::GameObject* object = driver.world().CreateGameObject("AudioManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    manager->SetAudioSystem(&audio);
    manager->SetSettings(&switches);
    object->SetActive(true);
    driver.Frame();
    // Stops the test when nothing was played, since `back()` on an empty list is undefined.
    ASSERT_FALSE(device->plays().empty());
    const auto* voice = device->FindVoice(device->plays().back().voice);
    EXPECT_EQ(device->plays().back().clip, game::audio::SoundNames::bgm_default);
    // The default music is started even though it is switched off, with gain 0 from the outset.
    // That leaves a running voice which the switch can make audible later.
    EXPECT_FLOAT_EQ(voice->gain, 0.0f);
    driver.world().Destroy(object);
    driver.Frame();
  }
  EventManager::ResetForTests();
}

// --- the shipped sound table ---

TEST(AudioManagerSoundTable, HoldsEveryNameTheGamePlays) {
  // Unknown names play nothing and log nothing, so a gap in the shipped table would go unnoticed
  // in the game. This test looks up every name in both lists to bring such a gap to light.
  engine::audio::SoundBank bank;
  engine::content::ContentErrors errors;
  // Loading is asserted because each lookup below would fail without a table and bury the real
  // cause.
  ASSERT_TRUE(bank.Load(std::string(HEWN_SOURCE_DIR) + "/content", engine::audio::SoundBank::kDefaultFile, errors));
  std::vector<const char*> names(game::audio::BaseSoundNames::All.begin(), game::audio::BaseSoundNames::All.end());
  names.insert(names.end(), game::audio::SoundNames::All.begin(), game::audio::SoundNames::All.end());
  for (const char* name : names) {
    EXPECT_NE(bank.Recipe(name), nullptr) << name;
    // A recipe can exist and still render to nothing, so the finished clip is checked as well. The
    // pointer is tested first, so a missing clip fails the check instead of crashing it.
    const engine::audio::AudioClip* clip = bank.Clip(name);
    EXPECT_TRUE(clip && !clip->empty()) << name << " renders to sound";
  }
}

}  // namespace
