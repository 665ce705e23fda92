#pragma once
// Appends values to a byte buffer in a fixed little-endian layout, for records that describe their
// own serialised form (see HelperFunctions::ObjectToByteArray).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace game::core {

class ByteWriter {
 public:
  void WriteU8(uint8_t value) { bytes_.push_back(value); }
  void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
  void WriteU32(uint32_t value) { WriteLittleEndian(value, 4); }
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteU64(uint64_t value) { WriteLittleEndian(value, 8); }
  void WriteI64(int64_t value) { WriteU64(static_cast<uint64_t>(value)); }
  void WriteF32(float value) { WriteU32(std::bit_cast<uint32_t>(value)); }
  void WriteF64(double value) { WriteU64(std::bit_cast<uint64_t>(value)); }
  // Length (u32) then the bytes.
  void WriteString(std::string_view value) {
    WriteU32(static_cast<uint32_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void WriteLittleEndian(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace game::core
