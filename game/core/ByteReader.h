#pragma once
// Reads what a ByteWriter wrote, never past the end of its bytes: every read reports whether the
// value was there, and after the first failed read every later one fails too, so a record can read
// all its fields and check once.
#include <bit>
#include <cstdint>
#include <span>
#include <string>

namespace game::core {

class ByteReader {
 public:
  // Strings longer than this are refused instead of allocated.
  static constexpr uint32_t kMaxStringLength = 1u << 20;

  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadU8(uint8_t& value) {
    uint64_t raw = 0;
    if (!ReadLittleEndian(raw, 1)) return false;
    value = static_cast<uint8_t>(raw);
    return true;
  }
  // Only 0 and 1 are booleans; anything else fails the read.
  bool ReadBool(bool& value) {
    uint8_t raw = 0;
    if (!ReadU8(raw)) return false;
    if (raw > 1) return Fail();
    value = raw == 1;
    return true;
  }
  bool ReadU32(uint32_t& value) {
    uint64_t raw = 0;
    if (!ReadLittleEndian(raw, 4)) return false;
    value = static_cast<uint32_t>(raw);
    return true;
  }
  bool ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }
  bool ReadU64(uint64_t& value) { return ReadLittleEndian(value, 8); }
  bool ReadI64(int64_t& value) {
    uint64_t raw = 0;
    if (!ReadU64(raw)) return false;
    value = static_cast<int64_t>(raw);
    return true;
  }
  bool ReadF32(float& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }
  bool ReadF64(double& value) {
    uint64_t raw = 0;
    if (!ReadU64(raw)) return false;
    value = std::bit_cast<double>(raw);
    return true;
  }
  bool ReadString(std::string& value) {
    uint32_t length = 0;
    if (!ReadU32(length)) return false;
    if (length > kMaxStringLength || length > remaining()) return Fail();
    value.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return true;
  }

  bool failed() const { return failed_; }
  size_t remaining() const { return bytes_.size() - offset_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  bool ReadLittleEndian(uint64_t& value, size_t count) {
    if (failed_ || remaining() < count) return Fail();
    value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += count;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace game::core
