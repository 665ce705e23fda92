// The save file's record format: reading hand-made files laid out the way the .NET formatter lays
// them out, the exact bytes written, round trips, and damaged files of every kind refused with a
// message that says what and where.
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"

namespace {

using game::data::SaveData;
using game::data::SaveDataCodec;
using game::data::WeaponType;
using save_test::Bytes;

// The first line holds the kinds of a member and the second the primitive types. They are separate
// numberings, written into different fields of a class record.
constexpr uint8_t kPrimitive = 0, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7;
constexpr uint8_t kBoolean = 1, kInt32 = 8, kInt64 = 9, kSingle = 11;
const std::string kList(SaveDataCodec::kInt32ListClassName);

// Record type 9 points to an object by id. The object may stand later in the file, as the
// settings, lists and arrays here do.
Bytes Ref(int32_t id) { return Bytes().U8(9).I32(id); }
Bytes Null() { return Bytes().U8(10); }
// A primitive value is written bare, without a record type in front, because the class metadata
// has already declared its type.
Bytes Int32(int32_t v) { return Bytes().I32(v); }

// One member of a class record: its name, type, type information and value bytes.
struct Member {
  std::string name;
  uint8_t binaryType;
  Bytes info;   // additional type information
  Bytes value;  // the member's value in the object's record
};

// The additional information of a primitive member is a single byte, the primitive type.
Member Prim(std::string name, uint8_t primitive, Bytes value) {
  return {std::move(name), kPrimitive, Bytes().U8(primitive), std::move(value)};
}
// A system class is described by its name alone. Members of kind kClass also give the id of their
// library after the name, as m_settings does below.
Member ListMember(std::string name, Bytes value) {
  return {std::move(name), kSystemClass, Bytes().Str(kList), std::move(value)};
}

// The format stores members by column: all names, then all kinds, then all type information, and
// the values only after the library id. One loop over the members would interleave these and
// produce an unreadable record. Type 5 records carry a library id, while type 4 records for system
// classes pass std::nullopt and leave it out.
Bytes ClassRecord(uint8_t recordType, int32_t id, const std::string& className, const std::vector<Member>& members,
                  std::optional<int32_t> libraryId) {
  Bytes b;
  b.U8(recordType).I32(id).Str(className).I32(static_cast<int32_t>(members.size()));
  for (const Member& m : members) b.Str(m.name);
  for (const Member& m : members) b.U8(m.binaryType);
  for (const Member& m : members) b.Add(m.info);
  if (libraryId) b.I32(*libraryId);
  for (const Member& m : members) b.Add(m.value);
  return b;
}

// The enumeration is a complete class record nested as the member's value, not a reference, so its
// bytes stand in the middle of the root's values.
Bytes WeaponTypeValue(int32_t id, int32_t value, int32_t libraryId = 2) {
  return ClassRecord(5, id, "Data.Enums.WeaponType", {Prim("value__", kInt32, Int32(value))}, libraryId);
}

// The size is passed apart from the items because a list's array may be longer than the list. Only
// the first _size entries count.
std::vector<Member> ListMembers(Bytes items, int32_t size, int32_t version) {
  return {{"_items", kPrimitiveArray, Bytes().U8(kInt32), std::move(items)},
          Prim("_size", kInt32, Int32(size)),
          Prim("_version", kInt32, Int32(version))};
}

// The length and the element type come before the values, which then follow without any tag. The
// length is taken from the vector, so cases that need a false one write their bytes by hand.
Bytes Int32Array(int32_t id, const std::vector<int32_t>& values) {
  Bytes b;
  b.U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(kInt32);
  for (int32_t v : values) b.I32(v);
  return b;
}

// A save file written by hand in the order and with the ids that the .NET formatter uses, but with
// another library name, one list entry past _size, a shared empty array and the watch counts present.
struct HandMadeFile {
  // This goes into the header only, while Build gives the root record the fixed id 1. Changing it
  // therefore makes the two disagree.
  int32_t rootId = 1;
  int32_t major = 1;
  std::string library = "SomeOtherBuild, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  std::string rootClass = "Game.Data.SaveData";
  // Build always declares the library with id 2, so any other number here refers to a library that
  // the file never names.
  int32_t rootLibrary = 2;
  std::vector<Member> root = {
      {"m_settings", kClass, Bytes().Str("Game.Data.Settings").I32(2), Ref(3)},
      Prim("m_coins", kInt64, Bytes().I64(123456789012LL)),
      Prim("m_receivedLinkRewardsBitMask", kInt32, Int32(9)),
      Prim("m_equippedSwordSkinIndex", kInt32, Int32(3)),
      ListMember("m_unlockedGenericSkins", Ref(4)),
      Prim("m_equippedTrailSkinIndex", kInt32, Int32(1)),
      Prim("m_hasSeenReviewPrompt", kBoolean, Bytes().U8(1)),
      Prim("m_keys", kInt64, Bytes().I64(2)),
      Prim("m_skinProgress", kSingle, Bytes().F32(0.4f)),
      Prim("m_version", kSingle, Bytes().F32(1.1f)),
      ListMember("m_completedTutorials", Ref(5)),
      ListMember("m_skinRVWatchCounts", Ref(6)),
      {"m_equippedWeaponType", kClass, Bytes().Str("Data.Enums.WeaponType").I32(2), WeaponTypeValue(-7, 1)},
      Prim("m_levelCount", kInt32, Int32(14)),
      Prim("m_gameplayStartCount", kInt32, Int32(15)),
      Prim("m_lastStartedLevelIndex", kInt32, Int32(4)),
      Prim("trySkinIndex", kInt32, Int32(1)),
      Prim("timeSpentToLevelFinishOnGameClose", kSingle, Bytes().F32(33.5f)),
      Prim("progressToLevelFinishOnGameClose", kSingle, Bytes().F32(0.8f)),
      Prim("levelStartCounter", kInt32, Int32(16)),
      Prim("levelFinishCounter", kInt32, Int32(15)),
  };
  // Id 3 is what m_settings refers to.
  Bytes settings = ClassRecord(5, 3, "Game.Data.Settings",
                               {Prim("sfxOn", kBoolean, Bytes().U8(1)), Prim("musicOn", kBoolean, Bytes().U8(0)),
                                Prim("vibration", kBoolean, Bytes().U8(1)), Prim("graphicsQuality", kInt32, Int32(2))},
                               2);
  // Only list 4 carries names and types. Lists 5 and 6 are records of type 1, which give their own
  // id, then the id of the object whose metadata they reuse, and then just the three values. List
  // 4 must therefore come first.
  Bytes lists = Bytes()
                    .Add(ClassRecord(4, 4, kList, ListMembers(Ref(7), 3, 5), std::nullopt))
                    .Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0))
                    .Add(Bytes().U8(1).I32(6).I32(4).Add(Ref(9)).I32(6).I32(6));
  // List 4 has size 3 over the four entries of array 7, so the 99 must not be read. In the same
  // way list 6 uses six of the eight entries in array 9.
  Bytes arrays = Bytes()
                     .Add(Int32Array(7, {0, 3, 2, 99}))
                     .Add(Int32Array(8, {}))
                     .Add(Int32Array(9, {0, 1, 0, 0, 2, 0, 0, 0}));
  Bytes end = Bytes().U8(11);
  Bytes tail;

  std::vector<uint8_t> Build() const {
    Bytes b;
    // The header is record type 0, the root id, the header id -1 and the major and minor version.
    b.U8(0).I32(rootId).I32(-1).I32(major).I32(0);
    // The library record comes before the classes because they refer to it by id.
    b.U8(12).I32(2).Str(library);
    b.Add(ClassRecord(5, 1, rootClass, root, rootLibrary));
    // The parts keep this order whatever a test puts into them. Bytes in tail land behind the end
    // record.
    b.Add(settings).Add(lists).Add(arrays).Add(end).Add(tail);
    return b.data();
  }
  // The name must be that of a member in root, because the result of the search is dereferenced as
  // it is. The reference is good only until root grows or shrinks, so use it at once.
  Member& RootMember(const std::string& name) {
    return *std::find_if(root.begin(), root.end(), [&](const Member& m) { return m.name == name; });
  }
};

