/*
 * Decodes little-endian values, length-prefixed strings and class metadata from a byte span,
 * moving one shared offset forward. The integer and float readers go through ReadLittleEndian,
 * which checks the remaining bytes, and the larger readers are built from these. A failure is
 * stored once together with its offset; after that ReadLittleEndian and Skip refuse to move, which
 * stops the readers built on them too.
 */
#include "game/data/save/NrbfReader.h"

#include <bit>

namespace game::data::nrbf {

bool NrbfReader::Fail(std::string message) { return FailAt(offset_, std::move(message)); }

bool NrbfReader::FailAt(size_t at, std::string message) {
  // The first failure is the cause and later ones follow from it, so message and offset are not
  // replaced.
  if (!failed_) {
    failed_ = true;
    error_ = std::move(message);
    errorOffset_ = at;
  }
  return false;
}

bool NrbfReader::ReadLittleEndian(uint64_t& value, size_t count) {
  if (failed_) return false;
  if (remaining() < count) {
    return Fail("file ends after " + std::to_string(bytes_.size()) + " bytes, " + std::to_string(count) +
                " more needed");
  }
  value = 0;
  // The lowest byte comes first: 2C 01 gives 0x2C + 0x01 * 256 = 300.
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes_[offset_ + i]) << (8 * i);
  offset_ += count;
  return true;
}

bool NrbfReader::ReadByte(uint8_t& value) {
  uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 1)) return false;
  value = static_cast<uint8_t>(raw);
  return true;
}

bool NrbfReader::ReadInt32(int32_t& value) {
  uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 4)) return false;
  // Narrowing to 32 bits first keeps the sign: FF FF FF FF becomes -1, not 4294967295.
  value = static_cast<int32_t>(static_cast<uint32_t>(raw));
  return true;
}

bool NrbfReader::ReadInt64(int64_t& value) {
  uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 8)) return false;
  value = static_cast<int64_t>(raw);
  return true;
}

bool NrbfReader::ReadSingle(float& value) {
  uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 4)) return false;
  value = std::bit_cast<float>(static_cast<uint32_t>(raw));
  return true;
}

bool NrbfReader::ReadBoolean(bool& value) {
  // Taken before the read, so that the error points at the byte itself and not behind it.
  size_t at = offset_;
  uint8_t raw = 0;
  if (!ReadByte(raw)) return false;
  if (raw > 1) return FailAt(at, "boolean byte is " + std::to_string(raw) + ", not 0 or 1");
  value = raw == 1;
  return true;
}

bool NrbfReader::Skip(size_t count) {
  if (failed_) return false;
  if (remaining() < count) return Fail("file ends inside a value of " + std::to_string(count) + " bytes");
  offset_ += count;
  return true;
}

bool NrbfReader::ReadLengthPrefixedString(std::string& value, std::string_view what) {
  size_t at = offset_;
  uint32_t length = 0;
  for (int group = 0;; ++group) {
    uint8_t b = 0;
    if (!ReadByte(b)) return false;
    // Five groups hold 35 bits; a length is a non-negative Int32, so the fifth may hold 3 bits.
    if (group == 4 && b > 0x07) return FailAt(at, std::string(what) + ": string length does not fit in 31 bits");
    // Low group first: AC 02 gives 0x2C + (2 << 7) = 300. A fifth byte with its continuation bit
    // set exceeds 0x07 and is refused above, so the loop ends after five bytes at the latest.
    length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
    if ((b & 0x80) == 0) break;
  }
  if (length > kMaxNameLength) {
    return FailAt(at, std::string(what) + ": string of " + std::to_string(length) + " bytes, more than the " +
                          std::to_string(kMaxNameLength) + " a save file uses");
  }
  if (length > remaining()) {
    return FailAt(at, std::string(what) + ": string of " + std::to_string(length) + " bytes runs past the end");
  }
  value.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return true;
}

bool NrbfReader::ReadClassInfo(ClassRecordInfo& info) {
  if (!ReadInt32(info.objectId) || !ReadLengthPrefixedString(info.className, "class name")) return false;
  size_t at = offset_;
  int32_t count = 0;
  if (!ReadInt32(count)) return false;
  if (count < 0 || count > kMaxMemberCount) {
    return FailAt(at, "class '" + info.className + "' claims " + std::to_string(count) + " members");
  }
  // The count was limited above, so a damaged one cannot cause a large allocation here.
  info.members.assign(static_cast<size_t>(count), {});
  for (MemberRecordInfo& member : info.members) {
    if (!ReadLengthPrefixedString(member.name, "member name")) return false;
  }
  return true;
}

bool NrbfReader::ReadMemberTypeInfo(ClassRecordInfo& info, bool systemClass) {
  // The type bytes stand together for the whole class, and the additional information follows in
  // the same member order. The two loops therefore cannot be merged.
  for (MemberRecordInfo& member : info.members) {
    size_t at = offset_;
    if (!ReadByte(member.binaryType)) return false;
    if (member.binaryType > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
      return FailAt(at, "member '" + member.name + "' has " + BinaryTypeName(member.binaryType));
    }
  }
  for (MemberRecordInfo& member : info.members) {
    switch (static_cast<BinaryType>(member.binaryType)) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!ReadByte(member.primitiveType)) return false;
        break;
      case BinaryType::SystemClass:
        if (!ReadLengthPrefixedString(member.className, "member class name")) return false;
        break;
      case BinaryType::Class:
        if (!ReadLengthPrefixedString(member.className, "member class name") || !ReadInt32(member.libraryId)) {
          return false;
        }
        break;
      default:
        break;
    }
  }
  // A system class has no library id; reading one would swallow the first four bytes of its member
  // values.
  if (!systemClass) return ReadInt32(info.libraryId);
  return !failed_;
}

}  // namespace game::data::nrbf
