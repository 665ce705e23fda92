// The notice's texts: the device's language and the entry chosen for it, Arabic letters in their
// joined forms and display order, Hebrew in display order, the description rules and the line
// break of long link buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"
#include "game/services/consent/ArabicShaper.h"
#include "game/services/consent/DeviceLanguage.h"
#include "game/services/consent/UserConsentLocalization.h"

namespace {

using game::services::consent::ArabicShaper;
using game::services::consent::DeviceLanguage;
using game::services::consent::UserConsentLanguage;
using game::services::consent::UserConsentLocalization;

UserConsentLanguage Entry(const std::string& iso) {
  UserConsentLanguage entry;
  entry.languageIso = iso;
  return entry;
}

TEST(UserConsentLanguageChoiceTest, ExactThenSameLanguageThenEnglish) {
  UserConsentLocalization localization;
  localization.localizations = {Entry("en-US"), Entry("pt-BR"), Entry("pt-PT"), Entry("de-DE"), Entry("ar")};
  struct Case {
    const char* device;
    const char* chosen;
    bool logged;
  };
  const Case cases[] = {
      {"pt-pt", "pt-PT", false},  // exact beats the first of the language
      {"PT-BR", "pt-BR", false},  // in any case
      {"pt-ao", "pt-BR", false},  // the first entry of the language
      {"de", "de-DE", false},
      {"ar-eg", "ar", false},
      {"ja-jp", "en-US", true},
      {"", "en-US", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    engine::core::LogCapture log;
    localization.SelectLanguage(c.device);
    EXPECT_EQ(localization.Current().languageIso, c.chosen);
    EXPECT_EQ(localization.localizations[static_cast<size_t>(localization.currentLanguageIndex)].languageIso, c.chosen);
    EXPECT_EQ(localization.currentLanguage, game::services::consent::ToLower(c.device));
    EXPECT_EQ(log.Contains(engine::core::LogLevel::Error, std::string("[Brisk User Consent Manager] Can't find language with iso ") +
                                                             game::services::consent::ToLower(c.device) + "!"),
              c.logged);
  }
  UserConsentLocalization noEnglish;
  noEnglish.localizations = {Entry("de-DE")};
  noEnglish.SelectLanguage("ja-jp");
  EXPECT_EQ(noEnglish.Current().languageIso, "en-US") << "the built-in English stands in";
  EXPECT_EQ(noEnglish.Current().AcceptButton(), "Accept");
}

TEST(UserConsentLanguageChoiceTest, TheDeviceCodeFromTheLocaleAndTheOperatingSystem) {
  struct Case {
    const char* localeName;
    const char* code;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", "de-de"}, Case{"pt_BR.UTF-8@euro", "pt-br"}, Case{"fr", "fr"},
                        Case{"C.UTF-8", "en-us"}, Case{"POSIX", "en-us"}, Case{"zh_Hant_TW", "zh-hant"}}) {
    EXPECT_EQ(DeviceLanguage::FromLocaleName(c.localeName), c.code) << c.localeName;
  }
  auto env = [](std::vector<std::pair<std::string, std::string>> values) {
    return [values](const char* name) -> const char* {
      for (const auto& [key, value] : values) {
        if (key == name) return value.c_str();
      }
      return nullptr;
    };
  };
  EXPECT_EQ(DeviceLanguage::FromEnvironment(env({{"LANG", "es_ES.UTF-8"}, {"LC_ALL", "th_TH.UTF-8"}})), "th-th");
  EXPECT_EQ(DeviceLanguage::FromEnvironment(env({{"LANG", "es_ES.UTF-8"}, {"LC_ALL", ""}})), "es-es");
  EXPECT_EQ(DeviceLanguage::FromEnvironment(env({})), "en-us");
  EXPECT_EQ(DeviceLanguage::Normalize("zh-Hant-TW"), "zh-hant");

  struct Os {
    const char* description;
    int level;
  };
  for (const Os& os : {Os{"Android OS 11 / API-30 (RP1A.200720.012/G991BXXU3AUE1)", 30},
                       Os{"Android OS 6.0 / api-23 (MRA58K)", 23}, Os{"Android OS 14 / Api-34", 34},
                       Os{"iOS 17.2", -1}, Os{"Android OS / API-", -1}, Os{"", -1}}) {
    EXPECT_EQ(DeviceLanguage::ParseApiLevel(os.description), os.level) << os.description;
  }
}

std::u32string U32(const std::string& utf8) { return engine::ui::DecodeUtf8(utf8); }

TEST(ArabicShaperTest, LettersTakeTheFormTheirNeighboursCallFor) {
  struct Case {
    const char* name;
    std::u32string logical;
    std::u32string shaped;
  };
  const Case cases[] = {
      // beh alone; beh-beh-beh: initial, medial, final.
      {"alone", U"\u0628", U"\uFE8F"},
      {"three joined", U"\u0628\u0628\u0628", U"\uFE91\uFE92\uFE90"},
      // salam: seen initial, lam-alef final ligature, meem isolated (alef does not join forwards).
      {"salam", U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},
      // lam-alef alone is the isolated ligature.
      {"la", U"\u0644\u0627", U"\uFEFB"},
      // dal joins only backwards: the next letter starts again.
      {"dal breaks", U"\u0628\u062F\u0628", U"\uFE91\uFEAA\uFE8F"},
      // a vowel mark between letters does not break the join, and stays.
      {"marks", U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},
      // hamza never joins.
      {"hamza", U"\u0628\u0621\u0628", U"\uFE8F\uFE80\uFE8F"},
      // words are shaped separately.
      {"two words", U"\u0628\u0628 \u0628", U"\uFE91\uFE90 \uFE8F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArabicShaper::ShapeLogical(c.logical), c.shaped) << c.name;
  }
}

TEST(ArabicShaperTest, DisplayOrderReversesButKeepsLatinRunsAndMirrorsBrackets) {
  EXPECT_EQ(ArabicShaper::ReverseForDisplay(U"\u0628\u062A\u062B"), U"\u062B\u062A\u0628");
  EXPECT_EQ(ArabicShaper::ReverseForDisplay(U"\u0628 Hewn Studio \u062A"), U"\u062A Hewn Studio \u0628");
  EXPECT_EQ(ArabicShaper::ReverseForDisplay(U"(\u0628) 4.1"), U"4.1 (\u0628)");
  // Shape: joined forms, then reversed: salam reads right to left.
  EXPECT_EQ(U32(ArabicShaper::Shape("\u0633\u0644\u0627\u0645")), U"\uFEE1\uFEFC\uFEB3");
  // Hebrew: reversed only.
  EXPECT_EQ(U32(ArabicShaper::Reverse("\u05E9\u05DC\u05D5\u05DD")), U"\u05DD\u05D5\u05DC\u05E9");
}

TEST(UserConsentTextsTest, EntriesShowTheirTextsAsTheirScriptNeeds) {
  UserConsentLanguage english = Entry("en-US");
  english.GDPRHeader = "  Your privacy \n";
  english.GDPRDescription = " <companyname> shows ads. ";
  EXPECT_EQ(english.Header(), "Your privacy");
  EXPECT_EQ(english.Description("Hewn Studio"), "Hewn Studio shows ads.");

  UserConsentLanguage hebrew = Entry("iw-IL");
  hebrew.GDPRAcceptButton = " \u05D0\u05D9\u05E9\u05D5\u05E8 ";
  EXPECT_EQ(U32(hebrew.AcceptButton()), U"\u05E8\u05D5\u05E9\u05D9\u05D0");
  const std::string notice = hebrew.Description("Hewn Studio");
  EXPECT_NE(notice.find("Hewn Studio"), std::string::npos) << "the fixed notice names the given company";
  EXPECT_EQ(notice.find(UserConsentLanguage::HebrewDefaultCompany), std::string::npos);
  EXPECT_NE(notice.find('\n'), std::string::npos) << "its two lines keep their order";

  UserConsentLanguage arabic = Entry("ar");
  arabic.GDPRHeader = "\u0644\u0627";
  EXPECT_EQ(U32(arabic.Header()), U"\uFEFB");
  EXPECT_FALSE(Entry("ar-EG").IsArabic()) << "only the exact code";
}

TEST(UserConsentTextsTest, TheArabicDescriptionBreaksAroundTheCompanyAndBeforeTah) {
  UserConsentLanguage arabic = Entry("ar");
  // beh beh <company> teh teh tah beh
  arabic.GDPRDescription = "\u0628\u0628 <companyname> \u062A\u062A \u0637\u0628";
  struct Case {
    const char* company;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      // A short name stays on the line that follows it.
      {"Hewn", {U"\uFE90\uFE91", U"\uFE96\uFE97 Hewn", U"\uFE90\uFEC3"}},
      // A long one has a line of its own.
      {"Hewn Studio Ltd", {U"\uFE90\uFE91", U"Hewn Studio Ltd", U"\uFE96\uFE97", U"\uFE90\uFEC3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.company);
    std::string expected;
    for (const auto& line : c.lines) expected += engine::ui::EncodeUtf8(line) + "\n";
    EXPECT_EQ(arabic.Description(c.company), expected);
  }
}

TEST(UserConsentTextsTest, LongLinkTextsBreakAtTheirLastSpace) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case& c : {Case{"Terms of Use", "Terms of Use"},                        // 12: one line
                        Case{"Privacy Policy now", "Privacy Policy\nnow"},          // 18: broken
                        Case{"Datenschutzerklärung", "Datenschutzerklärung"},       // long, no space
                        Case{"Política de privacidad", "Política de\nprivacidad"},  // at the last space
                        Case{"Privacy  Policy  ", "Privacy  Policy"}}) {            // 17: trimmed only
    EXPECT_EQ(game::services::consent::BreakLongButtonText(c.text), c.shown) << c.text;
  }
  // Characters, not bytes: 17 Cyrillic letters and spaces stay on one line.
  EXPECT_EQ(game::services::consent::BreakLongButtonText("Условия использов"), "Условия использов");
}

}  // namespace