SaveData HandMadeExpected() {
  SaveData d;
  d.m_settings = {true, false, true, 2};
  d.m_coins = 123456789012LL;
  d.m_receivedLinkRewardsBitMask = 9;
  d.m_equippedSwordSkinIndex = 3;
  // Three entries, without the 99 that lies past the list's size.
  d.m_unlockedGenericSkins = {0, 3, 2};
  d.m_equippedTrailSkinIndex = 1;
  d.m_hasSeenReviewPrompt = true;
  d.m_keys = 2;
  d.m_skinProgress = 0.4f;
  d.m_version = 1.1f;
  d.m_completedTutorials = {};
  // Six entries out of an array of eight. The field is optional, so a present list differs from an
  // absent one.
  d.m_skinRVWatchCounts = std::vector<int32_t>{0, 1, 0, 0, 2, 0};
  d.m_equippedWeaponType = WeaponType::ThrowingKnife;
  d.m_levelCount = 14;
  d.m_gameplayStartCount = 15;
  d.m_lastStartedLevelIndex = 4;
  d.trySkinIndex = 1;
  d.timeSpentToLevelFinishOnGameClose = 33.5f;
  d.progressToLevelFinishOnGameClose = 0.8f;
  d.levelStartCounter = 16;
  d.levelFinishCounter = 15;
  return d;
}

