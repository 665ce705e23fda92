/*
 * Follows a sound from its JSON recipe to rendered samples and on to a WAV file. The early tests
 * parse small inline tables and check an envelope and a single tone against numbers worked out by
 * hand. The later ones share one bank, filled once from the real content folder and only read
 * afterwards, so they do not depend on each other's order. Those tests assert the saved load
 * result first, because nothing in the bank is worth checking after a failed load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavWriter.h"

namespace engine::audio {
namespace {

const std::filesystem::path kContent = std::filesystem::path(HEWN_SOURCE_DIR) / "content";

TEST(AudioSoundBank, RecipesKeepDefaultsForMissingFields) {
  SoundBank bank;
  content::ContentErrors errors;
  // Only the frequency is given, so whatever else is compared below has to come from the defaults.
  ASSERT_TRUE(bank.LoadFromText(R"({"sounds": {"ping": {"layers": [{"frequency": 880}]}}})", "sounds.json", errors))
      << content::JoinErrors(errors);
  const SoundRecipe* ping = bank.Recipe("ping");
  ASSERT_NE(ping, nullptr);
  EXPECT_FLOAT_EQ(ping->volume, 1.0f);
  EXPECT_FLOAT_EQ(ping->pitchVariation, 0.0f);
  ASSERT_EQ(ping->layers.size(), 1u);
  // A default-built layer supplies the expected values, so tuning a default does not break the
  // test. The recipe's own volume and pitch variation are pinned to literals instead.
  const SoundLayer defaults;
  EXPECT_EQ(ping->layers[0].wave, defaults.wave);
  EXPECT_FLOAT_EQ(ping->layers[0].frequency, 880.0f);
  EXPECT_FLOAT_EQ(ping->layers[0].duration, defaults.duration);
  EXPECT_FLOAT_EQ(ping->layers[0].envelope.attack, defaults.envelope.attack);
}

TEST(AudioSoundBank, WrongTypesAreReportedWithFileAndPath) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each expected text is matched as a substring: some rows pin the path and the message, others
  // only the path. The row with the key "gian" accepts any error text that contains /sounds/ping.
  const Case cases[] = {
      {R"({"sounds": {"ping": {"volume": "loud"}}})", "audio/sounds.json: /sounds/ping/volume: expected a number"},
      {R"({"sounds": {"ping": {"layers": [{"wave": "Wobble"}]}}})", "/sounds/ping/layers/0/wave: unknown value"},
      {R"({"sounds": {"ping": {"layers": [{"envelope": {"decay": [1]}}]}}})", "/sounds/ping/layers/0/envelope/decay"},
      {R"({"sounds": {"ping": {"gian": 1}}})", "/sounds/ping"},
      {R"({"sounds": {"alias": {"sameAs": "nothing"}}})", "/sounds/alias/sameAs: no sound named \"nothing\""},
      {R"({"sounds": )", "audio/sounds.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh bank and error list per row, so an error left by one row cannot satisfy the next.
    SoundBank bank;
    content::ContentErrors errors;
    EXPECT_FALSE(bank.LoadFromText(c.json, "audio/sounds.json", errors));
    const std::string text = content::JoinErrors(errors);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

TEST(AudioSoundBank, MissingFileIsAnError) {
  SoundBank bank;
  content::ContentErrors errors;
  EXPECT_FALSE(bank.Load(kContent, "audio/no_such_file.json", errors));
  // Exactly one error, carrying the relative name that was passed in and not the path joined with
  // the content folder.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "audio/no_such_file.json");
}

TEST(AudioSoundSynth, EnvelopeShapesTheLevel) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s, with the release starting at the
  // 1.0 s passed to Level. At 0.15 s the decay is half done, so the level is 0.75. At 1.1 s half
  // the release has gone, so 0.5 has fallen to 0.25.
  Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
  const std::pair<float, float> points[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f},
                                            {0.5f, 0.5f}, {1.1f, 0.25f}, {1.2f, 0.0f}, {5.0f, 0.0f}};
  for (auto [t, expected] : points) EXPECT_NEAR(e.Level(t, 1.0f), expected, 1e-4f) << "t = " << t;
}

TEST(AudioSoundSynth, ToneHasItsPitchAndLength) {
  SoundRecipe r;
  SoundLayer layer;
  layer.frequency = 441.0f;  // 100 samples per cycle at 44.1 kHz
  layer.duration = 0.5f;
  layer.gain = 0.5f;
  // No attack, decay or release and full sustain hold the level at 1, so the peak depends on the
  // gain alone.
  layer.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
  r.layers.push_back(layer);
  const AudioClip clip = SoundSynth::Render(r, "tone");
  EXPECT_EQ(clip.samples.size(), 22050u);
  int crossings = 0;
  // Counts sign changes, with zero taken as positive. 441 Hz for 0.5 s is 220.5 cycles, hence
  // about 441 changes; the tolerance covers the two ends of the clip.
  for (size_t i = 1; i < clip.samples.size(); ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  EXPECT_NEAR(crossings, 441, 2);  // two crossings per cycle
  const auto peak = *std::max_element(clip.samples.begin(), clip.samples.end());
  // A gain of 0.5 on the 16-bit scale is 0.5 * 32768 = 16384.
  EXPECT_NEAR(peak, 16384, 80);
  EXPECT_EQ(SoundSynth::Render(r, "tone").samples, clip.samples) << "rendering is deterministic";
}

// Everything the game asks for by name, by the blade, pick-ups, enemies, screens and shop.
const char* const kGameSounds[] = {
    "slice", "sword_swing", "coin_collect", "key_collect", "player_hit", "enemy_hit", "enemy_death",
    "projectile_reflect", "projectile_shoot", "shield_block", "level_win", "level_lose", "open_window",
    "close_window_or_messagebox", "open_messagebox_info", "open_messagebox_error", "skin_equip", "skin_unlock",
    "button_click", "chest_open", "weapon_selection_tick", "combo", "slow_motion_start", "music_main",
    "bgm_default", "slice_object_0", "hit_protector", "enemy_shoot", "projectile_hit_success", "drop_collect",
    "player_get_hit", "player_death", "won", "lost", "button_click_release", "button_click_error", "toggle",
    "open_chest", "weapon_selection_end", "skin_unlock_random_tick", "currency_added_tick",
};

class AudioShippedSounds : public ::testing::Test {
 protected:
  // Keeps the result and the error text instead of asserting here, so each test can fail with the
  // reason in its own output.
  static void SetUpTestSuite() {
    bank = new SoundBank();
    content::ContentErrors errors;
    loaded = bank->Load(kContent, SoundBank::kDefaultFile, errors);
    loadErrors = content::JoinErrors(errors);
  }
  static void TearDownTestSuite() {
    delete bank;
    // Cleared so that no stale pointer is left if the suite is set up again, as when gtest repeats
    // a run.
    bank = nullptr;
  }
  static SoundBank* bank;
  static bool loaded;
  static std::string loadErrors;
};
SoundBank* AudioShippedSounds::bank = nullptr;
bool AudioShippedSounds::loaded = false;
std::string AudioShippedSounds::loadErrors;

TEST_F(AudioShippedSounds, TableLoadsCleanlyAndHoldsEveryName) {
  ASSERT_TRUE(loaded) << loadErrors;
  // EXPECT and not ASSERT, so one run lists all the absent names.
  for (const char* name : kGameSounds) EXPECT_TRUE(bank->Has(name)) << name;
}

TEST_F(AudioShippedSounds, ClipsAreAudibleUnclippedAndShort) {
  ASSERT_TRUE(loaded) << loadErrors;
  // Walks the bank's own names and not kGameSounds, so a sound added to the table is checked
  // without touching the test.
  for (const std::string& name : bank->Names()) {
    SCOPED_TRACE(name);
    const AudioClip* clip = bank->Clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, 44100);
    const bool music = name == "music_main" || name == "bgm_default";
    if (music) {
      EXPECT_GE(clip->duration(), 4.0f);
      EXPECT_LE(clip->duration(), 20.0f);
    } else {
      EXPECT_GE(clip->duration(), 0.02f);
      EXPECT_LE(clip->duration(), 2.0f) << "effects stay short and punchy";
    }
    double energy = 0.0;
    int peak = 0;
    size_t fullScale = 0;
    for (int16_t s : clip->samples) {
      // Summed as double: a full-scale sample squares to about 1.07 billion, and three of those
      // would already overflow a 32-bit int.
      energy += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      fullScale += std::abs(static_cast<int>(s)) >= 32767 ? 1 : 0;
    }
    // The divisor is at least 1, so an empty clip gives an rms of 0 and fails the threshold below
    // instead of dividing by zero.
    const double rms = std::sqrt(energy / std::max<size_t>(clip->samples.size(), 1)) / 32768.0;
    EXPECT_GT(peak, 32768 / 8) << "loud enough to hear";
    EXPECT_GT(rms, 0.01);
    EXPECT_EQ(fullScale, 0u) << "no clipping";
    // Clips end in silence, so they never click when they stop (music: so the loop joins cleanly).
    const size_t tail = std::min<size_t>(clip->samples.size(), 64);
    // The last 64 samples, about 1.5 ms, must stay under 2048. Taking the smaller of 64 and the
    // size keeps the unsigned start index from wrapping on a shorter clip.
    for (size_t i = clip->samples.size() - tail; i < clip->samples.size(); ++i) {
      ASSERT_LT(std::abs(static_cast<int>(clip->samples[i])), 32768 / 16) << "sample " << i;
    }
  }
}

TEST_F(AudioShippedSounds, EffectsVaryInPitchAndSitBelowFullVolume) {
  ASSERT_TRUE(loaded) << loadErrors;
  for (const char* name : {"slice", "sword_swing", "coin_collect", "player_hit", "enemy_hit"}) {
    EXPECT_GT(bank->Recipe(name)->pitchVariation, 0.0f) << name;
  }
  EXPECT_LT(bank->Recipe("music_main")->volume, 1.0f);
}

TEST_F(AudioShippedSounds, WavFileHoldsTheClip) {
  ASSERT_TRUE(loaded) << loadErrors;
  const auto path = std::filesystem::temp_directory_path() / "hewn_coin_collect.wav";
  ASSERT_TRUE(WavWriter::RenderToFile(*bank, "coin_collect", path));
  const AudioClip* clip = bank->Clip("coin_collect");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header and then two bytes per sample, so the data is 16-bit mono with nothing after
  // it.
  ASSERT_EQ(bytes.size(), 44 + clip->samples.size() * 2);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // Covers two tags at once: WAVE at offset 8 and the chunk id "fmt " at 12, whose trailing space
  // belongs to it.
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  // The rate is stored low byte first. 44100 is 0xAC44, so the bytes are 44 AC 00; without the
  // casts a signed char would turn AC negative and spoil the sum.
  const auto rate = static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8 |
                    static_cast<uint8_t>(bytes[26]) << 16;
  EXPECT_EQ(rate, 44100);
  EXPECT_FALSE(WavWriter::RenderToFile(*bank, "no_such_sound", path));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::audio
