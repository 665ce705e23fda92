// The consent gate's start flow and the settings window's operations: the order of the notice, the
// stored answer, the platform and the game's callback; offline and returning users; platform errors
// and the settings button; the platform's start date.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using game::services::consent::UserConsentManager;
using sdk::consent::ConsentStatus;
using testing_support::ConsentHarness;

// Runs the consent manager against a scripted platform and network, frame by frame, and checks
// what is stored, asked, logged and called back. `Make` builds a harness with a given stored
// answer and configures the manager; `StartGate` then starts the flow, which goes from the notice
// through the network check and the platform's update and form to the game's callback. Tests that
// need other settings build the harness themselves, because changes must be in place before
// `Configure`. The platform, the network and `called` belong to the fixture, so tests that loop
// over cases reset what they reuse.
class UserConsentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("hewn-consent-" + std::to_string(::getpid()));
    engine::platform::Application::ResetForTests();
    engine::platform::Application::SetHeadless(true);
  }
  void TearDown() override {
    harness.reset();
    std::filesystem::remove_all(folder);
  }
  // No value means that nothing is stored, as on a first run; 1 is consent given and -1 consent
  // removed.
  UserConsentManager& Make(std::optional<int> storedAnswer) {
    harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, storedAnswer);
    return harness->Configure();
  }
  // Runs the start flow; `called` turns true with the game's callback.
  void StartGate(UserConsentManager& manager) {
    manager.HandleGdpr([this] {
      called = true;
      // Both copies are taken inside the callback, so a test can tell what had already happened
      // when the game was told from what came later.
      callsAtCallback = platform.calls;
      // The default 0 stands for a missing answer, as the stored ones are 1 and -1.
      consentAtCallback = harness->preferences().GetInt(UserConsentManager::PlayerPrefsConsentKey, 0);
    });
  }
  // Keeps a missing key apart from a stored number, which `GetInt` alone would hide behind its
  // default.
  std::optional<int> Stored(const char* key) {
    if (!harness->preferences().HasKey(key)) return std::nullopt;
    return harness->preferences().GetInt(key);
  }

  std::filesystem::path folder;
  testing_support::FrameDriver driver;
  testing_support::ScriptedConsentPlatform platform;
  testing_support::ScriptedNetwork network;
  // Declared after the driver, platform and network it points to, so it is destroyed before them.
  std::unique_ptr<ConsentHarness> harness;
  bool called = false;
  std::vector<std::string> callsAtCallback;
  int consentAtCallback = 0;
};

TEST_F(UserConsentManagerTest, AFirstRunShowsTheNoticeAndConsultsThePlatformOnlyAfterAccept) {
  // Capturing has to start before `Make`, because the message is logged while the manager is being
  // configured.
  engine::core::LogCapture log;
  UserConsentManager& manager = Make(std::nullopt);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info,
                           "[Brisk User Consent Manager] 4.1 version initialized!\nGDPR answer was received: False."));
  StartGate(manager);
  // Several frames without an answer show that nothing moves on by itself while the notice is
  // open.
  driver.Frames(5);
  ASSERT_EQ(harness->noticesOpened(), 1);
  EXPECT_FALSE(manager.HasUserConsent());
  EXPECT_TRUE(platform.calls.empty()) << "the platform waits for the notice";
  EXPECT_TRUE(network.requested.empty());
  EXPECT_FALSE(called);

  ASSERT_TRUE(harness->Accept());
  // Checked before another frame runs: the answer is written during the accept itself.
  EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), 1);
  EXPECT_TRUE(manager.HasUserConsent());
  driver.Frames(2);
  EXPECT_TRUE(called);
  EXPECT_EQ(consentAtCallback, 1) << "the answer is stored before the game hears of it";
  EXPECT_EQ(callsAtCallback, (std::vector<std::string>{"update", "form"})) << "not under age, then the form";
  // A single entry here and in the timeouts means that the connection was tested once, with a
  // limit of five seconds.
  EXPECT_EQ(network.requested, std::vector<std::string>{"https://example.com/"});
  EXPECT_EQ(network.timeouts, std::vector<double>{5.0});
  EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsCmpWasKey), 1) << "the platform obtained consent";
  EXPECT_EQ(harness->notice(), nullptr) << "accepting closes the notice";
}

