// The save-file reader on any bytes: it never crashes, hangs or reads out of bounds, it says why it
// refuses a file, and whatever it accepts the writer writes back so that it reads again the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "game/data/SaveDataFunctions.h"
#include "game/data/save/SaveDataCodec.h"

namespace {
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "save_file_fuzzer: %s\n", what);
  __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::data::SaveDataCodec;
  std::string error;
  auto record = game::data::SaveDataFunctions::Parse(std::span<const uint8_t>(data, size), &error);
  if (!record) {
    if (error.empty()) Broken("a file was refused without a reason");
    return 0;
  }
  // Compared as bytes: a NaN in a float field is never equal to itself.
  std::vector<uint8_t> written = SaveDataCodec::Encode(*record);
  std::string againError;
  auto again = SaveDataCodec::Decode(written, &againError);
  if (!again) Broken(("the writer's own file was refused: " + againError).c_str());
  if (SaveDataCodec::Encode(*again) != written) Broken("a record changed on its way through the file");
  return 0;
}
