#pragma once
// UTF-8 to code points for text labels. Text comes from content and from players' names, so broken
// input is expected: every byte that does not start a well-formed sequence (stray continuation bytes,
// overlong forms, surrogates, values above U+10FFFF, a sequence cut short) becomes one U+FFFD and
// decoding goes on with the next byte.
#include <string>
#include <string_view>

namespace engine::ui {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
// Code points to UTF-8; surrogates and values above U+10FFFF become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::ui