TEST_F(UserConsentManagerTest, AFirstRunOfflineCallsBackAfterAcceptWithoutAskingThePlatform) {
  network.online = false;
  UserConsentManager& manager = Make(std::nullopt);
  StartGate(manager);
  driver.Frames(3);
  ASSERT_TRUE(harness->Accept());
  driver.Frames(2);
  EXPECT_TRUE(called);
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_EQ(manager.networkStatusProvider().ConnectionStatus(),
            game::services::consent::InternetConnectionStatus::NotConnected);
  // Offline the key is absent altogether, not stored as 0.
  EXPECT_FALSE(Stored(UserConsentManager::PlayerPrefsCmpWasKey).has_value());
}

TEST_F(UserConsentManagerTest, ANetworkThatNeverAnswersCountsAsOfflineAfterFiveSeconds) {
  // The request stays open without success or failure, so only the time limit can end the wait.
  // The stored answer 1 keeps the notice from holding up the flow as well.
  network.answers = false;
  UserConsentManager& manager = Make(1);
  StartGate(manager);
  driver.RunFor(4.9);
  EXPECT_FALSE(called);
  // 4.9 and 0.2 add up to 5.1 seconds, so the two checks enclose the five second limit.
  driver.RunFor(0.2);
  EXPECT_TRUE(called);
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(UserConsentManagerTest, AReturningUserPassesWithoutTheNoticeInTheSameFrameOrTheNext) {
  // Removed consent is an answer too: -1 skips the notice just as 1 does, and only
  // `HasUserConsent` differs.
  for (int stored : {1, -1}) {
    SCOPED_TRACE(stored);
    called = false;
    // Assigning a fresh value clears the recorded calls but keeps the object's address, which the
    // harnesses hold.
    platform = {};
    UserConsentManager& manager = Make(stored);
    StartGate(manager);
    // The callback may come from within `HandleGdpr`, so a frame is driven only when it has not.
    if (!called) driver.Frame();
    EXPECT_TRUE(called);
    EXPECT_EQ(harness->noticesOpened(), 0);
    EXPECT_EQ(manager.HasUserConsent(), stored > 0);
    EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), stored) << "the stored answer is left alone";
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"update", "form"})) << "the platform step always runs";
  }
}

TEST_F(UserConsentManagerTest, TheGameWaitsForThePlatformsAnswers) {
  platform.immediate = false;
  UserConsentManager& manager = Make(1);
  StartGate(manager);
  driver.Frames(10);
  EXPECT_FALSE(called);
  // The form is not asked for until the update has been answered, however many frames pass.
  EXPECT_EQ(platform.calls, std::vector<std::string>{"update"});
  // One release is enough for both steps: the form is requested within this call, and the game
  // hears of it by the next frame.
  platform.Release();
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"update", "form"}));
  driver.Frames(1);
  EXPECT_TRUE(called);
}

TEST_F(UserConsentManagerTest, PlatformErrorsAreLoggedMarkedAndStillLetTheGameOn) {
  struct Case {
    const char* name;
    bool updateFails;
    bool formFails;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"update fails", true, false, {"update"}},
      {"form fails", false, true, {"update", "form"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    called = false;
    platform = {};
    if (c.updateFails) platform.updateError = sdk::consent::FormError{7, "no fill"};
    if (c.formFails) platform.formError = sdk::consent::FormError{7, "no fill"};
    // With consent required and no error the settings button would show, so its absence at the end
    // of the case is due to the error alone. When the update is to fail, the status is set
    // directly as well.
    platform.statusAfterUpdate = ConsentStatus::Required;
    if (c.updateFails) platform.current = ConsentStatus::Required;
    engine::core::LogCapture log;
    UserConsentManager& manager = Make(1);
    StartGate(manager);
    driver.Frame();
    EXPECT_TRUE(called);
    // A failed update ends the platform step, so the form is requested only in the second case.
    EXPECT_EQ(platform.calls, c.calls);
    EXPECT_TRUE(manager.CmpHadError());
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error,
                             "[Brisk User Consent Manager] CMP flow error! Code 7. Message: no fill"));
    EXPECT_FALSE(manager.NeedShowCMPButton()) << "an error hides the settings button";
  }
}

