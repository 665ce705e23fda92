/*
 * Leads the player through the privacy notice and then the platform's consent form before the game
 * goes on, and reopens either one from the settings screen. HandleGdpr starts a coroutine that
 * waits for the accept button if no answer is stored, runs CMP() and finally calls the caller's
 * callback. Stored preferences carry the answers between runs, while the constructor's snapshot of
 * them steers the current one. Settings must load before anything else, since the connectivity
 * address, the date test and the notice's texts depend on them.
 */
#include "game/services/consent/UserConsentManager.h"

#include <ctime>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/services/consent/DeviceLanguage.h"
#include "game/services/consent/GDPRWindowController.h"
#include "game/ui/UIManager.h"

namespace game::services::consent {

using engine::core::Log;
using sdk::consent::ConsentStatus;

namespace {

constexpr const char* kPrefix = "[Brisk User Consent Manager] ";

struct ManagerSlot {
  // Instance() copies this into the manager it creates, so Configure has to come first; a manager
  // that already exists keeps its old copy.
  UserConsentEnvironment environment;
  std::unique_ptr<UserConsentManager> instance;
};

ManagerSlot& Slot() {
  static ManagerSlot slot;
  return slot;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// What a platform call's answer leaves for the step that waits on it.
struct StepState {
  bool finished = false;
  bool shown = false;
};

}  // namespace

void UserConsentManager::Configure(UserConsentEnvironment environment) { Slot().environment = std::move(environment); }

UserConsentManager& UserConsentManager::Instance() {
  ManagerSlot& slot = Slot();
  if (!slot.instance) slot.instance = std::make_unique<UserConsentManager>(slot.environment);
  return *slot.instance;
}

// Unlike Instance(), asking here does not create the manager.
bool UserConsentManager::HasInstance() { return Slot().instance != nullptr; }

void UserConsentManager::ResetInstance() {
  // The manager goes first, cancelling its tasks. The next Instance() then starts from an empty
  // environment unless Configure is called again.
  Slot().instance.reset();
  Slot().environment = UserConsentEnvironment{};
}

UserConsentManager::UserConsentManager(UserConsentEnvironment environment) : env_(std::move(environment)) {
  // Platform callbacks and the notice's accept handler hold copies of this flag and test it before
  // they touch the manager.
  alive_ = std::make_shared<bool>(true);
  Log::Info(std::string(kPrefix) + "CMP flow is enabled in settings.");
  LoadSettings();
  // Built after LoadSettings, which supplies the address to check.
  _networkStatusProvider = std::make_unique<NetworkStatusProvider>(env_.network, _userConsentSettings.connectivityCheckUrl);
  if (!usable_) {
    Log::Error(std::string(kPrefix) + "Can't find User Consent Settings under Resources folder!");
    return;
  }
  // With the CMP switched off or not yet due, the mark of an earlier run is dropped. This must
  // precede the read of _cmpWas below, or NeedShowCMPButton would still offer the button.
  if (!IsCMPEnabled() && Prefs().HasKey(PlayerPrefsCmpWasKey)) {
    Prefs().DeleteKey(PlayerPrefsCmpWasKey);
    Prefs().Save();
  }
  LoadLocalization();
  // Only the key's presence counts here, not its value; a stored -1 is an answer too.
  _noAnsweredBefore = !Prefs().HasKey(PlayerPrefsConsentKey);
  _cmpWas = Prefs().HasKey(PlayerPrefsCmpWasKey);
  if (release) {
    Log::Info(std::string(kPrefix) + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
              " version initialized!\nGDPR answer was received: " + TrueFalse(!_noAnsweredBefore) + ".");
  } else {
    Log::Info(std::string(kPrefix) + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "rc" +
              std::to_string(kVersionPatch) + " version initialized!\nGDPR answer was received: " +
              TrueFalse(!_noAnsweredBefore) + ".");
  }
}

UserConsentManager::~UserConsentManager() {
  *alive_ = false;
  // The coroutines use members after each wait, so none may resume once the manager is destroyed.
  for (auto& root : tasks_) engine::task::TaskScheduler::Cancel(*root);
}

engine::platform::Preferences& UserConsentManager::Prefs() const {
  return env_.preferences ? *env_.preferences : engine::platform::Preferences::Shared();
}

void UserConsentManager::LoadSettings() {
  // Settings handed in by the environment are taken as they are, without the checks that content
  // goes through.
  if (env_.settings) {
    _userConsentSettings = *env_.settings;
    usable_ = true;
    return;
  }
  const engine::content::ContentStore* content = env_.content ? env_.content : engine::content::ContentStore::Current();
  if (!content) {
    Log::Error("UserConsentManager: LoadSettings: no content to read " + std::string(GDPRSettingsFileName) + " from");
    return;
  }
  const std::string file = content->RelativePath(GDPRSettingsFileName);
  if (file.empty()) {
    Log::Error("UserConsentManager: LoadSettings: no content with address " + std::string(GDPRSettingsFileName) +
               " (content/consent/" + GDPRSettingsFileName + ".json)");
    return;
  }
  engine::content::ContentErrors problems;
  content->LoadRecord(file, _userConsentSettings, problems);
  for (const auto& problem : problems) Log::Error("UserConsentManager: LoadSettings: " + problem.ToString());
  // Settings with a wrong value would ask for consent on the wrong terms: none at all is safer.
  usable_ = problems.empty();
}

void UserConsentManager::LoadLocalization() {
  if (env_.localization) {
    _userConsentLocalization = *env_.localization;
  } else {
    const engine::content::ContentStore* content = env_.content ? env_.content : engine::content::ContentStore::Current();
    const std::string file = content ? content->RelativePath(GDPRLocalizationFileName) : std::string();
    engine::content::ContentErrors problems;
    bool read = false;
    if (file.empty()) {
      Log::Error("UserConsentManager: LoadLocalization: no content with address " +
                 std::string(GDPRLocalizationFileName) + "; the notice is in English");
    } else {
      read = content->LoadRecord(file, _userConsentLocalization, problems);
      for (const auto& problem : problems) Log::Error("UserConsentManager: LoadLocalization: " + problem.ToString());
    }
    // Less strict than LoadSettings: problems are logged, but a record that was read and has at
    // least one entry is kept.
    if (!read || _userConsentLocalization.localizations.empty()) {
      if (!file.empty()) Log::Error("UserConsentManager: LoadLocalization: " + file + " unusable; the notice is in English");
      _userConsentLocalization = UserConsentLocalization::BuiltInEnglish();
    }
  }
  // Runs for every source of texts, so an index that came with the data is replaced by the
  // device's choice.
  SelectDeviceLanguage();
}

void UserConsentManager::SelectDeviceLanguage() {
  // A language set in the environment wins over the detected one.
  std::string code = env_.deviceLanguage.empty() ? DeviceLanguage::FromEnvironment() : DeviceLanguage::Normalize(env_.deviceLanguage);
  Log::Info(std::string(kPrefix) + "Lang ISO " + code);
  _userConsentLocalization.SelectLanguage(code);
}

bool UserConsentManager::IgnoreCmpDate() const {
  const bool development = env_.developmentBuild.value_or(engine::platform::Application::isDevelopmentBuild());
  return _userConsentSettings.ignoreCMPDate || development;
}

// The enabled switch always decides first; ignoring the date only lifts the date test and cannot
// turn on a disabled CMP.
bool UserConsentManager::IsCMPEnabled() {
  const bool ignoreDate = IgnoreCmpDate();
  if (ignoreDate) Log::Info(std::string(kPrefix) + "Settings: CMP date is ignored!");
  if (!_userConsentSettings.isCmpEnabled) return false;
  if (ignoreDate) return true;
  // At or after the start of the configured day, local time.
  const auto now = env_.now ? env_.now() : std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. Tuples compare year, then month, then day: with a
  // start of 2030-3-1, 2030-2-28 is still too early because 2 < 3 decides before the days are
  // looked at.
  return std::make_tuple(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) >=
         std::make_tuple(_userConsentSettings.cmpYear, _userConsentSettings.cmpMonth, _userConsentSettings.cmpDay);
}

ConsentStatus UserConsentManager::PlatformStatus() const {
  // A missing platform reads as Unknown, which CMPStatusIsRequired treats as required and
  // NeedShowCMPButton as nothing to show.
  return env_.platform ? env_.platform->status() : ConsentStatus::Unknown;
}

bool UserConsentManager::CMPStatusIsRequired() {
  const ConsentStatus status = PlatformStatus();
  Log::Info(std::string(kPrefix) + "CMP consent status = " + sdk::consent::ToString(status));
  // Unknown counts as required so that CMP() goes on to request the consent information.
  return status == ConsentStatus::Required || status == ConsentStatus::Unknown;
}

bool UserConsentManager::NeedShowCmp() { return IsCMPEnabled() && CMPStatusIsRequired(); }

bool UserConsentManager::NeedShowCMPButton() {
  // The mark of an earlier run is enough, even if this run had an error or the status is not known
  // yet.
  if (_cmpWas) return true;
  if (!IsCMPEnabled()) return false;
  if (_cmpHadError) return false;
  const ConsentStatus status = PlatformStatus();
  return status != ConsentStatus::NotRequired && status != ConsentStatus::Unknown;
}

engine::task::Task<bool> UserConsentManager::HasInternet() {
  engine::task::Task<bool> check = _networkStatusProvider->CheckConnection();
  const bool connected = co_await check;
  co_return connected;
}

void UserConsentManager::LogPlatformError(const sdk::consent::FormError& error) {
  Log::Error(std::string(kPrefix) + "CMP flow error! Code " + std::to_string(error.errorCode) +
             ". Message: " + error.message);
}

// The local tests come first, so the network is asked only when a form may be needed. Each early
// return simply ends the step, and HandleGdprInternal then lets the game continue.
engine::task::Task<void> UserConsentManager::CMP() {
  if (!IsCMPEnabled()) co_return;
  if (!CMPStatusIsRequired()) co_return;
  engine::task::Task<bool> internet = HasInternet();
  const bool connected = co_await internet;
  if (!connected) co_return;
  if (!env_.platform) {
    Log::Warning("UserConsentManager: CMP: no consent platform; its step is skipped");
    co_return;
  }
  // Forgets the error of an earlier attempt, so that NeedShowCMPButton judges by this one.
  _cmpHadError = false;
  sdk::consent::RequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = IsUnderAgeOfConsent();
  auto step = std::make_shared<StepState>();
  std::shared_ptr<bool> alive = alive_;
  sdk::consent::IConsentPlatform* platform = env_.platform;
  // The form is loaded only after the information update succeeds. Either callback sets finished
  // on failure as well, because the wait below has no time-out of its own.
  platform->RequestConsentInfoUpdate(parameters, [this, step, alive, platform](const std::optional<sdk::consent::FormError>& error) {
    if (!*alive) return;
    if (error) {
      LogPlatformError(*error);
      _cmpHadError = true;
      step->finished = true;
      return;
    }
    platform->LoadAndShowConsentFormIfRequired([this, step, alive](const std::optional<sdk::consent::FormError>& formError) {
      if (!*alive) return;
      if (formError) {
        _cmpHadError = true;
        LogPlatformError(*formError);
      }
      step->finished = true;
    });
  });
  engine::task::WaitCondition finished = engine::task::WaitUntil([step] { return step->finished; });
  // The platform may answer before the request call returns; then there is nothing to wait for.
  if (!step->finished) co_await finished;
  const ConsentStatus status = PlatformStatus();
  // Runs after an error as well: what counts is that consent applies to this player. The stored
  // key makes the constructor set _cmpWas in the next run.
  if (status == ConsentStatus::Required || status == ConsentStatus::Obtained) {
    Prefs().SetInt(PlayerPrefsCmpWasKey, 1);
    Prefs().Save();
  }
}

void UserConsentManager::Start(engine::task::Task<void> task) {
  if (!env_.tasks) {
    Log::Error("UserConsentManager: Start: nowhere to run the consent step's waits");
    return;
  }
  // Finished and cancelled tasks are dropped here, so the list does not grow with each opening
  // from the settings.
  std::erase_if(tasks_, [](const auto& root) { return root->done || root->cancelled; });
  tasks_.push_back(env_.tasks->Start(std::move(task)));
}

void UserConsentManager::HandleGdpr(std::function<void()> onConfirmed) {
  if (!usable_) {
    Log::Error("UserConsentManager: HandleGdpr: the consent settings are missing; the game is not let through");
    return;
  }
  if (handling_) {
    Log::Warning("UserConsentManager: HandleGdpr: already under way; ignored");
    return;
  }
  // Raised before the task starts, so a second call during the wait neither opens another notice
  // nor has its callback kept.
  handling_ = true;
  // A missing key gives 0 and a withdrawn consent -1; only a positive value is consent.
  _hasUserConsent = Prefs().GetInt(PlayerPrefsConsentKey, 0) > 0;
  Start(HandleGdprInternal(std::move(onConfirmed)));
}

engine::task::Task<void> UserConsentManager::HandleGdprInternal(std::function<void()> onConfirmed) {
  if (_noAnsweredBefore) {
    auto confirmed = std::make_shared<bool>(false);
    // The listener only raises a shared flag. Consent itself is stored by the accept handler in
    // ShowGdprScreen, as ignoreConsent is false here.
    if (!ShowGdprScreen([confirmed] { *confirmed = true; }, false)) {
      Log::Error("UserConsentManager: HandleGdpr: the privacy notice cannot be shown; the game waits for it");
    }
    engine::task::WaitCondition accepted = engine::task::WaitUntil([confirmed] { return *confirmed; });
    // If the notice could not be opened, the flag is never raised and the game stays held here on
    // purpose.
    co_await accepted;
  }
  engine::task::Task<void> platformStep = CMP();
  co_await platformStep;
  // Reached whatever the platform step's result was; an error there does not hold the game back.
  if (onConfirmed) onConfirmed();
}

GDPRWindowController* UserConsentManager::OpenNotice(const std::string& popupPrefab) {
  // An opener from the environment replaces the whole UI path below.
  if (env_.openNotice) return env_.openNotice(popupPrefab);
  ui::UIManager* ui = ui::UIManager::Instance();
  const engine::content::ContentStore* content = env_.content ? env_.content : engine::content::ContentStore::Current();
  if (!ui || !content) {
    Log::Error("UserConsentManager: ShowGdprScreen: no UI to show the notice on");
    return nullptr;
  }
  std::string error;
  engine::content::TemplatePtr source = content->LoadTemplate(popupPrefab, error);
  if (!source) {
    Log::Error("UserConsentManager: ShowGdprScreen: " + error);
    return nullptr;
  }
  ui::UIElement* element = ui->AddUIElement(ui::UIPrefab::FromTemplate(std::move(source)), ui::UILifeTime::Permanent,
                                            true, ui::UILayer::PrivacyPolicy);
  auto* window = element ? element->gameObject().GetComponent<GDPRWindowController>() : nullptr;
  if (element && !window) {
    Log::Error("UserConsentManager: ShowGdprScreen: " + popupPrefab + " has no GDPRWindowController");
    // The element was added with a permanent life time, so without its controller it has to be
    // removed by hand.
    ui->RemoveUIElement(element);
  }
  return window;
}

// Returns null when no window opens, and onConfirmed is then dropped. With ignoreConsent the
// player merely rereads the notice, and accepting closes it without storing anything.
GDPRWindowController* UserConsentManager::ShowGdprScreen(std::function<void()> onConfirmed, bool ignoreConsent) {
  GDPRWindowController* window = OpenNotice(_userConsentSettings.popupPrefab);
  if (!window) return nullptr;
  std::shared_ptr<bool> alive = alive_;
  engine::scene::Ref<GDPRWindowController> windowRef(window);
  auto onAccept = [this, alive, ignoreConsent, windowRef] {
    // The window can outlive the manager; accepting then only closes it. The flag is tested first
    // because SetConsent uses this.
    if (*alive && !ignoreConsent) SetConsent();
    if (GDPRWindowController* shown = windowRef.Get()) shown->Close();
  };
  const UserConsentLanguage& language = _userConsentLocalization.Current();
  const std::string& company = _userConsentSettings.companyName;
  // Arabic and Hebrew set the overflow flag. The company name is also passed by itself, for the
  // Hindi block, which does not show the main text.
  window->Initialize(onAccept, language.Header(), language.Description(company),
                     BreakLongButtonText(language.TermsButton()), BreakLongButtonText(language.PrivacyButton()),
                     _userConsentSettings.termsLink, _userConsentSettings.privacyLink, Trim(language.AcceptButton()),
                     language.IsHindi(), language.IsArabic() || language.IsHebrew(), language.IsThai(), company,
                     _userConsentSettings.companyLogo, _userConsentSettings.sharkLogo, language.languageIso);
  if (onConfirmed) window->AddOnClickListener(std::move(onConfirmed));
  return window;
}

void UserConsentManager::ShowGdprFromSettings() { ShowGdprScreen(nullptr, true); }

void UserConsentManager::ShowGdprWithoutConsentWithLanguage(const std::string& languageIso) {
  // The choice stays in the shared localization, so later notices use this language too until
  // another is selected.
  _userConsentLocalization.SelectLanguage(ToLower(languageIso));
  ShowGdprScreen(nullptr, true);
}

// True says only that the CMP is enabled and the step was handed on; whether the form appeared is
// reported later through the callback.
bool UserConsentManager::ShowCMPFromSettings(std::function<void(bool shown)> wasShownSuccessfullyCallback) {
  if (!IsCMPEnabled()) return false;
  Start(PrivacyOptionsFromSettings(std::move(wasShownSuccessfullyCallback)));
  return true;
}

engine::task::Task<void> UserConsentManager::PrivacyOptionsFromSettings(std::function<void(bool shown)> callback) {
  engine::task::Task<bool> internet = HasInternet();
  const bool connected = co_await internet;
  if (!connected) {
    if (callback) callback(false);
    co_return;
  }
  if (PlatformStatus() == ConsentStatus::NotRequired) {
    Log::Info(std::string(kPrefix) + "Settings: CMP does not required!");
    co_return;
  }
  if (!env_.platform) {
    if (callback) callback(false);
    co_return;
  }
  auto step = std::make_shared<StepState>();
  std::shared_ptr<bool> alive = alive_;
  env_.platform->ShowPrivacyOptionsForm([this, step, alive](const std::optional<sdk::consent::FormError>& error) {
    if (!*alive) return;
    if (error) {
      LogPlatformError(*error);
      _cmpHadError = true;
    }
    // An empty error means the form was shown.
    step->shown = !error;
    step->finished = true;
  });
  engine::task::WaitCondition answered = engine::task::WaitUntil([step] { return step->finished; });
  if (!step->finished) co_await answered;
  // Called from the coroutine after the wait, not from within the platform's own callback.
  if (callback) callback(step->shown);
}

// Has the shape of ShowCMPFromSettings's callback: a form that did not appear must not count as
// consent.
void UserConsentManager::SetConsentIfShown(bool shown) {
  if (shown) {
    SetConsent();
  } else {
    Log::Info("UserConsentManager: SetConsentIfShown: the privacy options were not shown; the stored answer stays");
  }
}

void UserConsentManager::SetConsent() {
  Prefs().SetInt(PlayerPrefsConsentKey, 1);
  // Saved at once, so the answer does not wait for a later save.
  Prefs().Save();
  _hasUserConsent = true;
}

void UserConsentManager::RemoveGDPRConsent() {
  // Writes -1 instead of deleting the key: HandleGdpr reads it as no consent, while the
  // constructor still finds an answer.
  Prefs().SetInt(PlayerPrefsConsentKey, -1);
  Prefs().Save();
  _hasUserConsent = false;
}

}  // namespace game::services::consent
