// Pixel conversion, record bytes and texture helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/ColorSerialization.h"
#include "game/core/HelperFunctions.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::core::ByteReader;
using game::core::ByteWriter;
using game::core::Color32;
using game::core::ColorSerialization;
using game::core::HelperFunctions;

// Pixel i occupies bytes 4 * i to 4 * i + 3 in the order r, g, b, a, so two pixels make eight
// bytes. No pixels give no bytes.
TEST(ColorSerialization, FourBytesPerPixelInRgbaOrderAndBack) {
  std::vector<Color32> pixels{{1, 2, 3, 4}, {250, 0, 128, 255}};
  std::vector<uint8_t> bytes = ColorSerialization::ToSerializable(pixels);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 250, 0, 128, 255}));
  EXPECT_EQ(ColorSerialization::ToColor32Array(bytes), pixels);
  EXPECT_TRUE(ColorSerialization::ToSerializable({}).empty());
}

TEST(ColorSerialization, TrailingPartialPixelIsDroppedAndLogged) {
  LogCapture log;
  std::vector<uint8_t> bytes{9, 8, 7, 6, 5, 4};
  // Six bytes hold one whole pixel; the remaining 5 and 4 cannot fill a second one.
  EXPECT_EQ(ColorSerialization::ToColor32Array(bytes), (std::vector<Color32>{{9, 8, 7, 6}}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ColorSerialization: ToColor32Array"));
}

// Has no Serialize or Deserialize of its own, unlike Profile, so the helpers must convert it
// without help from the type.
struct PlainRecord {
  int32_t level = 0;
  float speed = 0.0f;
  double gold = 0.0;
};

// Describes its own byte form. Serialize and Deserialize must handle the fields in the same order,
// since nothing in the bytes says which field comes next.
struct Profile {
  std::string name;
  int32_t level = 0;
  bool vip = false;

  void Serialize(ByteWriter& w) const {
    w.WriteString(name);
    w.WriteI32(level);
    w.WriteBool(vip);
  }
  static std::optional<Profile> Deserialize(ByteReader& r) {
    Profile p;
    // Reading stops at the first field that fails, and the partly filled record is discarded, so a
    // caller never sees half a profile.
    if (!r.ReadString(p.name) || !r.ReadI32(p.level) || !r.ReadBool(p.vip)) return std::nullopt;
    return p;
  }
};

TEST(HelperBytes, RecordsRoundTrip) {
  // The values 2.5 and 1e12 have exact binary forms and the bytes are carried over unchanged, so
  // the checks below can use plain equality.
  PlainRecord plain{7, 2.5f, 1e12};
  std::optional<PlainRecord> plainBack =
      HelperFunctions::ByteArrayToObject<PlainRecord>(HelperFunctions::ObjectToByteArray(plain));
  ASSERT_TRUE(plainBack);
  EXPECT_EQ(plainBack->level, 7);
  EXPECT_EQ(plainBack->speed, 2.5f);
  EXPECT_EQ(plainBack->gold, 1e12);

  // The name contains a character outside ASCII and the level is negative, so text bytes and the
  // sign must both survive the trip.
  Profile profile{"Kenji \u00E9", -3, true};
  std::optional<Profile> profileBack =
      HelperFunctions::ByteArrayToObject<Profile>(HelperFunctions::ObjectToByteArray(profile));
  ASSERT_TRUE(profileBack);
  EXPECT_EQ(profileBack->name, profile.name);
  EXPECT_EQ(profileBack->level, -3);
  EXPECT_TRUE(profileBack->vip);
}

// The name becomes part of the test's name. The change is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct Corruption {
  const char* name;
  void (*apply)(std::vector<uint8_t>&);
};

class HelperBytesCorrupted : public ::testing::TestWithParam<Corruption> {};

TEST_P(HelperBytesCorrupted, AreRefusedWithAnError) {
  // Each case starts from valid bytes and makes one change, so a refusal can be put down to that
  // change alone.
  std::vector<uint8_t> bytes = HelperFunctions::ObjectToByteArray(PlainRecord{1, 2, 3});
  GetParam().apply(bytes);
  LogCapture log;
  EXPECT_FALSE(HelperFunctions::ByteArrayToObject<PlainRecord>(bytes).has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "HelperFunctions: ByteArrayToObject"));
}

// The frame opens with eight bytes of header: byte 0 belongs to the magic and byte 4 to the
// length, while byte 9 already lies in the payload. A single flipped payload bit must be noticed
// even though the size still fits. The last case is a well-formed frame whose payload is an
// int32_t, too small for PlainRecord.
INSTANTIATE_TEST_SUITE_P(
    Bytes, HelperBytesCorrupted,
    ::testing::Values(Corruption{"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
                      Corruption{"header only", [](std::vector<uint8_t>& b) { b.resize(8); }},
                      Corruption{"truncated", [](std::vector<uint8_t>& b) { b.pop_back(); }},
                      Corruption{"extra byte", [](std::vector<uint8_t>& b) { b.push_back(0); }},
                      Corruption{"foreign magic", [](std::vector<uint8_t>& b) { b[0] = 0; }},
                      Corruption{"payload flipped", [](std::vector<uint8_t>& b) { b[9] ^= 0x40; }},
                      Corruption{"length lies", [](std::vector<uint8_t>& b) { b[4] = 0xFF; }},
                      Corruption{"another record's bytes",
                                 [](std::vector<uint8_t>& b) { b = HelperFunctions::ObjectToByteArray(int32_t{5}); }}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a parameter name, so "another
      // record's bytes" becomes "another_record_s_bytes".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ' || ch == '\'') ch = '_';
      }
      return name;
    });

