#pragma once
// The privacy notice's texts per language (content/consent/UserConsentLocalization.json), the choice
// of the entry for the device's language, and the texts of an entry as the notice shows them:
// Arabic shaped and in display order, Hebrew in display order, any other trimmed.
#include <string>
#include <vector>

namespace game::services::consent {

struct UserConsentLanguage {
  static constexpr const char* PlaceholderCompany = "<companyname>";
  static constexpr const char* ArabicIso = "ar";
  static constexpr const char* ThaiIso = "th";
  static constexpr const char* HebrewIso = "iw-IL";
  static constexpr const char* HindiIso = "hi";
  // The company name the fixed Hebrew notice names until it is replaced.
  static constexpr const char* HebrewDefaultCompany = "Brisk Games";
  // Names of 12 characters or more get a line of their own in the Arabic description.
  static constexpr size_t kLongCompanyName = 12;

  std::string languageIso;
  std::string GDPRHeader;
  std::string GDPRDescription;
  std::string GDPRAcceptButton;
  std::string GDPRTermsButton;
  std::string GDPRPrivacyButton;

  template <class V>
  void Reflect(V& v) {
    v("languageIso", languageIso);
    v("GDPRHeader", GDPRHeader);
    v("GDPRDescription", GDPRDescription);
    v("GDPRAcceptButton", GDPRAcceptButton);
    v("GDPRTermsButton", GDPRTermsButton);
    v("GDPRPrivacyButton", GDPRPrivacyButton);
  }

  bool IsArabic() const { return languageIso == ArabicIso; }
  bool IsThai() const { return languageIso == ThaiIso; }
  bool IsHebrew() const { return languageIso == HebrewIso; }
  bool IsHindi() const { return languageIso == HindiIso; }

  // Header, accept, terms and privacy texts as shown.
  std::string Header() const { return ForDisplay(GDPRHeader); }
  std::string AcceptButton() const { return ForDisplay(GDPRAcceptButton); }
  std::string TermsButton() const { return ForDisplay(GDPRTermsButton); }
  std::string PrivacyButton() const { return ForDisplay(GDPRPrivacyButton); }
  // The description naming `companyName`.
  std::string Description(const std::string& companyName) const;

  std::string ForDisplay(const std::string& text) const;
  // The fixed Hebrew notice in logical order, naming HebrewDefaultCompany.
  static const char* HebrewNoticeText();
};

struct UserConsentLocalization {
  static constexpr const char* EnglishIso = "en-US";

  std::vector<UserConsentLanguage> localizations;
  std::string currentLanguage;  // lower case, as the device gave it
  int currentLanguageIndex = 0;

  template <class V>
  void Reflect(V& v) {
    v("localizations", localizations);
    v("currentLanguage", currentLanguage);
    v("currentLanguageIndex", currentLanguageIndex);
  }

  // Sets currentLanguage to `languageIso` (lower-cased) and picks its entry: the first whose code
  // matches exactly, else the first of the same language (the part before "-"), else English
  // (logged as an error). The entry list is never empty afterwards.
  void SelectLanguage(const std::string& languageIso);
  // The index of the entry for `languageIso`; -1 when neither an exact nor a language match exists.
  int FindLanguage(const std::string& languageIso) const;
  const UserConsentLanguage& Current() const;

  // English texts built into the game, for when the localisation file cannot be read.
  static UserConsentLocalization BuiltInEnglish();
};

// Long button texts go on two lines: from 18 characters on, the last space becomes a line break.
std::string BreakLongButtonText(const std::string& text);
std::string Trim(const std::string& text);
std::string ToLower(std::string text);

}  // namespace game::services::consent