TEST_F(UserConsentManagerTest, ThePlatformIsNotAskedWhenItsConsentIsNotRequiredOrItsFlowIsOff) {
  struct Case {
    const char* name;
    ConsentStatus status;
    bool enabled;
  };
  // Each case removes one reason to ask: the first two have the flow on but a status other than
  // required, the last has the status but the flow off.
  for (const Case& c : {Case{"not required", ConsentStatus::NotRequired, true},
                        Case{"obtained", ConsentStatus::Obtained, true},
                        Case{"flow off", ConsentStatus::Required, false}}) {
    SCOPED_TRACE(c.name);
    called = false;
    platform = {};
    platform.current = c.status;
    // The network is not replaced between cases as the platform is, so its record is cleared by
    // hand.
    network.requested.clear();
    harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, 1);
    harness->environment.settings->isCmpEnabled = c.enabled;
    UserConsentManager& manager = harness->Configure();
    StartGate(manager);
    driver.Frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(platform.calls.empty());
    // With nothing to ask the platform, the connection is not tested either.
    EXPECT_TRUE(network.requested.empty());
  }
}

TEST_F(UserConsentManagerTest, TheFlowIsOffBeforeItsStartDateUnlessTheDateIsIgnored) {
  // Local time, as the device's clock says.
  auto at = [](int year, int month, int day, int hour) {
    std::tm local{};
    // `std::tm` counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // A negative value lets `mktime` work out daylight saving for the date. A fixed 0 could move
    // the time by an hour where it applies, and the first case lies just an hour before the start
    // date.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
  };
  struct Case {
    const char* name;
    std::chrono::system_clock::time_point now;
    bool ignoreDate;
    bool developmentBuild;
    bool enabled;
  };
  // The start date is set to 1 March 2024 below. The first two cases are one hour apart on either
  // side of its midnight, 2024 being a leap year. In the third the month, 1, is below the start
  // month, 3, but the year is later, so comparing months without the year would fail it.
  const Case cases[] = {
      {"the day before", at(2024, 2, 29, 23), false, false, false},
      {"its first hour", at(2024, 3, 1, 0), false, false, true},
      {"a year later", at(2025, 1, 10, 12), false, false, true},
      {"ignored in the settings", at(2023, 1, 1, 12), true, false, true},
      {"a development build", at(2023, 1, 1, 12), false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, 1);
    harness->environment.settings->cmpYear = 2024;
    harness->environment.settings->cmpMonth = 3;
    harness->environment.settings->cmpDay = 1;
    harness->environment.settings->ignoreCMPDate = c.ignoreDate;
    harness->environment.developmentBuild = c.developmentBuild;
    const auto now = c.now;
    // The clock owns a copy of the time because the harness lives on after this pass of the loop.
    harness->environment.now = [now] { return now; };
    engine::core::LogCapture log;
    UserConsentManager& manager = harness->Configure();
    EXPECT_EQ(manager.IsCMPEnabled(), c.enabled);
    EXPECT_EQ(log.Contains(engine::core::LogLevel::Info, "[Brisk User Consent Manager] Settings: CMP date is ignored!"),
              c.ignoreDate || c.developmentBuild);
  }
}

TEST_F(UserConsentManagerTest, TheSettingsButtonShowsAsTheStoredRecordAndThePlatformSay) {
  struct Case {
    const char* name;
    bool cmpWas;    // "cmpwas" stored when the manager is made
    bool enabled;   // the platform's flow in the settings
    bool hadError;  // the last platform step failed
    ConsentStatus status;
    bool shown;
  };
  // Read together, the rows give an order of precedence. A flow that is off hides the button
  // whatever else holds; then an earlier record shows it, even after an error and with consent not
  // required; then an error hides it; and only after that does the status decide, with required
  // and obtained showing it.
  const Case cases[] = {
      {"recorded before, despite an error", true, true, true, ConsentStatus::NotRequired, true},
      {"recorded before but the flow is off now", true, false, false, ConsentStatus::Required, false},
      {"flow off", false, false, false, ConsentStatus::Required, false},
      {"required", false, true, false, ConsentStatus::Required, true},
      {"obtained", false, true, false, ConsentStatus::Obtained, true},
      {"not required", false, true, false, ConsentStatus::NotRequired, false},
      {"unknown", false, true, false, ConsentStatus::Unknown, false},
      {"after an error", false, true, true, ConsentStatus::Required, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform = {};
    // Required at first, so that a case with an error really gets the platform asked. The status
    // of the case itself is set just before the button is queried.
    platform.current = ConsentStatus::Required;
    harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, 1);
    harness->environment.settings->isCmpEnabled = c.enabled;
    // Stored between building the harness and `Configure`, since the manager takes up the record
    // when it is made.
    if (c.cmpWas) harness->preferences().SetInt(UserConsentManager::PlayerPrefsCmpWasKey, 1);
    UserConsentManager& manager = harness->Configure();
    EXPECT_EQ(manager.CmpWas(), c.cmpWas && c.enabled) << "a flow that is off forgets the record";
    if (c.hadError) {
      // The error comes from a real failed update in the start flow, not from a flag set by the
      // test.
      platform.updateError = sdk::consent::FormError{3, "timeout"};
      StartGate(manager);
      driver.Frame();
      ASSERT_TRUE(manager.CmpHadError());
    }
    platform.current = c.status;
    EXPECT_EQ(manager.NeedShowCMPButton(), c.shown);
  }
}

