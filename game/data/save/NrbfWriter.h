#pragma once
// Writes records of the .NET binary record format ([MS-NRBF], little-endian). It knows the records,
// not the object graph: SaveDataCodec decides which records to write and in what order.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/core/ByteWriter.h"
#include "game/data/save/NrbfRecordType.h"

namespace game::data::nrbf {

// One member of a class record's metadata.
struct MemberInfo {
  std::string_view name;
  BinaryType binaryType = BinaryType::Primitive;
  PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string_view className;                          // SystemClass and Class
  int32_t libraryId = 0;                               // Class
};

class NrbfWriter {
 public:
  void WriteSerializationHeader(int32_t rootId, int32_t headerId);
  void WriteBinaryLibrary(int32_t libraryId, std::string_view libraryName);
  void WriteClassWithMembersAndTypes(int32_t objectId, std::string_view className, std::span<const MemberInfo> members,
                                     int32_t libraryId);
  void WriteSystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                           std::span<const MemberInfo> members);
  void WriteClassWithId(int32_t objectId, int32_t metadataId);
  void WriteMemberReference(int32_t idRef);
  void WriteObjectNull();
  void WriteArraySinglePrimitiveInt32(int32_t objectId, std::span<const int32_t> values);
  void WriteMessageEnd();

  // Member values, written inline after their class record.
  void WriteBoolean(bool value) { out_.WriteBool(value); }
  void WriteInt32(int32_t value) { out_.WriteI32(value); }
  void WriteInt64(int64_t value) { out_.WriteI64(value); }
  void WriteSingle(float value) { out_.WriteF32(value); }

  const std::vector<uint8_t>& bytes() const { return out_.bytes(); }
  std::vector<uint8_t> Take() { return out_.Take(); }

 private:
  void WriteRecordType(RecordType type) { out_.WriteU8(static_cast<uint8_t>(type)); }
  // Length as 7-bit groups, low first, then the UTF-8 bytes.
  void WriteLengthPrefixedString(std::string_view text);
  void WriteClassInfo(int32_t objectId, std::string_view className, std::span<const MemberInfo> members);
  void WriteMemberTypeInfo(std::span<const MemberInfo> members);

  core::ByteWriter out_;
};

}  // namespace game::data::nrbf