// Callers that don't care about the message leave the pointer out, and the codec then receives
// null.
std::optional<SaveData> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  return SaveDataCodec::Decode(bytes, error);
}

// --- Reading hand-made files ---

TEST(SaveDataCodecRead, HandMadeFileGivesEveryField) {
  std::string error;
  std::optional<SaveData> d = Decode(HandMadeFile().Build(), &error);
  // The optional has to be checked with ASSERT before it is dereferenced, and the decoder's
  // message explains a failure.
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(*d, HandMadeExpected());
}

TEST(SaveDataCodecRead, MembersMayComeInAnyOrder) {
  HandMadeFile file;
  // Each Member carries its name, type information and value together, so the reversed record is
  // still consistent. Decoding has to match members by name and not by position.
  std::reverse(file.root.begin(), file.root.end());
  std::optional<SaveData> d = Decode(file.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, HandMadeExpected());
}

TEST(SaveDataCodecRead, BytesAfterMessageEndAreIgnored) {
  HandMadeFile file;
  // What an older, longer file leaves behind an in-place overwrite: records and garbage alike.
  file.tail = Bytes().Add(file.settings).U8(0xFF).U8(0x05).I32(-1);
  std::optional<SaveData> d = Decode(file.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, HandMadeExpected());
}

TEST(SaveDataCodecRead, MembersAFileLacksReadAsTheFormatterLeavesThem) {
  HandMadeFile file;
  // The member count is taken from the vector, so the shorter record is still well formed. The
  // objects for the erased members stay in the file with nothing referring to them, which must not
  // be an error.
  std::erase_if(file.root, [](const Member& m) {
    return m.name == "m_version" || m.name == "m_settings" || m.name == "m_unlockedGenericSkins" ||
           m.name == "m_skinRVWatchCounts" || m.name == "m_equippedWeaponType";
  });
  std::optional<SaveData> d = Decode(file.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->m_version, 0.0f);  // a record from before versions existed: the migration runs
  EXPECT_EQ(d->m_settings, game::data::Settings{});
  EXPECT_TRUE(d->m_unlockedGenericSkins.empty());
  // An absent list of watch counts stays distinct from an empty one, unlike the unlocked skins,
  // which simply become empty.
  EXPECT_FALSE(d->m_skinRVWatchCounts.has_value());
  EXPECT_EQ(d->m_equippedWeaponType, WeaponType::Sword);
  EXPECT_EQ(d->m_coins, 123456789012LL);
}

TEST(SaveDataCodecRead, NullReferencesGiveDefaultSettingsEmptyListsAndNoWatchCounts) {
  HandMadeFile file;
  // Here the members are declared but their values are null records. The result has to match that
  // of members which are missing altogether.
  file.RootMember("m_settings").value = Null();
  file.RootMember("m_completedTutorials").value = Null();
  file.RootMember("m_skinRVWatchCounts").value = Null();
  std::optional<SaveData> d = Decode(file.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->m_settings, game::data::Settings{});
  EXPECT_TRUE(d->m_completedTutorials.empty());
  EXPECT_FALSE(d->m_skinRVWatchCounts.has_value());
  // A list whose reference was left alone still reads normally beside the null ones.
  EXPECT_EQ(d->m_unlockedGenericSkins, (std::vector<int32_t>{0, 3, 2}));
}

