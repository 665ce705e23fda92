/*
 * Copies a pattern to the output in one pass, replacing each numbered placeholder that has an
 * argument. Inserted text is not scanned again, so braces inside an argument stay as they are.
 */
#include "engine/core/Format.h"

namespace engine::core::detail {

std::string SubstitutePlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        // At most three digits, so the index can't exceed 999. In "{{0}" the first brace fails the
        // digit test and is copied, then "{0}" is replaced.
        bool numeric = !digits.empty() && digits.size() < 4;
        size_t index = 0;
        for (char c : digits) {
          numeric = numeric && c >= '0' && c <= '9';
          index = index * 10 + static_cast<size_t>(c - '0');
        }
        if (numeric && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace engine::core::detail
