// The privacy notice as the shipped template draws it: its texts in the device's language, the fonts
// and sizes per script, the Hindi block, the second logo, and links that only open web addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using game::services::consent::GDPRWindowController;
using game::services::consent::UserConsentManager;

// Puts up the privacy notice the way a first run does and reads back what it shows: label texts,
// font families, sizes, wrapping and which objects are active. The tests call `Open`, which builds
// a harness with no stored answer, sets the language and second logo in its environment,
// configures the manager and starts the gate. Those changes must come before `Configure`, because
// the manager is made from the environment there. A returned notice should not be used after
// another `Open`, which replaces the harness.
class GDPRWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("hewn-notice-" + std::to_string(::getpid()));
    engine::platform::Application::ResetForTests();
    engine::platform::Application::SetHeadless(true);
  }
  void TearDown() override {
    // The harness was given the folder, so it goes first and cannot use it after the removal.
    harness.reset();
    std::filesystem::remove_all(folder);
  }
  // The notice of a first run in `language`, with the shipped texts.
  GDPRWindowController* Open(const std::string& language, const std::string& sharkLogo = "") {
    // On a repeated call the new harness is built before the assignment destroys the old one.
    harness = std::make_unique<testing_support::ConsentHarness>(driver.world(), &platform, &network, folder, std::nullopt);
    harness->environment.localization.reset();
    harness->environment.deviceLanguage = language;
    harness->environment.settings->sharkLogo = sharkLogo;
    UserConsentManager& manager = harness->Configure();
    // No frame is driven here, so the notice has to be up by the time `HandleGdpr` returns.
    manager.HandleGdpr([] {});
    return harness->notice();
  }

  std::filesystem::path folder;
  testing_support::FrameDriver driver;
  testing_support::ScriptedConsentPlatform platform;
  testing_support::ScriptedNetwork network;
  std::unique_ptr<testing_support::ConsentHarness> harness;
};

TEST_F(GDPRWindowTest, TheNoticeNamesTheCompanyInTheDevicesLanguage) {
  GDPRWindowController* notice = Open("fr-CA");
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->HeaderLabel(), nullptr);
  EXPECT_EQ(notice->HeaderLabel()->text, "Votre vie privée");
  // `rfind` with position 0 can match only at the start, so this checks a prefix and leaves the
  // rest of the text free.
  EXPECT_EQ(notice->MainTextLabel()->text.rfind("Hewn Studio utilise", 0), 0u) << notice->MainTextLabel()->text;
  // At 24 characters the label is over the 17 that still fit one line, so its last space becomes a
  // line break.
  EXPECT_EQ(notice->TermsLabel()->text, "Conditions\nd'utilisation");
  EXPECT_EQ(notice->PrivacyLabel()->text, "Politique de\nconfidentialité");
  EXPECT_EQ(notice->AcceptLabel()->text, "Accepter");
  for (auto* label : {notice->HeaderLabel(), notice->MainTextLabel(), notice->AcceptLabel()}) {
    EXPECT_EQ(label->fontFamily, "DejaVu Sans");
  }
  EXPECT_TRUE(notice->MainTextLabel()->wrap);
  EXPECT_FALSE(notice->HindiBlock()->gameObject().activeSelf());
  EXPECT_EQ(notice->LogoImage()->sprite, "icon_knife");
  EXPECT_FALSE(notice->SharkImage()->gameObject().activeSelf()) << "no second logo: hidden";
}

TEST_F(GDPRWindowTest, ASecondLogoIsShown) {
  GDPRWindowController* notice = Open("en-US", "coin");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->SharkImage()->gameObject().activeSelf());
  EXPECT_EQ(notice->SharkImage()->sprite, "coin");
}

TEST_F(GDPRWindowTest, HindiShowsItsBlockInPlaceOfTheMainTextInADevanagariFont) {
  GDPRWindowController* notice = Open("hi-IN");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->MainTextLabel()->gameObject().activeSelf());
  ASSERT_TRUE(notice->HindiBlock()->gameObject().activeSelf());
  EXPECT_EQ(notice->HindiBlock()->CompanyName(), "Hewn Studio");
  for (auto* label : {notice->HeaderLabel(), notice->TermsLabel(), notice->PrivacyLabel(), notice->AcceptLabel()}) {
    EXPECT_EQ(label->fontFamily, "Lohit Devanagari");
    EXPECT_TRUE(engine::ui::TextShaper::NeedsShaping(engine::ui::DecodeUtf8(label->text))) << "Unicode Devanagari";
  }
  EXPECT_EQ(notice->AcceptLabel()->text, "स्वीकार करें");
}

TEST_F(GDPRWindowTest, ThaiUsesItsFontAndSizes) {
  GDPRWindowController* notice = Open("th-TH");
  ASSERT_NE(notice, nullptr);
  for (auto* label : {notice->HeaderLabel(), notice->MainTextLabel(), notice->TermsLabel(), notice->PrivacyLabel(),
                      notice->AcceptLabel()}) {
    EXPECT_EQ(label->fontFamily, "Loma");
  }
  // The header, main text and accept label are checked by their maximum size, the two link labels
  // by their font size.
  EXPECT_EQ(notice->HeaderLabel()->maxSize, 80.0f);
  EXPECT_EQ(notice->MainTextLabel()->maxSize, 60.0f);
  EXPECT_EQ(notice->AcceptLabel()->maxSize, 80.0f);
  EXPECT_EQ(notice->TermsLabel()->fontSize, 80.0f);
  EXPECT_EQ(notice->PrivacyLabel()->fontSize, 80.0f);
  EXPECT_TRUE(notice->MainTextLabel()->gameObject().activeSelf());
}

TEST_F(GDPRWindowTest, RightToLeftTextsOverflowInsteadOfWrapping) {
  for (const char* language : {"ar-SA", "iw-IL"}) {
    GDPRWindowController* notice = Open(language);
    ASSERT_NE(notice, nullptr) << language;
    // The text is already in display order, and wrapping it would put the words that are read
    // first on a lower line.
    EXPECT_FALSE(notice->MainTextLabel()->wrap) << language;
    EXPECT_NE(notice->MainTextLabel()->text.find("Hewn Studio"), std::string::npos) << language;
  }
}

TEST_F(GDPRWindowTest, TheLinksOpenOnlyWebAddresses) {
  GDPRWindowController* notice = Open("en-US");
  ASSERT_NE(notice, nullptr);
  notice->TermsButton()->onClick.Invoke();
  EXPECT_EQ(engine::platform::Application::lastOpenedUrl(), "https://example.com/terms");
  notice->PrivacyButton()->onClick.Invoke();
  EXPECT_EQ(engine::platform::Application::lastOpenedUrl(), "https://example.com/privacy");
  // Plain http passes too, and the address it leaves behind is what the last check of this test
  // looks for.
  EXPECT_TRUE(GDPRWindowController::OpenLink("http://example.com/terms"));
  // The first two differ in scheme; the third does start with https but holds spaces and a
  // semicolon, so the right scheme alone is not enough.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://x.com/a b; rm -rf ~", ""}) {
    EXPECT_FALSE(GDPRWindowController::OpenLink(address)) << address;
  }
  EXPECT_EQ(engine::platform::Application::lastOpenedUrl(), "http://example.com/terms");
}

}  // namespace