TEST(SaveDataCodecRead, UnknownPrimitiveMembersAreSkippedOthersRefused) {
  HandMadeFile file;
  // The extra member sits among known ones, so the decoder has to step over exactly its eight
  // bytes for every later value to line up.
  file.root.insert(file.root.begin() + 3, Prim("m_fieldOfALaterBuild", kInt64, Bytes().I64(-1)));
  std::optional<SaveData> d = Decode(file.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, HandMadeExpected());

  HandMadeFile other;
  // Even a null value doesn't help here: a member of this kind is refused when its name is
  // unknown.
  other.root.push_back(ListMember("m_someList", Null()));
  std::string error;
  EXPECT_FALSE(Decode(other.Build(), &error));
  EXPECT_NE(error.find("unknown member 'm_someList'"), std::string::npos) << error;
}

// --- Damaged files ---

struct DamageCase {
  // This becomes the suffix of the test's name, so it must be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  // Changes a fresh, valid file before it is built, so no case sees the damage of another.
  std::function<void(HandMadeFile&)> damage;
  const char* expected;  // a fragment of the message
};

class SaveDataCodecDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SaveDataCodecDamage, IsRefusedWithAMessageNamingWhatAndWhere) {
  HandMadeFile file;
  GetParam().damage(file);
  std::string error;
  EXPECT_FALSE(Decode(file.Build(), &error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(error.rfind("byte ", 0), 0u) << error;
  EXPECT_NE(error.find("record "), std::string::npos) << error;
}

// Cases that assign settings, lists or arrays replace that whole block, while those that call Add
// keep it and append. The two string lengths differ only in their fifth byte: four bytes of 0xFF
// supply 28 one bits, and 0x07 adds three more, giving 2147483647, which fits in 31 bits and fails
// on the 4096 limit. With 0x7F the value needs more than 31 bits, so it gets the other message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataCodecDamage,
    ::testing::Values(
        DamageCase{"FormatVersion", [](HandMadeFile& f) { f.major = 2; }, "format version 2.0, expected 1.0"},
        DamageCase{"ForeignClass", [](HandMadeFile& f) { f.rootClass = "Game.Data.Other"; },
                   "'Game.Data.Other'): class is not part of the save file"},
        DamageCase{"UnnamedLibrary", [](HandMadeFile& f) { f.rootLibrary = 9; }, "refers to library 9"},
        DamageCase{"RecordTypeNotInSaveFiles",
                   [](HandMadeFile& f) { f.lists.Add(Bytes().U8(6).I32(20).Str("text")); },
                   "BinaryObjectString is not a record that a save file holds"},
        DamageCase{"MethodCallRecord", [](HandMadeFile& f) { f.settings = Bytes().U8(21); }, "MethodCall is not"},
        DamageCase{"BooleanOutOfRange",
                   [](HandMadeFile& f) { f.RootMember("m_hasSeenReviewPrompt").value = Bytes().U8(2); },
                   "boolean byte is 2"},
        DamageCase{"WrongMemberType",
                   [](HandMadeFile& f) { f.RootMember("m_coins") = Prim("m_coins", kInt32, Int32(5)); },
                   "member 'm_coins' is Primitive Int32, expected Primitive Int64"},
        DamageCase{"ListOfAnotherType",
                   [](HandMadeFile& f) {
                     // Only the declared type changes. The value still refers to the Int32 list 5,
                     // so the refusal has to come from the class name in the metadata.
                     f.RootMember("m_completedTutorials").info =
                         Bytes().Str("System.Collections.Generic.List`1[[System.String, mscorlib]]");
                   },
                   "member 'm_completedTutorials' is SystemClass"},
        DamageCase{"InlineObjectWhereAReferenceBelongs",
                   [](HandMadeFile& f) { f.RootMember("m_settings").value = Bytes().U8(6).I32(30).Str("x"); },
                   "member 'm_settings' holds BinaryObjectString, expected a MemberReference or ObjectNull"},
        DamageCase{"DanglingReference", [](HandMadeFile& f) { f.RootMember("m_settings").value = Ref(42); },
                   "member 'm_settings' refers to object 42, which the file does not contain"},
        DamageCase{"ReferenceToAnotherKind", [](HandMadeFile& f) { f.RootMember("m_settings").value = Ref(4); },
                   "refers to object 4, which is an Int32 list, not a Settings object"},
        DamageCase{"SizeBeyondArray",
                   [](HandMadeFile& f) {
                     // The block is written out again because the size is buried in its first
                     // record. Lists 5 and 6 are as before, and the only change is a size of 5
                     // over the four entries of array 7.
                     f.lists = Bytes().Add(ClassRecord(4, 4, kList, ListMembers(Ref(7), 5, 5), std::nullopt))
                                   .Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0))
                                   .Add(Bytes().U8(1).I32(6).I32(4).Add(Ref(9)).I32(6).I32(6));
                   },
                   "_size 5 is larger than its array of 4"},
        DamageCase{"NegativeSize",
                   [](HandMadeFile& f) {
                     // Being signed, -1 is not larger than the array's four entries, so the upper
                     // bound alone would let it through.
                     f.lists = Bytes().Add(ClassRecord(4, 4, kList, ListMembers(Ref(7), -1, 5), std::nullopt))
                                   .Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0))
                                   .Add(Bytes().U8(1).I32(6).I32(4).Add(Ref(9)).I32(6).I32(6));
                   },
                   "_size is -1"},
        DamageCase{"NullItemsWithEntries",
                   [](HandMadeFile& f) {
                     // Without an array there is no length to compare with, so this contradiction
                     // is reported separately.
                     f.lists = Bytes().Add(ClassRecord(4, 4, kList, ListMembers(Null(), 2, 2), std::nullopt))
                                   .Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0))
                                   .Add(Bytes().U8(1).I32(6).I32(4).Add(Ref(9)).I32(6).I32(6));
                   },
                   "_size is 2 but _items is null"},
        DamageCase{"HugeArrayLength",
                   [](HandMadeFile& f) { f.arrays = Bytes().U8(15).I32(7).I32(0x7FFFFFFF).U8(kInt32); },
                   "array length 2147483647 is out of range"},
        DamageCase{"ArrayPastTheEnd",
                   [](HandMadeFile& f) { f.arrays = Bytes().U8(15).I32(7).I32(1000).U8(kInt32).I32(1); },
                   "array of 1000 Int32 runs past the end of the file"},
        DamageCase{"ArrayOfAnotherPrimitive",
                   [](HandMadeFile& f) { f.arrays = Bytes().U8(15).I32(7).I32(1).U8(kInt64).I64(1); },
                   "array of Int64"},
        DamageCase{"HugeStringLength",
                   [](HandMadeFile& f) { f.settings = Bytes().U8(5).I32(3).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07); },
                   "more than the 4096 a save file uses"},
        DamageCase{"StringLengthOverflow",
                   [](HandMadeFile& f) { f.settings = Bytes().U8(5).I32(3).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F); },
                   "string length does not fit in 31 bits"},
        DamageCase{"HugeMemberCount",
                   [](HandMadeFile& f) { f.settings = Bytes().U8(5).I32(3).Str("Game.Data.Settings").I32(1000000); },
                   "claims 1000000 members"},
        DamageCase{"MemberListedTwice",
                   [](HandMadeFile& f) { f.root.push_back(Prim("m_keys", kInt64, Bytes().I64(1))); },
                   "member 'm_keys' is listed twice"},
        DamageCase{"ObjectIdUsedTwice",
                   [](HandMadeFile& f) { f.arrays.Add(Int32Array(4, {1})); }, "object id 4 is used twice"},
        DamageCase{"RootIdReused", [](HandMadeFile& f) { f.arrays.Add(Int32Array(1, {1})); },
                   "object id 1 is used twice"},
        DamageCase{"UnknownMetadata",
                   [](HandMadeFile& f) { f.lists.Add(Bytes().U8(1).I32(20).I32(77)); },
                   "reuses the metadata of object 77"},
        DamageCase{"SecondRoot",
                   [](HandMadeFile& f) { f.lists.Add(Bytes().U8(1).I32(20).I32(1)); }, "a second SaveData object"},
        DamageCase{"EnumOfAnotherShape",
                   [](HandMadeFile& f) {
                     // The class and member names are the usual ones, and only the type of the
                     // value differs. Accepting it would mean reading eight bytes where four are
                     // expected.
                     f.RootMember("m_equippedWeaponType").value =
                         ClassRecord(5, -7, "Data.Enums.WeaponType", {Prim("value__", kInt64, Bytes().I64(1))}, 2);
                   },
                   "an enumeration record has the one member value__ (Int32)"},
        DamageCase{"EnumReusingForeignMetadata",
                   [](HandMadeFile& f) {
                     // A record of type 1 takes its layout from another object, and id 3 belongs
                     // to the settings, whose four members don't describe an enumeration.
                     f.RootMember("m_equippedWeaponType").value = Bytes().U8(1).I32(-7).I32(3).I32(1);
                   },
                   "reuses metadata 3, which is not a WeaponType record"},
        DamageCase{"RootIdMismatch", [](HandMadeFile& f) { f.rootId = 9; }, "header names 9 as the root"},
        DamageCase{"NoMessageEnd", [](HandMadeFile& f) { f.end = Bytes(); }, "file ends before the MessageEnd record"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveDataCodecRead, MessageGivesTheOffsetOfTheDamagedByte) {
  HandMadeFile good, bad;
  bad.RootMember("m_hasSeenReviewPrompt").value = Bytes().U8(2);
  // Both files have the same length, since one boolean byte replaces another. The first difference
  // between them is therefore the position of the damage, and it doesn't have to be counted by
  // hand.
  std::vector<uint8_t> a = good.Build(), b = bad.Build();
  size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
  std::string error;
  EXPECT_FALSE(Decode(b, &error));
  // Records are counted from 1: the header, the library and then the root object.
  EXPECT_EQ(error.rfind("byte " + std::to_string(at) + ", record 3 (ClassWithMembersAndTypes 'Game.Data.SaveData')", 0),
            0u)
      << error;
}