TEST_F(UserConsentManagerTest, TheNoticeFromTheSettingsLeavesTheStoredAnswerAlone) {
  // Neither start value counts as consent, so an accept that wrote 1 here would show in both
  // checks below.
  for (std::optional<int> stored : {std::optional<int>(-1), std::optional<int>(std::nullopt)}) {
    UserConsentManager& manager = Make(stored);
    manager.ShowGdprFromSettings();
    ASSERT_NE(harness->notice(), nullptr);
    ASSERT_TRUE(harness->Accept());
    EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), stored);
    EXPECT_FALSE(manager.HasUserConsent());
    // The closed notice is looked for only after a frame has passed.
    driver.Frame();
    EXPECT_EQ(harness->notice(), nullptr) << "accepting only closes it";
  }
}

TEST_F(UserConsentManagerTest, ConsentIsStoredAndRemoved) {
  UserConsentManager& manager = Make(std::nullopt);
  manager.SetConsent();
  EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), 1);
  EXPECT_TRUE(manager.HasUserConsent());
  manager.RemoveGDPRConsent();
  // Removal writes -1 and keeps the key, so the next start still finds an answer and does not open
  // the notice again.
  EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), -1);
  EXPECT_FALSE(manager.HasUserConsent());
  // A second object reads the same file, which shows that the value reached the disk and not just
  // the first object's memory.
  engine::platform::Preferences reread(harness->preferences().file());
  EXPECT_EQ(reread.GetInt(UserConsentManager::PlayerPrefsConsentKey), -1) << "saved at once";
}