TEST(HelperBytes, SelfDescribedRecordsRefuseBytesThatDoNotParse) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
  };
  // Writes the profile without a frame, so the payload can be spoiled first and framed correctly
  // afterwards.
  ByteWriter valid;
  Profile{"a", 1, false}.Serialize(valid);
  // All fields still read correctly here and one byte is left over, so the caller has to check
  // that the payload was used up.
  std::vector<uint8_t> trailing = valid.bytes();
  trailing.push_back(0);
  std::vector<uint8_t> badBool = valid.bytes();
  // The bool is written last, so the final byte is the one to spoil; 2 is neither false nor true.
  badBool.back() = 2;
  // The length in front of the text claims far more than the single byte that follows. The reader
  // must compare it with what is left before it takes any text.
  std::vector<uint8_t> hugeString{0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  // Dropping two bytes removes the bool and the last byte of the level, so reading fails at the
  // level.
  std::vector<uint8_t> cut(valid.bytes().begin(), valid.bytes().end() - 2);
  for (const Case& c : {Case{"trailing bytes", trailing}, Case{"not a bool", badBool},
                        Case{"string longer than the bytes", hugeString}, Case{"cut short", cut}}) {
    LogCapture log;
    // Framing the spoiled payload gives it a matching header. The refusal must then come from
    // parsing the record and not from the checks on the frame.
    EXPECT_FALSE(HelperFunctions::ByteArrayToObject<Profile>(game::core::detail::FrameBytes(c.payload))) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HelperFunctions: ByteArrayToObject")) << c.name;
  }
}

TEST(HelperTextures, CreateTextureFromBytesFillsAndPads) {
  std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8};
  // A texture needs width * height * 4 bytes; 2 x 1 uses exactly the eight given.
  game::core::Texture2D exact = HelperFunctions::CreateTextureFromBytes(bytes, 2, 1);
  EXPECT_EQ(exact.width, 2);
  EXPECT_EQ(exact.height, 1);
  EXPECT_EQ(exact.rgba, bytes);
  EXPECT_EQ(exact.GetPixels32()[1], (Color32{5, 6, 7, 8}));

  LogCapture log;
  // 2 x 2 needs sixteen bytes, so eight zeros are added. The 1 x 1 texture below needs four and
  // ignores the rest. Both mismatches log a warning but still give a texture.
  game::core::Texture2D padded = HelperFunctions::CreateTextureFromBytes(bytes, 2, 2);
  EXPECT_EQ(padded.rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
  game::core::Texture2D cut = HelperFunctions::CreateTextureFromBytes(bytes, 1, 1);
  EXPECT_EQ(cut.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  // A zero, a negative and an overly large side are errors and give an empty texture, unlike a
  // wrong byte count.
  for (auto [w, h] : {std::pair{0, 1}, std::pair{-1, 4}, std::pair{1, 20000}}) {
    EXPECT_TRUE(HelperFunctions::CreateTextureFromBytes(bytes, w, h).empty()) << w << "x" << h;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(HelperTextures, RenderTexturesAreReadThroughTheirReader) {
  int reads = 0;
  // The source carries its size and a callback that fills the vector and reports success. The
  // counter is captured by reference to see how often it is called.
  game::core::RenderTextureSource target{2, 1, [&](std::vector<uint8_t>& rgba) {
                                           ++reads;
                                           rgba = {10, 20, 30, 40, 50, 60, 70, 80};
                                           return true;
                                         }};
  game::core::Texture2D texture = HelperFunctions::ToTexture2D(target);
  EXPECT_EQ(texture.width, 2);
  EXPECT_EQ(texture.height, 1);
  EXPECT_EQ(HelperFunctions::GetBytesFromRenderTexture(target), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}));
  // Each of the two helpers reads once and keeps nothing from an earlier call.
  EXPECT_EQ(reads, 2);

  LogCapture log;
  game::core::RenderTextureSource failing{2, 1, [](std::vector<uint8_t>&) { return false; }};
  // Reports success but delivers 4 bytes where 2 x 2 pixels need 16, so the size has to be checked
  // as well as the return value.
  game::core::RenderTextureSource shortRead{2, 2, [](std::vector<uint8_t>& rgba) {
                                              rgba.assign(4, 1);
                                              return true;
                                            }};
  game::core::RenderTextureSource unreadable{2, 2, nullptr};
  for (const auto* source : {&failing, &shortRead, &unreadable}) {
    EXPECT_TRUE(HelperFunctions::ToTexture2D(*source).empty());
  }
  EXPECT_TRUE(HelperFunctions::GetBytesFromRenderTexture(failing).empty());
  // Three errors come from the loop and the fourth from GetBytesFromRenderTexture, which fails in
  // the same way and returns no bytes.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

}  // namespace