TEST(SaveDataCodecRead, FilesThatAreNotSaveFilesAreRefused) {
  std::string error;
  // Empty input has to yield a message as well, placed at byte 0.
  EXPECT_FALSE(Decode({}, &error));
  EXPECT_NE(error.find("byte 0"), std::string::npos) << error;
  EXPECT_FALSE(Decode({'{', '"', 'a', '"', '}'}, &error));
  EXPECT_NE(error.find("starts with a SerializationHeader record"), std::string::npos) << error;
  // A header and nothing else: no root object.
  EXPECT_FALSE(Decode(Bytes().U8(0).I32(1).I32(-1).I32(1).I32(0).U8(11).data(), &error));
  // The header and the end record are both valid here, so the missing root is all that is left to
  // report.
  EXPECT_NE(error.find("no SaveData object"), std::string::npos) << error;
}

TEST(SaveDataCodecRead, EveryTruncationIsRefusedNeverReadAsAPartialRecord) {
  std::vector<uint8_t> full = SaveDataCodec::Encode(save_test::DistinctRecord());
  // The loop stops one short of the full size, so the last case lacks only the final byte, the end
  // record. Even there, where every field has already been read, the file must be refused.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    std::string error;
    ASSERT_FALSE(Decode(part, &error)) << "read " << n << " of " << full.size() << " bytes";
    ASSERT_FALSE(error.empty());
  }
}

