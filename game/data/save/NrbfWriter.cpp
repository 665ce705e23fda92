/*
 * Appends record headers, class metadata, references and Int32 arrays to one growing byte buffer.
 * The class methods emit a record type, then the class info, then the member types, and leave the
 * member values to the caller. Nothing here tracks ids or checks the order of calls, so the caller
 * must keep references, metadata and values consistent.
 */
#include "game/data/save/NrbfWriter.h"

namespace game::data::nrbf {

void NrbfWriter::WriteSerializationHeader(int32_t rootId, int32_t headerId) {
  WriteRecordType(RecordType::SerializedStreamHeader);
  out_.WriteI32(rootId);
  out_.WriteI32(headerId);
  out_.WriteI32(1);  // major version
  out_.WriteI32(0);  // minor version
}

void NrbfWriter::WriteBinaryLibrary(int32_t libraryId, std::string_view libraryName) {
  WriteRecordType(RecordType::BinaryLibrary);
  out_.WriteI32(libraryId);
  WriteLengthPrefixedString(libraryName);
}

// The values must follow at once, in the order of `members`: the record puts no names or types
// beside them.
void NrbfWriter::WriteClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                               std::span<const MemberInfo> members, int32_t libraryId) {
  WriteRecordType(RecordType::ClassWithMembersAndTypes);
  WriteClassInfo(objectId, className, members);
  WriteMemberTypeInfo(members);
  out_.WriteI32(libraryId);
}

void NrbfWriter::WriteSystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                                     std::span<const MemberInfo> members) {
  WriteRecordType(RecordType::SystemClassWithMembersAndTypes);
  WriteClassInfo(objectId, className, members);
  WriteMemberTypeInfo(members);
}

// `metadataId` is the object id of a class record written earlier, whose names and types apply
// here again. GraphReader refuses an id that it has not met yet.
void NrbfWriter::WriteClassWithId(int32_t objectId, int32_t metadataId) {
  WriteRecordType(RecordType::ClassWithId);
  out_.WriteI32(objectId);
  out_.WriteI32(metadataId);
}

void NrbfWriter::WriteMemberReference(int32_t idRef) {
  WriteRecordType(RecordType::MemberReference);
  out_.WriteI32(idRef);
}

void NrbfWriter::WriteObjectNull() { WriteRecordType(RecordType::ObjectNull); }

void NrbfWriter::WriteArraySinglePrimitiveInt32(int32_t objectId, std::span<const int32_t> values) {
  WriteRecordType(RecordType::ArraySinglePrimitive);
  out_.WriteI32(objectId);
  out_.WriteI32(static_cast<int32_t>(values.size()));
  // The element type is stated once for the array, so the elements follow as bare four-byte
  // values.
  out_.WriteU8(static_cast<uint8_t>(PrimitiveType::Int32));
  for (int32_t value : values) out_.WriteI32(value);
}

void NrbfWriter::WriteMessageEnd() { WriteRecordType(RecordType::MessageEnd); }

void NrbfWriter::WriteLengthPrefixedString(std::string_view text) {
  uint32_t length = static_cast<uint32_t>(text.size());
  // The test comes last so that an empty string still writes its single 0 byte. A length of 300
  // becomes AC 02: the low seven bits with the continuation bit, then 300 >> 7 = 2.
  do {
    uint8_t group = length & 0x7F;
    length >>= 7;
    if (length != 0) group |= 0x80;
    out_.WriteU8(group);
  } while (length != 0);
  for (char c : text) out_.WriteU8(static_cast<uint8_t>(c));
}

void NrbfWriter::WriteClassInfo(int32_t objectId, std::string_view className, std::span<const MemberInfo> members) {
  out_.WriteI32(objectId);
  WriteLengthPrefixedString(className);
  out_.WriteI32(static_cast<int32_t>(members.size()));
  for (const MemberInfo& member : members) WriteLengthPrefixedString(member.name);
}

void NrbfWriter::WriteMemberTypeInfo(std::span<const MemberInfo> members) {
  // Type bytes for the whole class come first, then the extra information, as
  // NrbfReader::ReadMemberTypeInfo expects.
  for (const MemberInfo& member : members) out_.WriteU8(static_cast<uint8_t>(member.binaryType));
  for (const MemberInfo& member : members) {
    switch (member.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        out_.WriteU8(static_cast<uint8_t>(member.primitiveType));
        break;
      case BinaryType::SystemClass:
        WriteLengthPrefixedString(member.className);
        break;
      case BinaryType::Class:
        WriteLengthPrefixedString(member.className);
        out_.WriteI32(member.libraryId);
        break;
      default:
        break;  // String, Object, ObjectArray and StringArray carry no extra information
    }
  }
}

}  // namespace game::data::nrbf
