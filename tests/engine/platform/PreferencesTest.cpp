// The preferences store: typed values, persistence, and a corrupt file that is kept aside.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace {

using engine::platform::Preferences;

// Each test works in its own directory under the system temp path, named with the process id so
// that test processes running side by side do not share files. TearDown deletes the whole
// directory, including any .tmp or .corrupt file left next to the store.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("hewn-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

TEST_F(PreferencesTest, ValuesSurviveASaveAndReload) {
  {
    Preferences prefs(file);
    prefs.SetInt("review_prompt_done", 1);
    prefs.SetFloat("time_last_review_prompt", 12.5f);
    prefs.SetString("cons", "yes \"quoted\" ü");
    prefs.SetInt("gone", 4);
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  // The first store has gone out of scope, so these values can only have come from the file.
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("review_prompt_done"), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("time_last_review_prompt"), 12.5f);
  EXPECT_EQ(prefs.GetString("cons"), "yes \"quoted\" ü");
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PreferencesTest, AKeyReadAsAnotherTypeGivesTheDefault) {
  Preferences prefs(file);
  prefs.SetString("max_ad_inter", "3");
  // The key holds the string "3". GetInt does not parse it into 3 but gives the caller's default,
  // -1, while HasKey still reports the key.
  EXPECT_EQ(prefs.GetInt("max_ad_inter", -1), -1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("max_ad_inter", 2.0f), 2.0f);
  EXPECT_TRUE(prefs.HasKey("max_ad_inter"));
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The second text is valid JSON with a string where an int belongs, the third is valid JSON but
  // not an object, and the last leaves an empty file.
  for (const char* text : {"{ not json", R"({"version": 1, "values": {"a": {"int": "x"}}})", "[]", ""}) {
    std::ofstream(file) << text;
    engine::core::LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("a")) << text;
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt")) << text;
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, file.string())) << text;
    // Removed so that the next text has to produce its own copy.
    std::filesystem::remove(file.string() + ".corrupt");
  }
}

}  // namespace