TEST(SaveDataCodecRead, RandomDamageIsRefusedOrReadButNeverCrashes) {
  // Run under the sanitizers, this is where an unchecked length or index would show.
  std::vector<uint8_t> full = SaveDataCodec::Encode(save_test::DistinctRecord());
  // A fixed seed gives the same damage on every run. Taking remainders of the raw output keeps
  // that true across standard libraries, whose distributions may differ.
  std::mt19937 rng(12345);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = full;
    int flips = 1 + static_cast<int>(rng() % 4);
    // The new byte may equal the old one or land in a plain value such as a coin count, so some
    // rounds still decode. That is why the test only asks that some are refused and that each
    // refusal has a message.
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    std::string error;
    if (!Decode(bytes, &error)) {
      ++refused;
      ASSERT_FALSE(error.empty());
    }
  }
  EXPECT_GT(refused, 0);
}

// --- Writing ---

TEST(SaveDataCodecWrite, EveryFieldSurvivesARoundTrip) {
  // The second record is a new one without watch counts, so the null reference is covered as well
  // as a list that is present.
  for (const SaveData& original : {save_test::DistinctRecord(), SaveData()}) {
    std::string error;
    std::optional<SaveData> back = Decode(SaveDataCodec::Encode(original), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, original);
  }
}