TEST_F(UserConsentManagerTest, ThePrivacyOptionsFromTheSettingsRecordConsentOnlyWhenShown) {
  struct Case {
    const char* name;
    bool online;
    ConsentStatus status;
    bool optionsFail;
    std::optional<bool> callback;  // none: not called back
    std::optional<int> storedAfter;
  };
  // Every case starts from a stored -1, so only a form that was really shown can turn it into 1.
  const Case cases[] = {
      {"shown", true, ConsentStatus::Obtained, false, true, 1},
      {"offline", false, ConsentStatus::Obtained, false, false, -1},
      {"the form fails", true, ConsentStatus::Obtained, true, false, -1},
      {"not required", true, ConsentStatus::NotRequired, false, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform = {};
    platform.current = c.status;
    if (c.optionsFail) platform.optionsError = sdk::consent::FormError{2, "cannot show"};
    network.online = c.online;
    UserConsentManager& manager = Make(-1);
    std::optional<bool> heard;
    // The result says that the flow is on, not that a form appeared: it is true offline and when
    // the form fails too. With the flow off, at the end of this test, it is false.
    EXPECT_TRUE(manager.ShowCMPFromSettings([&heard](bool shown) { heard = shown; }));
    driver.Frames(2);
    EXPECT_EQ(heard, c.callback);
    // The settings window records the answer after its wait, and only for a form that was shown.
    if (heard) manager.SetConsentIfShown(*heard);
    EXPECT_EQ(Stored(UserConsentManager::PlayerPrefsConsentKey), c.storedAfter);
    // Being offline is reported to the caller as not shown but does not count as a platform error.
    EXPECT_EQ(manager.CmpHadError(), c.optionsFail);
  }
  harness->environment.settings->isCmpEnabled = false;
  UserConsentManager& off = harness->Configure();
  EXPECT_FALSE(off.ShowCMPFromSettings([](bool) { FAIL() << "not called back with the flow off"; }));
}

TEST_F(UserConsentManagerTest, MissingOrBrokenSettingsKeepTheGateClosedAndNameTheFile) {
  std::filesystem::path content = folder / "content";
  std::filesystem::create_directories(content / "consent");
  struct Case {
    const char* name;
    const char* settingsFile;  // null: none
    const char* expected;
  };
  // The expected text is the part of the log that locates the problem: the content address when
  // the file is missing, its path when it cannot be parsed, and the field when the type is wrong.
  const Case cases[] = {
      {"missing", nullptr, "no content with address UserConsentSettings"},
      {"broken", "{ \"isCmpEnabled\": tru", "consent/UserConsentSettings.json"},
      {"wrong type", "{ \"cmpYear\": \"2024\" }", "/cmpYear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote; removing a file that does not exist is not an error
    // here.
    std::filesystem::remove(content / "consent" / "UserConsentSettings.json");
    if (c.settingsFile) {
      // The temporary stream closes at the end of the statement, so the text is on disk before the
      // store is made.
      std::ofstream(content / "consent" / "UserConsentSettings.json") << c.settingsFile;
    }
    engine::content::ContentStore store(content);
    harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, std::nullopt);
    // Without settings of its own the environment leaves the manager to read them from the content
    // store.
    harness->environment.settings.reset();
    harness->environment.content = &store;
    engine::core::LogCapture log;
    UserConsentManager& manager = harness->Configure();
    EXPECT_FALSE(manager.IsUsable());
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error,
                             "[Brisk User Consent Manager] Can't find User Consent Settings under Resources folder!"));
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, c.expected));
    // The gate can still be started on an unusable manager; it opens no notice and does not call
    // back.
    StartGate(manager);
    driver.Frames(3);
    EXPECT_FALSE(called) << "the gate never opens";
    EXPECT_EQ(harness->noticesOpened(), 0);
  }
}

TEST_F(UserConsentManagerTest, TheShippedSettingsAndTextsAreRead) {
  harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, std::nullopt);
  harness->environment.settings.reset();
  harness->environment.deviceLanguage = "de-AT";
  engine::core::LogCapture log;
  UserConsentManager& manager = harness->Configure();
  ASSERT_TRUE(manager.IsUsable());
  // Broken settings or texts log an error even where a fallback takes over, so a count of zero
  // shows that the shipped files themselves were read.
  EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 0);
  EXPECT_FALSE(manager.Settings().companyName.empty());
  EXPECT_EQ(manager.Localization().Current().languageIso, "de-DE") << "the first entry of the language";
  for (const char* iso : {"en-US", "de-DE", "fr-FR", "es-ES", "ar", "iw-IL", "th", "hi"}) {
    // The entry found must carry exactly the code asked for; another region of the same language
    // would not do.
    EXPECT_EQ(manager.Localization().localizations[static_cast<size_t>(manager.Localization().FindLanguage(iso))].languageIso, iso);
  }
}

TEST_F(UserConsentManagerTest, ABrokenLocalisationFallsBackToEnglish) {
  std::filesystem::path content = folder / "content";
  std::filesystem::create_directories(content / "consent");
  // This is well-formed JSON, but the language code is a number, so it fails on the field's type
  // and the log names that field in entry 0.
  std::ofstream(content / "consent" / "UserConsentLocalization.json") << "{ \"localizations\": [ { \"languageIso\": 4 } ] }";
  engine::content::ContentStore store(content);
  harness = std::make_unique<ConsentHarness>(driver.world(), &platform, &network, folder, std::nullopt);
  // The harness's settings are kept, so only the texts are broken here.
  harness->environment.content = &store;
  harness->environment.deviceLanguage = "fr-FR";
  engine::core::LogCapture log;
  UserConsentManager& manager = harness->Configure();
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "/localizations/0/languageIso"));
  // The device asks for French, but no entry could be read, so the built-in English is used.
  EXPECT_EQ(manager.Localization().Current().languageIso, "en-US");
  EXPECT_EQ(manager.Localization().Current().AcceptButton(), "Accept");
}

}  // namespace
