#pragma once
// Reads the pieces of [MS-NRBF] records from untrusted bytes. Every read is bounds-checked; lengths
// from the file are checked against the bytes that remain and against fixed limits before anything
// is allocated. The first failure is kept with its byte offset and every later read fails too, so a
// caller can read a whole record and check once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/save/NrbfRecordType.h"

namespace game::data::nrbf {

struct MemberRecordInfo {
  std::string name;
  uint8_t binaryType = 0;
  uint8_t primitiveType = 0;  // Primitive and PrimitiveArray
  std::string className;      // SystemClass and Class
  int32_t libraryId = 0;      // Class
};

struct ClassRecordInfo {
  int32_t objectId = 0;
  std::string className;
  std::vector<MemberRecordInfo> members;
  int32_t libraryId = 0;  // ClassWithMembersAndTypes only
};

class NrbfReader {
 public:
  // Names in the save file are short; anything longer is damage, not a name.
  static constexpr size_t kMaxNameLength = 4096;
  static constexpr int32_t kMaxMemberCount = 64;

  explicit NrbfReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadByte(uint8_t& value);
  bool ReadInt32(int32_t& value);
  bool ReadInt64(int64_t& value);
  bool ReadSingle(float& value);
  // Only 0 and 1 are booleans.
  bool ReadBoolean(bool& value);
  bool ReadLengthPrefixedString(std::string& value, std::string_view what);
  bool Skip(size_t count);

  // ClassInfo: object id, class name, member count and member names.
  bool ReadClassInfo(ClassRecordInfo& info);
  // MemberTypeInfo: one binary type per member, then their additional information.
  bool ReadMemberTypeInfo(ClassRecordInfo& info, bool systemClass);

  // Records the failure at `at` (the current offset by default) unless an earlier one is kept.
  bool Fail(std::string message);
  bool FailAt(size_t at, std::string message);

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  size_t errorOffset() const { return errorOffset_; }
  size_t offset() const { return offset_; }
  size_t remaining() const { return bytes_.size() - offset_; }
  size_t size() const { return bytes_.size(); }

 private:
  bool ReadLittleEndian(uint64_t& value, size_t count);

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  bool failed_ = false;
  std::string error_;
  size_t errorOffset_ = 0;
};

}  // namespace game::data::nrbf
