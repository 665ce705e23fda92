// The preferences file's parser on any text: it never crashes, a refused file leaves the store as it
// was, and what it accepts holds only values the store can hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <variant>

#include "engine/platform/Preferences.h"

namespace {
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "preferences_fuzzer: %s\n", what);
  __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Value = std::variant<int, float, std::string>;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, Value> before{{"sentinel", Value(std::string("kept"))}};
  std::map<std::string, Value> values = before;
  if (!engine::platform::Preferences::Parse(text, values)) {
    if (values != before) Broken("a refused file changed the store");
    return 0;
  }
  for (const auto& [key, value] : values) {
    if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
      Broken("a float that is not finite was accepted");
    }
  }
  return 0;
}
