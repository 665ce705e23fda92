/*
 * Picks the text entry for a device language and turns its raw strings into what the notice draws.
 * SelectLanguage stores an index that Current reads, with built-in English behind both when
 * content offers nothing usable. Description puts the company name in first and only then shapes
 * or reverses the text, because the name can no longer be found by a plain search once the
 * characters are in display order. Lengths and break positions are counted in decoded characters,
 * not in UTF-8 bytes.
 */
#include "game/services/consent/UserConsentLocalization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"
#include "game/services/consent/ArabicShaper.h"

namespace game::services::consent {

using engine::core::Log;

namespace {

constexpr size_t kButtonBreakLength = 18;
constexpr char32_t kArabicTah = 0x0637;

// Without a "-" find returns npos and the whole code is kept: "en-us" gives "en", "th" stays "th".
std::string LanguagePart(const std::string& iso) { return iso.substr(0, iso.find('-')); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text cannot loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The Arabic description in lines: before the company name, after a long one, and before the first
// tah; each line in display order, the lines top to bottom in reading order.
std::string ArabicDescription(const std::string& description, const std::string& companyName) {
  std::u32string text = engine::ui::DecodeUtf8(description);
  const std::u32string name = engine::ui::DecodeUtf8(companyName);
  const std::u32string placeholder = engine::ui::DecodeUtf8(UserConsentLanguage::PlaceholderCompany);
  std::vector<size_t> breaks;
  size_t nameAt = text.find(placeholder);
  if (nameAt != std::u32string::npos) {
    text.replace(nameAt, placeholder.size(), name);
    // Offsets are taken after the replacement. A placeholder at 10 with a 12-character name gives
    // breaks at 10 and 22; an 11-character name gives only 10.
    if (nameAt > 0) breaks.push_back(nameAt);
    if (name.size() >= UserConsentLanguage::kLongCompanyName) breaks.push_back(nameAt + name.size());
  }
  // Later mentions of the company are replaced too but get no line breaks; they lie behind the
  // offsets already stored, which therefore stay valid.
  for (size_t at = text.find(placeholder); at != std::u32string::npos; at = text.find(placeholder, at + name.size())) {
    text.replace(at, placeholder.size(), name);
  }
  // Searched after all replacements, so the offset fits the final text. At position 0 a break
  // would only make an empty line.
  if (size_t tah = text.find(kArabicTah); tah != std::u32string::npos && tah > 0) breaks.push_back(tah);
  // The tah may stand before the name, and the loop below cuts from start to end, so the offsets
  // must ascend.
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  std::string out;
  size_t start = 0;
  // The end of the text closes the last line.
  breaks.push_back(text.size());
  for (size_t end : breaks) {
    std::string line = Trim(engine::ui::EncodeUtf8(text.substr(start, end - start)));
    start = end;
    if (line.empty()) continue;
    out += ArabicShaper::Shape(line) + "\n";
  }
  return out;
}

}  // namespace

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Works byte by byte, which suits language codes. The cast to unsigned char matters, since tolower
// is undefined for negative values.
std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string BreakLongButtonText(const std::string& text) {
  std::u32string chars = engine::ui::DecodeUtf8(text);
  if (chars.size() >= kButtonBreakLength) {
    // "Privacy Policy Now" has 18 characters and becomes "Privacy Policy" above "Now"; a long text
    // without a space stays on one line.
    size_t space = chars.rfind(U' ');
    if (space != std::u32string::npos) chars[space] = U'\n';
  }
  return Trim(engine::ui::EncodeUtf8(chars));
}

// Trims before reordering. The language tests compare the entry's own code exactly, including
// case.
std::string UserConsentLanguage::ForDisplay(const std::string& text) const {
  if (IsArabic()) return ArabicShaper::Shape(Trim(text));
  if (IsHebrew()) return ArabicShaper::Reverse(Trim(text));
  return Trim(text);
}

const char* UserConsentLanguage::HebrewNoticeText() {
  return "ברוכים הבאים! Brisk Games משתמשת בנתונים על המכשיר ועל השימוש במשחק כדי לשפר אותו ולהציג "
         "פרסומות.\nבלחיצה על \"אישור\" אתה מסכים לתנאי השימוש ולמדיניות הפרטיות.";
}

std::string UserConsentLanguage::Description(const std::string& companyName) const {
  if (IsArabic()) return ArabicDescription(GDPRDescription, companyName);
  if (IsHebrew()) {
    std::string text = HebrewNoticeText();
    ReplaceAll(text, HebrewDefaultCompany, companyName);
    // Line by line, so the lines keep their order from top to bottom.
    std::string out;
    size_t start = 0;
    // The last line ends at text.size(), which sets start one past it and ends the loop.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (!out.empty()) out += "\n";
      out += ArabicShaper::Reverse(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  std::string text = GDPRDescription;
  ReplaceAll(text, PlaceholderCompany, companyName);
  return Trim(text);
}

// The exact pass runs over all entries first, so a regional entry wins even when a sibling stands
// earlier. "en-GB" without its own entry falls to the first "en" entry, such as "en-US".
int UserConsentLocalization::FindLanguage(const std::string& languageIso) const {
  const std::string code = ToLower(languageIso);
  for (size_t i = 0; i < localizations.size(); ++i) {
    if (ToLower(localizations[i].languageIso) == code) return static_cast<int>(i);
  }
  const std::string language = LanguagePart(code);
  for (size_t i = 0; i < localizations.size(); ++i) {
    if (LanguagePart(ToLower(localizations[i].languageIso)) == language) return static_cast<int>(i);
  }
  return -1;
}

void UserConsentLocalization::SelectLanguage(const std::string& languageIso) {
  // Keeps the requested code even when the entry chosen below is of another language.
  currentLanguage = ToLower(languageIso);
  int index = FindLanguage(currentLanguage);
  if (index < 0) {
    Log::Error("[Brisk User Consent Manager] Can't find language with iso " + currentLanguage + "!");
    index = FindLanguage(EnglishIso);
  }
  if (index < 0) {
    // Content without English: the built-in texts stand in.
    localizations.push_back(BuiltInEnglish().localizations.front());
    index = static_cast<int>(localizations.size()) - 1;
  }
  currentLanguageIndex = index;
}

// The index can be out of range when it was read from content or the list is empty; the static
// fallback keeps the returned reference valid.
const UserConsentLanguage& UserConsentLocalization::Current() const {
  static const UserConsentLocalization kFallback = BuiltInEnglish();
  if (currentLanguageIndex < 0 || static_cast<size_t>(currentLanguageIndex) >= localizations.size()) {
    return kFallback.localizations.front();
  }
  return localizations[static_cast<size_t>(currentLanguageIndex)];
}

UserConsentLocalization UserConsentLocalization::BuiltInEnglish() {
  UserConsentLocalization localization;
  UserConsentLanguage english;
  english.languageIso = EnglishIso;
  english.GDPRHeader = "Your privacy";
  english.GDPRDescription =
      "<companyname> uses data about your device and how you play to improve the game and to show you "
      "ads. Tap Accept to agree to our Terms of Use and Privacy Policy.";
  english.GDPRAcceptButton = "Accept";
  english.GDPRTermsButton = "Terms of Use";
  english.GDPRPrivacyButton = "Privacy Policy";
  localization.localizations.push_back(english);
  return localization;
}

}  // namespace game::services::consent
