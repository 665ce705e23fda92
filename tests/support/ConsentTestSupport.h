#pragma once
// The consent gate in tests: a platform and a network that answer when the test says so, the shipped
// notice template opened into a test's world, and the start-up's privacy step without the game's UI
// (ConsentGate) for tests of the game manager and the level.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/flow/IUIStartup.h"
#include "game/services/consent/GDPRWindowController.h"
#include "game/services/consent/UserConsentManager.h"
#include "sdk/consent/IConsentPlatform.h"
#include "sdk/network/INetwork.h"

namespace testing_support {

// Answers are held until Release (or given at once when `immediate`); the calls are recorded in order.
class ScriptedConsentPlatform : public sdk::consent::IConsentPlatform {
 public:
  sdk::consent::ConsentStatus current = sdk::consent::ConsentStatus::Unknown;
  // The status after an update, and the errors each call answers with.
  sdk::consent::ConsentStatus statusAfterUpdate = sdk::consent::ConsentStatus::Required;
  std::optional<sdk::consent::FormError> updateError, formError, optionsError;
  bool immediate = true;
  std::vector<std::string> calls;

  sdk::consent::ConsentStatus status() const override { return current; }
  void RequestConsentInfoUpdate(const sdk::consent::RequestParameters& parameters, sdk::consent::FormCallback done) override {
    calls.push_back(parameters.tagForUnderAgeOfConsent ? "update(underAge)" : "update");
    Answer([this, done] {
      if (!updateError) current = statusAfterUpdate;
      done(updateError);
    });
  }
  void LoadAndShowConsentFormIfRequired(sdk::consent::FormCallback done) override {
    calls.push_back("form");
    Answer([this, done] {
      if (!formError && current == sdk::consent::ConsentStatus::Required) current = sdk::consent::ConsentStatus::Obtained;
      done(formError);
    });
  }
  void ShowPrivacyOptionsForm(sdk::consent::FormCallback done) override {
    calls.push_back("options");
    Answer([this, done] { done(optionsError); });
  }
  // Gives the held answers (and any they lead to).
  void Release() {
    while (!held_.empty()) {
      auto next = std::move(held_.front());
      held_.pop_front();
      next();
    }
  }
  size_t heldCount() const { return held_.size(); }

 private:
  void Answer(std::function<void()> answer) {
    if (immediate) {
      answer();
    } else {
      held_.push_back(std::move(answer));
    }
  }
  std::deque<std::function<void()>> held_;
};

class ScriptedNetwork : public sdk::network::INetwork {
 public:
  bool online = true;
  bool answers = true;  // false: requests are never answered (a client that hangs)
  std::vector<std::string> requested;
  std::vector<double> timeouts;
  sdk::network::Reachability reachability() const override {
    return sdk::network::Reachability::ReachableViaLocalAreaNetwork;
  }
  void SendHeadRequest(const std::string& url, double timeoutSeconds, std::function<void(bool)> done) override {
    requested.push_back(url);
    timeouts.push_back(timeoutSeconds);
    if (answers) done(online);
  }
};

// The settings the consent tests start from: the platform's flow on, from a date long past.
inline game::services::consent::UserConsentSettings ConsentTestSettings() {
  game::services::consent::UserConsentSettings settings;
  settings.isCmpEnabled = true;
  settings.ignoreCMPDate = false;
  settings.cmpYear = 2020;
  settings.companyName = "Hewn Studio";
  settings.companyLogo = "icon_knife";
  settings.termsLink = "https://example.com/terms";
  settings.privacyLink = "https://example.com/privacy";
  settings.connectivityCheckUrl = "https://example.com/";
  return settings;
}

// The gate's environment for one test: preferences in their own file (with a stored answer when
// given), the shipped content and notice template, and the world's scheduler. Forgets the manager
// when it goes.
class ConsentHarness {
 public:
  ConsentHarness(engine::scene::World& world, sdk::consent::IConsentPlatform* platform, sdk::network::INetwork* network,
                 const std::filesystem::path& folder, std::optional<int> storedAnswer)
      : world_(world),
        content_(std::filesystem::path(HEWN_SOURCE_DIR) / "content"),
        preferences_((std::filesystem::create_directories(folder), folder / "consent-prefs.json")) {
    app::RegisterComponentTypes();
    preferences_.DeleteAll();
    if (storedAnswer) preferences_.SetInt(game::services::consent::UserConsentManager::PlayerPrefsConsentKey, *storedAnswer);
    environment.platform = platform;
    environment.network = network;
    environment.content = &content_;
    environment.preferences = &preferences_;
    environment.tasks = &world.tasks();
    environment.developmentBuild = false;
    environment.deviceLanguage = "en-US";
    environment.settings = ConsentTestSettings();
    environment.openNotice = [this](const std::string& address) { return OpenNotice(address); };
  }
  ~ConsentHarness() { game::services::consent::UserConsentManager::ResetInstance(); }

  // Hands the environment (as changed by the test) to the next manager.
  game::services::consent::UserConsentManager& Configure() {
    game::services::consent::UserConsentManager::ResetInstance();
    game::services::consent::UserConsentManager::Configure(environment);
    return game::services::consent::UserConsentManager::Instance();
  }

  game::services::consent::GDPRWindowController* notice() const {
    return notices_.empty() ? nullptr : notices_.back().Get();
  }
  int noticesOpened() const { return static_cast<int>(notices_.size()); }
  // Presses the accept button of the notice on screen; false when none is.
  bool Accept() {
    auto* window = notice();
    if (!window || !window->AcceptButton()) return false;
    window->AcceptButton()->onClick.Invoke();
    return true;
  }
  engine::platform::Preferences& preferences() { return preferences_; }
  engine::content::ContentStore& content() { return content_; }

  game::services::consent::UserConsentEnvironment environment;

 private:
  game::services::consent::GDPRWindowController* OpenNotice(const std::string& address) {
    std::string error;
    engine::content::TemplatePtr source = content_.LoadTemplate(address, error);
    if (!source) return nullptr;
    engine::scene::GameObject* object = engine::content::TemplateInstantiator::Instantiate(*source, world_, nullptr);
    auto* window = object ? object->GetComponent<game::services::consent::GDPRWindowController>() : nullptr;
    notices_.emplace_back(window);
    return window;
  }

  engine::scene::World& world_;
  engine::content::ContentStore content_;
  engine::platform::Preferences preferences_;
  std::vector<engine::scene::Ref<game::services::consent::GDPRWindowController>> notices_;
};

// The start-up's privacy step without the game's UI: Init starts the gate, which is done once it
// calls back.
class ConsentGate : public game::flow::IUIStartup {
 public:
  void Init(int, int, int) override {
    game::services::consent::UserConsentManager::Instance().HandleGdpr([this] { done_ = true; });
  }
  bool IsPrivacyPolicyDone() const override { return done_; }
  bool HasUserConsent() const override {
    return game::services::consent::UserConsentManager::HasInstance() &&
           game::services::consent::UserConsentManager::Instance().HasUserConsent();
  }

 private:
  bool done_ = false;
};

// The gate of a returning user (an answer is stored, so no notice) over `platform`, for tests of
// what waits for the gate.
class ReturningUserGate : public ConsentGate {
 public:
  ReturningUserGate(engine::scene::World& world, sdk::consent::IConsentPlatform& platform,
                    sdk::network::INetwork* network, int storedAnswer = 1)
      : harness_(world, &platform, network, engine::platform::Application::persistentDataPath(), storedAnswer) {
    harness_.Configure();
  }

 private:
  ConsentHarness harness_;
};

}  // namespace testing_support
