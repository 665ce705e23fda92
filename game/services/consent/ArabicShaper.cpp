/*
 * Prepares right-to-left text for a label that draws from left to right. Shape decodes UTF-8, lets
 * ShapeLogical pick each letter's form from its neighbours, and then has ReverseForDisplay turn
 * the result into display order; Reverse skips the shaping. The shaping has to come first, because
 * it reads the neighbours in logical order. The functions keep no state between calls, and the
 * letter table and character classes are shared by both passes.
 */
#include "game/services/consent/ArabicShaper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/Utf8.h"

namespace game::services::consent {

namespace {

// How a letter joins: right-joining letters only connect to the letter before them.
enum class Joining { None, Right, Dual, Causing };

// One table row. A 0 marks a form the letter does not have; the joining rules keep ShapeLogical
// from ever choosing it, so a new row needs a joining kind that matches the forms it fills in.
struct ArabicForms {
  char32_t letter;
  Joining joining;
  char32_t isolated, final, initial, medial;
};

// The Arabic letters and the Persian ones the notice may use, with their presentation forms.
constexpr ArabicForms kArabicForms[] = {
    {0x0621, Joining::None, 0xFE80, 0, 0, 0},
    {0x0622, Joining::Right, 0xFE81, 0xFE82, 0, 0},
    {0x0623, Joining::Right, 0xFE83, 0xFE84, 0, 0},
    {0x0624, Joining::Right, 0xFE85, 0xFE86, 0, 0},
    {0x0625, Joining::Right, 0xFE87, 0xFE88, 0, 0},
    {0x0626, Joining::Dual, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},
    {0x0627, Joining::Right, 0xFE8D, 0xFE8E, 0, 0},
    {0x0628, Joining::Dual, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},
    {0x0629, Joining::Right, 0xFE93, 0xFE94, 0, 0},
    {0x062A, Joining::Dual, 0xFE95, 0xFE96, 0xFE97, 0xFE98},
    {0x062B, Joining::Dual, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},
    {0x062C, Joining::Dual, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},
    {0x062D, Joining::Dual, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},
    {0x062E, Joining::Dual, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},
    {0x062F, Joining::Right, 0xFEA9, 0xFEAA, 0, 0},
    {0x0630, Joining::Right, 0xFEAB, 0xFEAC, 0, 0},
    {0x0631, Joining::Right, 0xFEAD, 0xFEAE, 0, 0},
    {0x0632, Joining::Right, 0xFEAF, 0xFEB0, 0, 0},
    {0x0633, Joining::Dual, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},
    {0x0634, Joining::Dual, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},
    {0x0635, Joining::Dual, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},
    {0x0636, Joining::Dual, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},
    {0x0637, Joining::Dual, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},
    {0x0638, Joining::Dual, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},
    {0x0639, Joining::Dual, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},
    {0x063A, Joining::Dual, 0xFECD, 0xFECE, 0xFECF, 0xFED0},
    {0x0640, Joining::Causing, 0x0640, 0x0640, 0x0640, 0x0640},
    {0x0641, Joining::Dual, 0xFED1, 0xFED2, 0xFED3, 0xFED4},
    {0x0642, Joining::Dual, 0xFED5, 0xFED6, 0xFED7, 0xFED8},
    {0x0643, Joining::Dual, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},
    {0x0644, Joining::Dual, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},
    {0x0645, Joining::Dual, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},
    {0x0646, Joining::Dual, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},
    {0x0647, Joining::Dual, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},
    {0x0648, Joining::Right, 0xFEED, 0xFEEE, 0, 0},
    {0x0649, Joining::Dual, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},
    {0x064A, Joining::Dual, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
    {0x067E, Joining::Dual, 0xFB56, 0xFB57, 0xFB58, 0xFB59},
    {0x0686, Joining::Dual, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},
    {0x0698, Joining::Right, 0xFB8A, 0xFB8B, 0, 0},
    {0x06A9, Joining::Dual, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},
    {0x06AF, Joining::Dual, 0xFB92, 0xFB93, 0xFB94, 0xFB95},
    {0x06CC, Joining::Dual, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
};

constexpr char32_t kLam = 0x0644;

// Null means the character is not in the table: it is copied unchanged and, unless it is a
// transparent mark, breaks the joining on both sides.
const ArabicForms* FormsOf(char32_t c) {
  for (const auto& forms : kArabicForms) {
    if (forms.letter == c) return &forms;
  }
  return nullptr;
}

// Vowel marks and other combining marks do not break or take part in joining.
bool IsTransparent(char32_t c) {
  return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED);
}

// The lam-alef ligature for an alef after lam: isolated and final forms; 0 for any other letter.
std::pair<char32_t, char32_t> LamAlef(char32_t alef) {
  switch (alef) {
    case 0x0622: return {0xFEF5, 0xFEF6};
    case 0x0623: return {0xFEF7, 0xFEF8};
    case 0x0625: return {0xFEF9, 0xFEFA};
    case 0x0627: return {0xFEFB, 0xFEFC};
    default: return {0, 0};
  }
}

// Whether the letter can connect to the one after it in logical order; right-joining letters
// cannot, so the letter after an alef starts afresh.
bool JoinsForward(const ArabicForms* forms) {
  return forms && (forms->joining == Joining::Dual || forms->joining == Joining::Causing);
}
bool JoinsBackward(const ArabicForms* forms) { return forms && forms->joining != Joining::None; }

// Digits count as left-to-right, so a year such as 2024 is not reversed.
bool IsLeftToRight(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F);
}
// Includes the presentation-form blocks, because Shape passes text here after its letters have
// been replaced by those forms.
bool IsRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Reversing swaps the ends of a bracketed phrase, so an opening bracket has to become a closing
// one to keep facing its content.
char32_t Mirrored(char32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    default: return c;
  }
}

}  // namespace

