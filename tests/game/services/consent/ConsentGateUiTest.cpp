// The game's side of the gate: the UI manager starts it, the notice opens as a blocking element of the
// game's UI, and once the gate calls back the ad SDK hears the answer and the privacy step is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/EventManager.h"
#include "game/ui/UIManager.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using game::services::consent::UserConsentManager;

// The ad SDK's consent calls, in order; everything else goes to the immediate stand-in.
class ConsentRecordingAds final : public sdk::ads::IAdMediation {
 public:
  // Only the two consent setters write here, so comparing the whole list also catches a repeated,
  // missing or misplaced call.
  std::vector<std::string> calls;
  // The answer is recorded and not passed on to the inner mediation.
  void SetHasUserConsent(bool value) override { calls.push_back(std::string("consent ") + (value ? "true" : "false")); }
  void SetIsAgeRestrictedUser(bool value) override {
    calls.push_back(std::string("ageRestricted ") + (value ? "true" : "false"));
  }
  void SetSdkKey(const std::string& key) override { inner_.SetSdkKey(key); }
  void Initialize(std::function<void(const sdk::ads::SdkConfiguration&)> done) override { inner_.Initialize(std::move(done)); }
  bool IsInitialized() const override { return inner_.IsInitialized(); }
  sdk::ads::SdkConfiguration GetSdkConfiguration() const override { return inner_.GetSdkConfiguration(); }
  void SetInterstitialCallbacks(sdk::ads::AdCallbacks c) override { inner_.SetInterstitialCallbacks(std::move(c)); }
  void SetRewardedCallbacks(sdk::ads::AdCallbacks c) override { inner_.SetRewardedCallbacks(std::move(c)); }
  void SetBannerCallbacks(sdk::ads::AdCallbacks c) override { inner_.SetBannerCallbacks(std::move(c)); }
  void SetMRecCallbacks(sdk::ads::AdCallbacks c) override { inner_.SetMRecCallbacks(std::move(c)); }
  void LoadInterstitial(const std::string& id) override { inner_.LoadInterstitial(id); }
  bool IsInterstitialReady(const std::string& id) const override { return inner_.IsInterstitialReady(id); }
  void ShowInterstitial(const std::string& id, const std::string& p) override { inner_.ShowInterstitial(id, p); }
  void LoadRewardedAd(const std::string& id) override { inner_.LoadRewardedAd(id); }
  bool IsRewardedAdReady(const std::string& id) const override { return inner_.IsRewardedAdReady(id); }
  void ShowRewardedAd(const std::string& id, const std::string& p) override { inner_.ShowRewardedAd(id, p); }
  void CreateBanner(const std::string& id, sdk::ads::BannerPosition p) override { inner_.CreateBanner(id, p); }
  void SetBannerBackgroundColor(const std::string& id, sdk::ads::Rgba c) override { inner_.SetBannerBackgroundColor(id, c); }
  void ShowBanner(const std::string& id) override { inner_.ShowBanner(id); }
  void HideBanner(const std::string& id) override { inner_.HideBanner(id); }
  void ShowMediationDebugger() override { inner_.ShowMediationDebugger(); }

 private:
  // Takes the rest of the interface, so the UI manager can go through its ad setup as usual while
  // the test looks at consent alone.
  sdk::ads::ScriptedAdMediation inner_;
};

// Each test gets its own world, scripted platform and network, and storage folder. The bus, the UI
// manager and the application keep static state, which is reset so that one test's privacy step
// can't count as done in the next.
class ConsentGateUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::ui::UIManager::ResetStaticsForTests();
    engine::platform::Application::ResetForTests();
    folder = std::filesystem::temp_directory_path() / ("hewn-consent-ui-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    // The harness was built on the driver's world, the platform, the network and the folder, so it
    // goes first, while all of them still exist. It is also declared last, which gives the same
    // order if the fixture is simply destroyed.
    harness.reset();
    game::core::EventManager::ResetForTests();
    game::ui::UIManager::ResetStaticsForTests();
    std::filesystem::remove_all(folder);
  }
  // The game's canvas and manager with the gate of a user with `storedAnswer`; the notice goes
  // through the manager's own path onto the UI.
  game::ui::UIManager* Start(std::optional<int> storedAnswer) {
    harness = std::make_unique<testing_support::ConsentHarness>(driver.world(), &platform, &network, folder, storedAnswer);
    // Cleared before Configure, so that no opener of the harness stands in for the one the UI
    // manager provides.
    harness->environment.openNotice = nullptr;
    harness->Configure();
    game::ui::UIManager* ui = game::ui::UIManager::CreateCanvas(driver.world(), nullptr);
    ui->SetAdMediation(&ads);
    ui->Init(6, 3, 9);
    return ui;
  }

  std::filesystem::path folder;
  testing_support::FrameDriver driver;
  testing_support::ScriptedConsentPlatform platform;
  testing_support::ScriptedNetwork network;
  ConsentRecordingAds ads;
  std::unique_ptr<testing_support::ConsentHarness> harness;
};

TEST_F(ConsentGateUiTest, TheNoticeBlocksTheUiUntilAcceptedThenTheAdSdkHearsTheAnswer) {
  // Capturing begins before Start, so messages logged during Init are caught too.
  engine::core::LogCapture log;
  game::ui::UIManager* ui = Start(std::nullopt);
  // Gives the gate a few frames to decide that it has to ask and to put the notice on the canvas.
  driver.Frames(3);
  game::ui::UIElement* notice = ui->GetUIElement("GDPRWindow");
  ASSERT_NE(notice, nullptr) << "made from the settings' window template";
  EXPECT_EQ(notice->Layer, game::ui::UILayer::PrivacyPolicy);
  EXPECT_TRUE(notice->HasDisabledOthers);
  EXPECT_FALSE(ui->IsPrivacyPolicyDone());
  EXPECT_FALSE(ui->HasUserConsent());
  // Until the user answers, the SDK is told nothing at all, not even a provisional "no".
  EXPECT_TRUE(ads.calls.empty());

  auto* window = notice->gameObject().GetComponent<game::services::consent::GDPRWindowController>();
  ASSERT_NE(window, nullptr);
  // Invokes the button's handler directly, so the test depends on neither layout nor pointer
  // input. The frames after it let the gate call back and the window go away.
  window->AcceptButton()->onClick.Invoke();
  driver.Frames(2);
  EXPECT_TRUE(ui->IsPrivacyPolicyDone());
  EXPECT_TRUE(ui->HasUserConsent());
  // The age flag comes before the consent, and each is sent once.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ageRestricted false", "consent true"}));
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "Has consent: True"));
  EXPECT_EQ(ui->GetUIElement("GDPRWindow"), nullptr) << "removed once accepted";
  // The popup count has to return to zero along with the element, since a count left behind would
  // still report an open window.
  EXPECT_EQ(ui->PopupWindowCount(), 0);
}

// A stored refusal is an answer, so the user is not asked again. The SDK must still be told
// "false" explicitly; leaving the call out would fail the comparison of the list.
TEST_F(ConsentGateUiTest, ARemovedConsentPassesWithoutTheNoticeAndTellsTheSdkNo) {
  engine::core::LogCapture log;
  game::ui::UIManager* ui = Start(-1);
  // The gate may finish inside Init or need one more frame. Both are accepted, but not a longer
  // wait.
  if (!ui->IsPrivacyPolicyDone()) driver.Frame();
  EXPECT_TRUE(ui->IsPrivacyPolicyDone());
  EXPECT_EQ(ui->GetUIElement("GDPRWindow"), nullptr);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ageRestricted false", "consent false"}));
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "Has consent: False"));
}

}  // namespace
