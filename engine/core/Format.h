#pragma once
// Positional formatting with "{0}", "{1}" placeholders, the style the game's messages are written in.
// GCC 12 has no <format>, and the messages only ever need plain substitution.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

namespace detail {
std::string SubstitutePlaceholders(std::string_view pattern, const std::vector<std::string>& args);

template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}
}  // namespace detail

// Format("ObjectPool {0} capacity {1} reached!", name, 100). A placeholder without an argument stays
// as written, so a wrong pattern shows up in the log instead of crashing.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return detail::SubstitutePlaceholders(pattern, {detail::ToText(args)...});
}

}  // namespace engine::core