std::u32string ArabicShaper::ShapeLogical(const std::u32string& text) {
  const size_t n = text.size();
  // The nearest letters on either side that are not transparent marks.
  auto neighbour = [&](size_t i, int step) -> const ArabicForms* {
    // The index is signed so that a step of -1 from position 0 gives -1 and ends the loop instead
    // of wrapping round.
    for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(n); j += step) {
      if (IsTransparent(text[static_cast<size_t>(j)])) continue;
      return FormsOf(text[static_cast<size_t>(j)]);
    }
    return nullptr;
  };
  std::u32string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const ArabicForms* forms = FormsOf(text[i]);
    if (!forms) {
      out.push_back(text[i]);
      continue;
    }
    const ArabicForms* before = neighbour(i, -1);
    // A connection needs both sides to agree. For beh, alef, beh (0628 0627 0628) the first beh
    // becomes initial FE91, the alef final FE8E, and the last beh isolated FE8F, since alef does
    // not join forward.
    const bool joinsBefore = JoinsForward(before) && JoinsBackward(forms);
    if (forms->letter == kLam && i + 1 < n) {
      auto [isolated, final] = LamAlef(text[i + 1]);
      // Lam and alef become one character, so the alef is skipped and the output can be shorter
      // than the input. After a beh, the pair gives the final form FEFC; on its own it gives FEFB.
      // The next letter still looks back at the alef in the source text and so does not join.
      if (isolated) {
        out.push_back(joinsBefore ? final : isolated);
        ++i;
        continue;
      }
    }
    const bool joinsAfter = JoinsForward(forms) && JoinsBackward(neighbour(i, +1));
    if (joinsBefore && joinsAfter) {
      out.push_back(forms->medial);
    } else if (joinsBefore) {
      out.push_back(forms->final);
    } else if (joinsAfter) {
      out.push_back(forms->initial);
    } else {
      out.push_back(forms->isolated);
    }
  }
  return out;
}

std::u32string ArabicShaper::ReverseForDisplay(const std::u32string& text) {
  // Each character is left-to-right, right-to-left or neutral; a neutral one between two
  // left-to-right characters belongs to their run ("Brisk Games", "4.1").
  const size_t n = text.size();
  std::vector<bool> ltr(n, false);
  for (size_t i = 0; i < n; ++i) ltr[i] = IsLeftToRight(text[i]);
  for (size_t i = 0; i < n; ++i) {
    if (ltr[i] || IsRightToLeft(text[i])) continue;
    // Widens to the whole stretch of neutral characters, since only the strong characters at its
    // two ends decide its direction.
    size_t left = i, right = i;
    while (left > 0 && !IsLeftToRight(text[left - 1]) && !IsRightToLeft(text[left - 1])) --left;
    while (right + 1 < n && !IsLeftToRight(text[right + 1]) && !IsRightToLeft(text[right + 1])) ++right;
    const bool ltrBefore = left > 0 && IsLeftToRight(text[left - 1]);
    const bool ltrAfter = right + 1 < n && IsLeftToRight(text[right + 1]);
    // Both ends must be left-to-right: the dot in "4.1" stays in the run, while a space between a
    // Hebrew letter and a digit does not.
    if (ltrBefore && ltrAfter) {
      for (size_t k = left; k <= right; ++k) ltr[k] = true;
    }
    // The whole stretch is settled, so the scan resumes after it.
    i = right;
  }
  std::u32string out;
  out.reserve(n);
  size_t end = n;
  // Walks from the end of the text, copying each left-to-right run whole and the other characters
  // one by one. Two Hebrew letters, a space and "4.1" come out as "4.1", the space, the second
  // letter and the first.
  while (end > 0) {
    if (ltr[end - 1]) {
      size_t start = end - 1;
      while (start > 0 && ltr[start - 1]) --start;
      out.append(text, start, end - start);
      end = start;
    } else {
      // Brackets inside a left-to-right run took the other branch and keep their shape.
      out.push_back(Mirrored(text[end - 1]));
      --end;
    }
  }
  return out;
}

std::string ArabicShaper::Shape(const std::string& utf8) { return engine::ui::EncodeUtf8(ReverseForDisplay(ShapeLogical(engine::ui::DecodeUtf8(utf8)))); }

std::string ArabicShaper::Reverse(const std::string& utf8) { return engine::ui::EncodeUtf8(ReverseForDisplay(engine::ui::DecodeUtf8(utf8))); }

}  // namespace game::services::consent
