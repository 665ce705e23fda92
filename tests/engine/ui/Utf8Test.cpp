// UTF-8 decoding of label text, broken input included.
#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

namespace {

using engine::ui::DecodeUtf8;

TEST(Utf8, DecodesWellFormedAndReplacesEachBrokenByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = engine::ui::kReplacementCharacter;
  // A broken sequence is not folded into one mark: the surrogate half has three bytes and gives
  // three. After a lead byte without its continuation, decoding resumes at the next byte, so
  // "\xE2" "A" keeps its A. The split literal in "a\x80" "b" stops b being read as a hex digit.
  const Case cases[] = {
      {"ascii", "Hi!", U"Hi!"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
      {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"surrogate half", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut short at the end", "ok\xE2\x82", {U'o', U'k', R, R}},
      {"lead byte followed by ascii", "\xE2" "A", {R, U'A'}},
      {"invalid lead bytes", "\xFF\xFE", {R, R}},
      {"empty", "", U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
  }
}

}  // namespace