TEST(SaveDataCodecWrite, ExtremeValuesSurviveARoundTrip) {
  SaveData d;
  // The limits of the signed types show a value that is narrowed or handled as unsigned on its way
  // through the file.
  d.m_coins = INT64_MIN;
  d.m_keys = INT64_MAX;
  d.m_levelCount = INT32_MIN;
  d.m_skinProgress = -0.0f;
  d.m_unlockedGenericSkins.assign(1000, -1);
  // Present but empty: this must come back as an empty list and not as an absent one.
  d.m_skinRVWatchCounts = std::vector<int32_t>{};
  std::optional<SaveData> back = Decode(SaveDataCodec::Encode(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
}

TEST(SaveDataCodecWrite, FreshRecordHasTheFormattersLayout) {
  // Header, library, SaveData with its metadata and values (no watch counts, the enum inline),
  // Settings, the first list with full metadata, the second reusing it, their arrays, the end.
  Bytes expected;
  expected.U8(0).I32(1).I32(-1).I32(1).I32(0);
  expected.U8(12).I32(2).Str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // Names and types are borrowed from the hand-made file and only the values are replaced, by
  // index. Moving or inserting a member there shifts every index below.
  std::vector<Member> root = HandMadeFile().root;
  root[0].value = Ref(3);
  root[1].value = Bytes().I64(0);
  root[2].value = Int32(0);
  root[3].value = Int32(0);
  root[4].value = Ref(4);
  root[5].value = Int32(0);
  root[6].value = Bytes().U8(0);
  root[7].value = Bytes().I64(0);
  root[8].value = Bytes().F32(0.0f);
  root[9].value = Bytes().F32(1.2f);
  root[10].value = Ref(5);
  root[11].value = Null();
  // Ids run on without a gap: with no watch counts, the lists take 4 and 5, the enumeration takes
  // 6 with its sign reversed, and the arrays start at 7.
  root[12].value = WeaponTypeValue(-6, 0);
  // Indexes 17 and 18 are the two floating-point members about the level in progress. All the
  // others from 13 on are Int32.
  for (size_t i = 13; i < root.size(); ++i) root[i].value = i == 17 || i == 18 ? Bytes().F32(0.0f) : Int32(0);
  expected.Add(ClassRecord(5, 1, "Game.Data.SaveData", root, 2));
  expected.Add(ClassRecord(5, 3, "Game.Data.Settings",
                           {Prim("sfxOn", kBoolean, Bytes().U8(1)), Prim("musicOn", kBoolean, Bytes().U8(1)),
                            Prim("vibration", kBoolean, Bytes().U8(1)), Prim("graphicsQuality", kInt32, Int32(0))},
                           2));
  // A new record already owns one generic skin, index 0, so the first list has size 1 and version
  // 1.
  expected.Add(ClassRecord(4, 4, kList, ListMembers(Ref(7), 1, 1), std::nullopt));
  expected.Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0));
  expected.Add(Int32Array(7, {0, 0, 0, 0}));  // one entry, capacity 4
  // The empty list still needs an array to refer to, so one of length zero is written.
  expected.Add(Int32Array(8, {}));
  expected.U8(11);
  EXPECT_EQ(SaveDataCodec::Encode(SaveData()), expected.data());
}

TEST(SaveDataCodecWrite, ListsThatNeverHeldAnEntryShareOneEmptyArray) {
  SaveData d;
  // A new record starts with one unlocked skin, which has to go before the list counts as empty.
  d.m_unlockedGenericSkins.clear();
  d.m_skinRVWatchCounts = std::vector<int32_t>{};
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(d);
  Bytes tail;
  // All three lists refer to array 8. The lists take ids 4 to 6 and the enumeration takes 7,
  // negated, so 8 is the next one free.
  tail.Add(ClassRecord(4, 4, kList, ListMembers(Ref(8), 0, 0), std::nullopt));
  tail.Add(Bytes().U8(1).I32(5).I32(4).Add(Ref(8)).I32(0).I32(0));
  tail.Add(Bytes().U8(1).I32(6).I32(4).Add(Ref(8)).I32(0).I32(0));
  tail.Add(Int32Array(8, {})).U8(11);
  // The comparison below steps back from the end by the length of the tail, which is only valid if
  // the file is at least that long.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.data().begin(), tail.data().end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));
  // An empty optional never equals a record, so this also fails if decoding is refused. It shows
  // that one array can serve several lists.
  EXPECT_EQ(Decode(bytes), d);
}

}  // namespace
