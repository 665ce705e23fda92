#pragma once
// The consent step of the game's start: before anything is played or any ad loaded, a user who never
// answered sees the privacy notice and accepts it; then, on every start, the consent platform is
// asked whether its own form is required and shows it when it is; only then is the game called back.
//
// One manager per run (Instance, made on first use with the environment given to Configure). It
// reads its settings and texts from content/consent/ and the stored answer from the preferences:
//   "cons"    absent: never answered; 1: accepted; -1: consent removed
//   "cmpwas"  1 once the platform reported consent required or obtained after its flow
// Without its settings file the manager cannot work: it logs why and the gate never opens.
//
// Every wait runs on the main thread as a coroutine of the scheduler it is given, checking its flag
// once per frame; the platform's and the network's callbacks only set those flags.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentStore.h"
#include "engine/platform/Preferences.h"
#include "engine/task/TaskScheduler.h"
#include "game/services/consent/NetworkStatusProvider.h"
#include "game/services/consent/UserConsentLocalization.h"
#include "game/services/consent/UserConsentSettings.h"
#include "sdk/consent/IConsentPlatform.h"

namespace game::services::consent {

class GDPRWindowController;

// What the manager works with; null members fall back to the running game's.
struct UserConsentEnvironment {
  sdk::consent::IConsentPlatform* platform = nullptr;
  sdk::network::INetwork* network = nullptr;
  const engine::content::ContentStore* content = nullptr;  // null: ContentStore::Current()
  engine::platform::Preferences* preferences = nullptr;     // null: Preferences::Shared()
  engine::task::TaskScheduler* tasks = nullptr;             // where the waits run
  // Makes the notice's window from its template address; null: through the game's UI manager.
  std::function<GDPRWindowController*(const std::string& popupPrefab)> openNotice;
  std::function<std::chrono::system_clock::time_point()> now;  // null: the system clock
  std::optional<bool> developmentBuild;                        // null: what the build says
  std::string deviceLanguage;                                  // empty: the process's locale
  // Given records instead of the content files (tests).
  std::optional<UserConsentSettings> settings;
  std::optional<UserConsentLocalization> localization;
};

class UserConsentManager {
 public:
  static constexpr int kVersionMajor = 4, kVersionMinor = 1, kVersionPatch = 3;
  static constexpr const char* ManagerVersion = "4.1.3";
  static constexpr bool release = true;
  static constexpr const char* PlayerPrefsConsentKey = "cons";
  static constexpr const char* PlayerPrefsCmpWasKey = "cmpwas";
  static constexpr const char* GDPRSettingsFileName = "UserConsentSettings";
  static constexpr const char* GDPRLocalizationFileName = "UserConsentLocalization";
  static constexpr const char* UserConsentCMPDefine = "CMP_FLOW";

  // The environment the next Instance is made with.
  static void Configure(UserConsentEnvironment environment);
  // The manager of this run, made on first access and kept.
  static UserConsentManager& Instance();
  static bool HasInstance();
  // Forgets the manager and the environment (a run ends, tests); its waits are stopped.
  static void ResetInstance();

  explicit UserConsentManager(UserConsentEnvironment environment);
  ~UserConsentManager();
  UserConsentManager(const UserConsentManager&) = delete;
  UserConsentManager& operator=(const UserConsentManager&) = delete;

  // False when the settings could not be read: nothing is shown and the gate never opens.
  bool IsUsable() const { return usable_; }
  bool HasUserConsent() const { return _hasUserConsent; }
  bool NoAnsweredBefore() const { return _noAnsweredBefore; }
  bool CmpWas() const { return _cmpWas; }
  bool CmpHadError() const { return _cmpHadError; }
  bool IgnoreCmpDate() const;
  static constexpr bool IsUnderAgeOfConsent() { return false; }
  const UserConsentSettings& Settings() const { return _userConsentSettings; }
  UserConsentLocalization& Localization() { return _userConsentLocalization; }
  const NetworkStatusProvider& networkStatusProvider() const { return *_networkStatusProvider; }

  // The start flow: the notice on the first run (and its acceptance), the platform step, then
  // `onConfirmed`. Once per run; a second call is ignored.
  void HandleGdpr(std::function<void()> onConfirmed);
  // The notice from the settings window; accepting only closes it.
  void ShowGdprFromSettings();
  // The notice in `languageIso`, without storing an answer.
  void ShowGdprWithoutConsentWithLanguage(const std::string& languageIso);
  // The platform's privacy options from the settings window. `wasShownSuccessfullyCallback` hears
  // whether the form could be shown; it is not called when the platform's flow is off or its
  // consent is not required. False when the flow is off and nothing was started.
  bool ShowCMPFromSettings(std::function<void(bool shown)> wasShownSuccessfullyCallback);
  // For the settings window: stores acceptance once the privacy options were actually shown, and
  // leaves the stored answer alone when they could not be.
  void SetConsentIfShown(bool shown);
  void SetConsent();
  void RemoveGDPRConsent();
  bool NeedShowCMPButton();

  // The steps, exposed for the settings window and tests.
  bool IsCMPEnabled();
  bool CMPStatusIsRequired();
  bool NeedShowCmp();
  engine::task::Task<bool> HasInternet();
  engine::task::Task<void> CMP();
  // Opens the notice; its accept stores consent unless `ignoreConsent`, then closes it, then runs
  // `onConfirmed`. Null when the window could not be made (logged).
  GDPRWindowController* ShowGdprScreen(std::function<void()> onConfirmed, bool ignoreConsent);

 private:
  engine::task::Task<void> HandleGdprInternal(std::function<void()> onConfirmed);
  engine::task::Task<void> PrivacyOptionsFromSettings(std::function<void(bool shown)> callback);
  void Start(engine::task::Task<void> task);
  void LoadSettings();
  void LoadLocalization();
  void SelectDeviceLanguage();
  engine::platform::Preferences& Prefs() const;
  sdk::consent::ConsentStatus PlatformStatus() const;
  void LogPlatformError(const sdk::consent::FormError& error);
  GDPRWindowController* OpenNotice(const std::string& popupPrefab);

  UserConsentEnvironment env_;
  std::unique_ptr<NetworkStatusProvider> _networkStatusProvider;
  UserConsentSettings _userConsentSettings;
  UserConsentLocalization _userConsentLocalization;
  bool usable_ = false;
  bool _hasUserConsent = false;
  bool _noAnsweredBefore = false;
  bool _cmpWas = false;
  bool _cmpHadError = false;
  bool handling_ = false;
  std::vector<std::shared_ptr<engine::task::TaskRoot>> tasks_;
  std::shared_ptr<bool> alive_;  // false once the manager is gone, for late callbacks
};

}  // namespace game::services::consent
