// The save-file reader on any bytes: it never crashes, hangs or reads out of bounds, it says why it
// refuses a file, and whatever it accepts the writer writes back so that it reads again the same.
#include <bit>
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

// Field by field, floats by their bits: a NaN read from a file is never equal to itself.
bool SameRecord(game::data::SaveData a, game::data::SaveData b) {
  using game::data::SaveData;
  for (float SaveData::*field : {&SaveData::m_skinProgress, &SaveData::m_version,
                                 &SaveData::timeSpentToLevelFinishOnGameClose,
                                 &SaveData::progressToLevelFinishOnGameClose}) {
    if (std::bit_cast<uint32_t>(a.*field) != std::bit_cast<uint32_t>(b.*field)) return false;
    a.*field = b.*field = 0.0f;
  }
  return a == b;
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
  std::vector<uint8_t> written = SaveDataCodec::Encode(*record);
  std::string againError;
  auto again = SaveDataCodec::Decode(written, &againError);
  if (!again) Broken(("the writer's own file was refused: " + againError).c_str());
  if (!SameRecord(*record, *again)) Broken("a record changed on its way through the file");
  if (SaveDataCodec::Encode(*again) != written) Broken("the same record was written as different bytes");
  return 0;
}
