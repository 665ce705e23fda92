// The record format's building blocks: length-prefixed strings in 7-bit groups, strict booleans,
// and reads that stay failed once one has failed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/save/NrbfReader.h"
#include "game/data/save/NrbfWriter.h"

namespace {

using game::data::nrbf::NrbfReader;
using game::data::nrbf::NrbfWriter;

TEST(NrbfStrings, LengthPrefixUsesSevenBitGroups) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  // Each prefix byte holds seven bits, lowest group first, and its high bit says that another
  // follows. 300 is 2 * 128 + 44, so it becomes 0x2C with the high bit set, 0xAC, and then 0x02.
  // 127 is the last length that fits in one byte.
  for (const Case& c : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{300, {0xAC, 0x02}},
                        Case{4096, {0x80, 0x20}}}) {
    NrbfWriter out;
    // A library record puts one type byte and a four-byte id before its string, hence the offset
    // of 5 used below.
    out.WriteBinaryLibrary(2, std::string(c.length, 'x'));
    std::vector<uint8_t> bytes = out.Take();
    ASSERT_EQ(bytes.size(), 5 + c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 5, bytes.begin() + 5 + static_cast<long>(c.prefix.size())), c.prefix);

    NrbfReader in(std::span<const uint8_t>(bytes).subspan(5));
    std::string text;
    ASSERT_TRUE(in.ReadLengthPrefixedString(text, "name")) << in.error();
    EXPECT_EQ(text, std::string(c.length, 'x'));
    EXPECT_EQ(in.remaining(), 0u);
  }
}

TEST(NrbfStrings, OverlongOrRunawayLengthsAreRefusedAtTheirOffset) {
  // The two prefix bytes give 1 + 32 * 128 = 4097, one more than the accepted 4096. The extra
  // leading byte shows that the error offset is where the string starts, not merely zero.
  std::vector<uint8_t> tooLong = {0x00, 0x81, 0x20};  // 4097 after one leading byte
  NrbfReader a(tooLong);
  uint8_t skip = 0;
  a.ReadByte(skip);
  std::string text;
  EXPECT_FALSE(a.ReadLengthPrefixedString(text, "class name"));
  EXPECT_EQ(a.errorOffset(), 1u);
  EXPECT_NE(a.error().find("class name: string of 4097 bytes"), std::string::npos) << a.error();

  std::vector<uint8_t> endless = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  NrbfReader b(endless);
  EXPECT_FALSE(b.ReadLengthPrefixedString(text, "member name"));
  EXPECT_NE(b.error().find("does not fit in 31 bits"), std::string::npos) << b.error();
}

TEST(NrbfReader, BooleansAreZeroOrOneAndFailuresStick) {
  // After the bad boolean at offset 2 come four bytes that would read as the Int32 5, so the
  // refusal of ReadInt32 can only come from the earlier failure.
  std::vector<uint8_t> bytes = {0x01, 0x00, 0x02, 0x05, 0x00, 0x00, 0x00};
  NrbfReader in(bytes);
  bool value = false;
  EXPECT_TRUE(in.ReadBoolean(value) && value);
  EXPECT_TRUE(in.ReadBoolean(value) && !value);
  EXPECT_FALSE(in.ReadBoolean(value));
  EXPECT_EQ(in.errorOffset(), 2u);
  int32_t n = 0;
  EXPECT_FALSE(in.ReadInt32(n));  // enough bytes remain, but the reader has failed
  EXPECT_NE(in.error().find("boolean byte is 2"), std::string::npos);
}

TEST(NrbfReader, ReadsPastTheEndFailWithoutTouchingMemory) {
  std::vector<uint8_t> bytes = {0x01, 0x02, 0x03};
  NrbfReader in(bytes);
  int64_t v = 0;
  EXPECT_FALSE(in.ReadInt64(v));
  // A refused read consumes nothing, so the offset stays at the start of the value.
  EXPECT_EQ(in.offset(), 0u);
  EXPECT_NE(in.error().find("file ends after 3 bytes"), std::string::npos) << in.error();
}

}  // namespace
