/*
 * Converts a SaveData record to and from a stream of .NET binary records. Encode hands out object
 * ids up front, writes the root with references to its settings and lists, and then writes those
 * objects and their backing arrays. Decode works in two steps: GraphReader reads the records up to
 * the end marker, storing objects by id, and then follows the references from the root to fill in
 * the result. The member tables give names and types for both directions, so a change to the saved
 * fields has to be made in both tables and in Encode.
 */
#include "game/data/save/SaveDataCodec.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <variant>

#include "game/data/save/NrbfReader.h"
#include "game/data/save/NrbfWriter.h"

namespace game::data {

using nrbf::BinaryType;
using nrbf::MemberInfo;
using nrbf::NrbfReader;
using nrbf::NrbfWriter;
using nrbf::PrimitiveType;
using nrbf::ClassRecordInfo;
using nrbf::MemberRecordInfo;
using nrbf::RecordType;

namespace {

// Fixed ids of the root object and the game library. Encode numbers the other objects from
// kLibraryId + 1, so these two must stay the lowest.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// ---------------------------------------------------------------------------------------------
// Writing

// A list's backing array grows as the framework's does (4, then doubling), so the file looks like
// one the formatter wrote for a list filled by appending.
size_t ListCapacity(size_t size) { return size == 0 ? 0 : std::max<size_t>(4, std::bit_ceil(size)); }

// Encode writes the values by hand in exactly this order, and the file holds no names beside the
// values. Moving or adding a row without the same change in Encode shifts the values behind it
// into the wrong members. A new row also needs one in kRootMembers, or the reader skips or refuses
// the member.
const MemberInfo kSaveDataMembers[] = {
    {"m_settings", BinaryType::Class, PrimitiveType::Int32, SaveDataCodec::kSettingsClassName, kLibraryId},
    {"m_coins", BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
    {"m_receivedLinkRewardsBitMask", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"m_equippedSwordSkinIndex", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"m_unlockedGenericSkins", BinaryType::SystemClass, PrimitiveType::Int32, SaveDataCodec::kInt32ListClassName, 0},
    {"m_equippedTrailSkinIndex", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"m_hasSeenReviewPrompt", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
    {"m_keys", BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
    {"m_skinProgress", BinaryType::Primitive, PrimitiveType::Single, {}, 0},
    {"m_version", BinaryType::Primitive, PrimitiveType::Single, {}, 0},
    {"m_completedTutorials", BinaryType::SystemClass, PrimitiveType::Int32, SaveDataCodec::kInt32ListClassName, 0},
    {"m_skinRVWatchCounts", BinaryType::SystemClass, PrimitiveType::Int32, SaveDataCodec::kInt32ListClassName, 0},
    {"m_equippedWeaponType", BinaryType::Class, PrimitiveType::Int32, SaveDataCodec::kWeaponTypeClassName, kLibraryId},
    {"m_levelCount", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"m_gameplayStartCount", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"m_lastStartedLevelIndex", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"trySkinIndex", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"timeSpentToLevelFinishOnGameClose", BinaryType::Primitive, PrimitiveType::Single, {}, 0},
    {"progressToLevelFinishOnGameClose", BinaryType::Primitive, PrimitiveType::Single, {}, 0},
    {"levelStartCounter", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"levelFinishCounter", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
};

// Same order as the four values that Encode writes after the settings record. ReadSettings matches
// them by name.
const MemberInfo kSettingsMembers[] = {
    {"sfxOn", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
    {"musicOn", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
    {"vibration", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
    {"graphicsQuality", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
};

// _items is written as a reference to a separate array record, while the two counters stand
// inline.
const MemberInfo kListMembers[] = {
    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
};

// An enumeration is stored as a class with one integer member of this name; ReadWeaponType insists
// on that shape.
const MemberInfo kWeaponTypeMembers[] = {
    {"value__", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
};

// ---------------------------------------------------------------------------------------------
// Reading

enum class ObjectKind { SaveData, Settings, List, Int32Array, WeaponType };

std::string KindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::SaveData: return "a SaveData object";
    case ObjectKind::Settings: return "a Settings object";
    case ObjectKind::List: return "an Int32 list";
    case ObjectKind::Int32Array: return "an Int32 array";
    case ObjectKind::WeaponType: return "a WeaponType value";
  }
  return "an object";
}

// A reference member's value: null, or the id of an object that may come later in the file.
struct Ref {
  bool isNull = true;
  int32_t id = 0;
};

struct ListValue {
  // May refer to an array longer than the list, because spare capacity is saved too.
  Ref items;
  // How many leading elements of the array are entries. Checked in ResolveList, once the array is
  // known.
  int32_t size = 0;
  int32_t version = 0;
};

// Where an object's record is, for messages about what it refers to.
struct Origin {
  // Counted from 1, with the stream header as record 1.
  size_t record = 0;
  size_t offset = 0;
  std::string what;
};

struct StoredObject {
  // Tells which of settings, list and array holds the value; the others keep their defaults. The
  // SaveData object is not stored this way, since its values go straight into
  // GraphReader::result_.
  ObjectKind kind = ObjectKind::Settings;
  Origin origin;
  Settings settings;
  ListValue list;
  std::vector<int32_t> array;
};

// Metadata kept for ClassWithId records that reuse it.
struct Layout {
  // Decides which reader handles the values when the layout is used again.
  ObjectKind kind = ObjectKind::Settings;
  std::string className;
  std::vector<MemberRecordInfo> members;
};

// What a SaveData member must look like in the file and where its value goes.
enum class Slot { Int32, Int64, Single, Boolean, SettingsRef, ListRef, WeaponType };
struct RootMember {
  std::string_view name;
  Slot slot;
  // For plain values, the SaveData field to fill. For ListRef, an index into
  // GraphReader::listRefs_: 0 unlocked skins, 1 tutorials, 2 watch counts. The 0 given for
  // SettingsRef and WeaponType is a placeholder that is not read.
  std::variant<int32_t SaveData::*, int64_t SaveData::*, float SaveData::*, bool SaveData::*, int> target;
};

// Looked up by name, so the file may list its members in another order or lack some. Slot and
// target type must agree in a row: ReadSaveData picks the pointer type from the slot, and std::get
// throws when the variant holds a different one.
const RootMember kRootMembers[] = {
    {"m_settings", Slot::SettingsRef, 0},
    {"m_coins", Slot::Int64, &SaveData::m_coins},
    {"m_receivedLinkRewardsBitMask", Slot::Int32, &SaveData::m_receivedLinkRewardsBitMask},
    {"m_equippedSwordSkinIndex", Slot::Int32, &SaveData::m_equippedSwordSkinIndex},
    {"m_unlockedGenericSkins", Slot::ListRef, 0},
    {"m_equippedTrailSkinIndex", Slot::Int32, &SaveData::m_equippedTrailSkinIndex},
    {"m_hasSeenReviewPrompt", Slot::Boolean, &SaveData::m_hasSeenReviewPrompt},
    {"m_keys", Slot::Int64, &SaveData::m_keys},
    {"m_skinProgress", Slot::Single, &SaveData::m_skinProgress},
    {"m_version", Slot::Single, &SaveData::m_version},
    {"m_completedTutorials", Slot::ListRef, 1},
    {"m_skinRVWatchCounts", Slot::ListRef, 2},
    {"m_equippedWeaponType", Slot::WeaponType, 0},
    {"m_levelCount", Slot::Int32, &SaveData::m_levelCount},
    {"m_gameplayStartCount", Slot::Int32, &SaveData::m_gameplayStartCount},
    {"m_lastStartedLevelIndex", Slot::Int32, &SaveData::m_lastStartedLevelIndex},
    {"trySkinIndex", Slot::Int32, &SaveData::trySkinIndex},
    {"timeSpentToLevelFinishOnGameClose", Slot::Single, &SaveData::timeSpentToLevelFinishOnGameClose},
    {"progressToLevelFinishOnGameClose", Slot::Single, &SaveData::progressToLevelFinishOnGameClose},
    {"levelStartCounter", Slot::Int32, &SaveData::levelStartCounter},
    {"levelFinishCounter", Slot::Int32, &SaveData::levelFinishCounter},
};

bool IsInt32ListName(std::string_view name) {
  // Any framework version: the part before the assembly's version is what identifies the class.
  return name.starts_with("System.Collections.Generic.List`1[[System.Int32,") && name.ends_with("]]");
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string DescribeMemberType(const MemberRecordInfo& m) {
  std::string text = nrbf::BinaryTypeName(m.binaryType);
  if (m.binaryType == static_cast<uint8_t>(BinaryType::Primitive) ||
      m.binaryType == static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
    text += " " + nrbf::PrimitiveTypeName(m.primitiveType);
  } else if (!m.className.empty()) {
    text += " " + Quoted(m.className);
  }
  return text;
}

// Reads one file and is then used up, since its state is not reset and the result is moved out.
// References may point at objects that come later, so ReadRecords merely notes their ids and
// Resolve follows them after the last record. The methods return false once message_ describes the
// failure.
class GraphReader {
 public:
  explicit GraphReader(std::span<const uint8_t> bytes) : in_(bytes) {}

  std::optional<SaveData> Read(std::string* error) {
    // Resolve depends on a complete object table, so it is skipped when reading the records
    // failed.
    bool ok = ReadRecords() && Resolve();
    if (ok) return std::move(result_);
    // Written on failure alone; after a success the caller's string is as it was.
    if (error != nullptr) *error = message_;
    return std::nullopt;
  }

 private:
  // ---- messages ----
  std::string RecordContext() const {
    std::string text = "record " + std::to_string(recordIndex_) + " (" + nrbf::RecordTypeName(recordType_);
    if (!recordClass_.empty()) text += " " + Quoted(recordClass_);
    return text + ")";
  }
  // A failure while reading bytes: where it happened and in which record.
  bool ReadFailure() {
    // An earlier message stays. in_ also keeps its first offset and text, so the report names the
    // cause and not something that followed from it.
    if (message_.empty()) {
      message_ = "byte " + std::to_string(in_.errorOffset()) + ", " + RecordContext() + ": " + in_.error();
    }
    return false;
  }
  bool Fail(std::string message) {
    // Passing the message through in_ puts the reader into its failed state as well, so later
    // reads stop, and it supplies the offset for the message.
    in_.Fail(std::move(message));
    return ReadFailure();
  }
  bool FailAt(size_t at, std::string message) {
    in_.FailAt(at, std::move(message));
    return ReadFailure();
  }
  // A failure found after reading, about what an object refers to.
  bool FailAbout(const Origin& origin, const std::string& message) {
    // Built from the stored origin, because by the time references are followed the read position
    // is at the end of the records and says nothing about the object at fault.
    message_ = "byte " + std::to_string(origin.offset) + ", record " + std::to_string(origin.record) + " (" +
               origin.what + "): " + message;
    return false;
  }

  // ---- records ----
  bool ReadRecords() {
    recordIndex_ = 1;
    recordStart_ = 0;
    recordType_ = 0;
    uint8_t type = 0;
    if (!in_.ReadByte(type)) return ReadFailure();
    recordType_ = type;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      return FailAt(0, "a save file starts with a SerializationHeader record, this one with " +
                           nrbf::RecordTypeName(type));
    }
    int32_t headerId = 0, major = 0, minor = 0;
    // The root id is kept for Resolve, which compares it with the SaveData object found. The
    // header id is read to move past it and is not checked.
    if (!in_.ReadInt32(rootId_) || !in_.ReadInt32(headerId) || !in_.ReadInt32(major) || !in_.ReadInt32(minor)) {
      return ReadFailure();
    }
    if (major != 1 || minor != 0) {
      return FailAt(13, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }
    for (;;) {
      ++recordIndex_;
      recordStart_ = in_.offset();
      // A class name left from the previous record would otherwise appear in messages about this
      // one.
      recordClass_.clear();
      if (in_.remaining() == 0) {
        // The context of the message then names the record that was expected, rather than the one
        // read last.
        recordType_ = static_cast<uint8_t>(RecordType::MessageEnd);
        return FailAt(recordStart_, "file ends before the MessageEnd record");
      }
      // At least one byte remains and the earlier reads succeeded, so this one cannot fail.
      in_.ReadByte(type);
      recordType_ = type;
      bool ok = true;
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd:
          return true;  // anything after it is an old file's tail
        case RecordType::BinaryLibrary:
          ok = ReadBinaryLibrary();
          break;
        case RecordType::ClassWithMembersAndTypes:
          ok = ReadClassRecord(false);
          break;
        case RecordType::SystemClassWithMembersAndTypes:
          ok = ReadClassRecord(true);
          break;
        case RecordType::ClassWithId:
          ok = ReadClassWithId();
          break;
        case RecordType::ArraySinglePrimitive:
          ok = ReadArray();
          break;
        default:
          // MemberReference and ObjectNull end up here when they stand alone. They are valid as
          // member values, where ReadRef consumes them inside the class record.
          return FailAt(recordStart_, nrbf::RecordTypeName(type) + " is not a record that a save file holds");
      }
      if (!ok) return false;
    }
  }

  bool ReadBinaryLibrary() {
    int32_t id = 0;
    std::string name;
    if (!in_.ReadInt32(id) || !in_.ReadLengthPrefixedString(name, "library name")) return ReadFailure();
    // Keeps a damaged file from growing the set without limit.
    if (libraries_.size() >= 16) return FailAt(recordStart_, "more libraries than a save file names");
    if (!libraries_.insert(id).second) return FailAt(recordStart_, "library id " + std::to_string(id) + " given twice");
    return true;
  }

  // Called after the values of an object have been read, so the table holds complete objects. It
  // adds the origin, which Resolve needs for messages about bad references.
  bool Register(int32_t id, StoredObject object) {
    if (objects_.size() >= SaveDataCodec::kMaxObjects) {
      return FailAt(recordStart_, "more than " + std::to_string(SaveDataCodec::kMaxObjects) + " objects");
    }
    object.origin = Origin{recordIndex_, recordStart_, nrbf::RecordTypeName(recordType_) +
                                                           (recordClass_.empty() ? "" : " " + Quoted(recordClass_))};
    // The SaveData object is not in objects_, so its id has to be compared separately.
    if ((haveRoot_ && id == rootObjectId_) || !objects_.emplace(id, std::move(object)).second) {
      return FailAt(recordStart_, "object id " + std::to_string(id) + " is used twice");
    }
    return true;
  }

  bool CheckLibrary(int32_t libraryId) {
    // Library records must come before the classes that use them, because the check is made on the
    // spot.
    if (libraries_.count(libraryId) == 0) {
      return FailAt(recordStart_, "class refers to library " + std::to_string(libraryId) + ", which no record named");
    }
    return true;
  }

  bool ReadClassRecord(bool systemClass) {
    ClassRecordInfo info;
    if (!in_.ReadClassInfo(info)) return ReadFailure();
    // Set before the member types are read, so that a failure there already names the class.
    recordClass_ = info.className;
    if (!in_.ReadMemberTypeInfo(info, systemClass)) return ReadFailure();
    if (!CheckDistinctNames(info.members)) return false;
    ObjectKind kind;
    if (systemClass) {
      // The reader knows one system class, the Int32 list. The arrays behind it come in a record
      // type of their own.
      if (!IsInt32ListName(info.className)) return Fail("system class is not the save file's list of Int32");
      kind = ObjectKind::List;
    } else {
      if (!CheckLibrary(info.libraryId)) return false;
      if (info.className == SaveDataCodec::kSaveDataClassName) {
        kind = ObjectKind::SaveData;
      } else if (info.className == SaveDataCodec::kSettingsClassName) {
        kind = ObjectKind::Settings;
      } else {
        return Fail("class is not part of the save file");
      }
    }
    if (layouts_.size() >= SaveDataCodec::kMaxObjects) return Fail("too many class records");
    // Keyed by the object id, because a ClassWithId record names its metadata by the object that
    // first carried it. The layout is stored before the values are read.
    if (!layouts_.emplace(info.objectId, Layout{kind, info.className, info.members}).second) {
      return FailAt(recordStart_, "object id " + std::to_string(info.objectId) + " is used twice");
    }
    // Reading SaveData values can add the WeaponType layout while this reference is in use.
    // std::map keeps references valid on insertion; a vector or a hash map with inline storage
    // would not promise that.
    return ReadObjectValues(info.objectId, layouts_.at(info.objectId));
  }

  bool ReadClassWithId() {
    int32_t objectId = 0, metadataId = 0;
    if (!in_.ReadInt32(objectId) || !in_.ReadInt32(metadataId)) return ReadFailure();
    // Such a record carries no names or types. Encode writes the second and later lists this way:
    // with lists 4 and 5, record 5 names 4 as its metadata.
    auto it = layouts_.find(metadataId);
    if (it == layouts_.end()) {
      return FailAt(recordStart_, "reuses the metadata of object " + std::to_string(metadataId) +
                                      ", which no earlier class record defined");
    }
    recordClass_ = it->second.className;
    return ReadObjectValues(objectId, it->second);
  }

  bool ReadArray() {
    int32_t objectId = 0, length = 0;
    uint8_t primitive = 0;
    if (!in_.ReadInt32(objectId)) return ReadFailure();
    // Kept so that errors about the length point at the length field and not behind the type byte.
    size_t lengthAt = in_.offset();
    if (!in_.ReadInt32(length) || !in_.ReadByte(primitive)) return ReadFailure();
    if (primitive != static_cast<uint8_t>(PrimitiveType::Int32)) {
      // The type byte follows the four bytes of the length.
      return FailAt(lengthAt + 4, "array of " + nrbf::PrimitiveTypeName(primitive) + ", the save file only has Int32");
    }
    if (length < 0 || length > SaveDataCodec::kMaxArrayLength) {
      return FailAt(lengthAt, "array length " + std::to_string(length) + " is out of range");
    }
    // Checked before resize, so that memory is not taken for elements the file does not have. A
    // length of 1000 needs 4000 more bytes. The cast comes first so that the product is computed
    // as size_t.
    if (static_cast<size_t>(length) * 4 > in_.remaining()) {
      return FailAt(lengthAt, "array of " + std::to_string(length) + " Int32 runs past the end of the file");
    }
    StoredObject object;
    object.kind = ObjectKind::Int32Array;
    object.array.resize(static_cast<size_t>(length));
    // Results are ignored in the loop because a failure sticks in the reader; one check afterwards
    // covers the whole array.
    for (int32_t& value : object.array) in_.ReadInt32(value);
    if (in_.failed()) return ReadFailure();
    return Register(objectId, std::move(object));
  }

  bool CheckDistinctNames(const std::vector<MemberRecordInfo>& members) {
    // The views point into `members`, which outlives this set. Without the check, the second of
    // two equal names would silently overwrite the value of the first.
    std::set<std::string_view> names;
    for (const MemberRecordInfo& m : members) {
      if (!names.insert(m.name).second) return Fail("member " + Quoted(m.name) + " is listed twice");
    }
    return true;
  }

  bool ReadObjectValues(int32_t objectId, const Layout& layout) {
    switch (layout.kind) {
      case ObjectKind::SaveData: return ReadSaveData(objectId, layout);
      case ObjectKind::Settings: return ReadSettings(objectId, layout);
      case ObjectKind::List: return ReadList(objectId, layout);
      // A WeaponType layout arrives here when a separate ClassWithId record names it. That value
      // is accepted only inline, through ReadWeaponType.
      default: return Fail("record kind not used here");
    }
  }

  // ---- member values ----
  bool IsPrimitive(const MemberRecordInfo& m, PrimitiveType type) const {
    return m.binaryType == static_cast<uint8_t>(BinaryType::Primitive) &&
           m.primitiveType == static_cast<uint8_t>(type);
  }
  bool WrongType(const MemberRecordInfo& m, std::string_view expected) {
    return Fail("member " + Quoted(m.name) + " is " + DescribeMemberType(m) + ", expected " + std::string(expected));
  }
  // A member this reader does not know: fixed-size primitives are skipped, anything else refused.
  bool SkipUnknown(const MemberRecordInfo& m) {
    // The next value can be found only when the length of this one is known. Size 0 stands for a
    // type without such a length, and going on would misread the members that follow.
    int size = m.binaryType == static_cast<uint8_t>(BinaryType::Primitive) ? nrbf::PrimitiveSize(m.primitiveType) : 0;
    if (size == 0) return Fail("unknown member " + Quoted(m.name) + " of type " + DescribeMemberType(m));
    return in_.Skip(static_cast<size_t>(size)) || ReadFailure();
  }
  bool ReadRef(const MemberRecordInfo& m, Ref& ref) {
    // Checks the form of the reference, not its target: the object may not have been read yet.
    // Find later verifies that it exists and has the right kind.
    size_t at = in_.offset();
    uint8_t type = 0;
    if (!in_.ReadByte(type)) return ReadFailure();
    if (type == static_cast<uint8_t>(RecordType::ObjectNull)) {
      // Resets the id together with the null flag, so that nothing stale remains in the reference.
      ref = Ref{};
      return true;
    }
    if (type != static_cast<uint8_t>(RecordType::MemberReference)) {
      return FailAt(at, "member " + Quoted(m.name) + " holds " + nrbf::RecordTypeName(type) +
                            ", expected a MemberReference or ObjectNull");
    }
    ref.isNull = false;
    return in_.ReadInt32(ref.id) || ReadFailure();
  }

  bool ReadSettings(int32_t objectId, const Layout& layout) {
    StoredObject object;
    object.kind = ObjectKind::Settings;
    // Like the formatter, members the file lacks stay zero.
    object.settings = Settings{false, false, false, 0};
    for (const MemberRecordInfo& m : layout.members) {
      // Chooses the field for the three booleans, which share type check and read. Null means that
      // the name is some other member.
      bool* flag = m.name == "sfxOn" ? &object.settings.sfxOn
                   : m.name == "musicOn" ? &object.settings.musicOn
                   : m.name == "vibration" ? &object.settings.vibration
                                           : nullptr;
      if (flag != nullptr) {
        if (!IsPrimitive(m, PrimitiveType::Boolean)) return WrongType(m, "Primitive Boolean");
        if (!in_.ReadBoolean(*flag)) return ReadFailure();
      } else if (m.name == "graphicsQuality") {
        if (!IsPrimitive(m, PrimitiveType::Int32)) return WrongType(m, "Primitive Int32");
        if (!in_.ReadInt32(object.settings.graphicsQuality)) return ReadFailure();
      } else if (!SkipUnknown(m)) {
        return false;
      }
    }
    return Register(objectId, std::move(object));
  }

  bool ReadList(int32_t objectId, const Layout& layout) {
    StoredObject object;
    object.kind = ObjectKind::List;
    for (const MemberRecordInfo& m : layout.members) {
      if (m.name == "_items") {
        if (m.binaryType != static_cast<uint8_t>(BinaryType::PrimitiveArray) ||
            m.primitiveType != static_cast<uint8_t>(PrimitiveType::Int32)) {
          return WrongType(m, "PrimitiveArray Int32");
        }
        // Although the member type is an array, the value here is a reference; the elements come
        // in an ArraySinglePrimitive record.
        if (!ReadRef(m, object.list.items)) return false;
      } else if (m.name == "_size" || m.name == "_version") {
        if (!IsPrimitive(m, PrimitiveType::Int32)) return WrongType(m, "Primitive Int32");
        // Stored unchecked, since the array that limits _size usually follows the list.
        // ResolveList refuses a negative size or one beyond the array.
        if (!in_.ReadInt32(m.name == "_size" ? object.list.size : object.list.version)) return ReadFailure();
      } else if (!SkipUnknown(m)) {
        return false;
      }
    }
    return Register(objectId, std::move(object));
  }

  bool ReadWeaponType(const MemberRecordInfo& m, int32_t& value) {
    // The value is a whole record nested among the SaveData values, in one of two forms: with its
    // own metadata, or as a ClassWithId that reuses earlier WeaponType metadata. recordClass_ is
    // left alone, so messages still name the enclosing SaveData record.
    size_t at = in_.offset();
    uint8_t type = 0;
    if (!in_.ReadByte(type)) return ReadFailure();
    const std::vector<MemberRecordInfo>* members = nullptr;
    if (type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
      ClassRecordInfo info;
      if (!in_.ReadClassInfo(info) || !in_.ReadMemberTypeInfo(info, false)) return ReadFailure();
      if (info.className != SaveDataCodec::kWeaponTypeClassName) {
        return FailAt(at, "member " + Quoted(m.name) + " holds class " + Quoted(info.className));
      }
      if (!CheckLibrary(info.libraryId)) return false;
      // Stored so that a later ClassWithId can reuse it. The value itself is not registered as an
      // object, so a MemberReference to it would not resolve.
      if (!layouts_.emplace(info.objectId, Layout{ObjectKind::WeaponType, info.className, info.members}).second) {
        return FailAt(at, "object id " + std::to_string(info.objectId) + " is used twice");
      }
      // Points into the map entry, because `info` is gone after this block.
      members = &layouts_.at(info.objectId).members;
    } else if (type == static_cast<uint8_t>(RecordType::ClassWithId)) {
      int32_t objectId = 0, metadataId = 0;
      if (!in_.ReadInt32(objectId) || !in_.ReadInt32(metadataId)) return ReadFailure();
      auto it = layouts_.find(metadataId);
      // Checking the kind as well stops the metadata of a list or of the settings from being taken
      // for the enumeration.
      if (it == layouts_.end() || it->second.kind != ObjectKind::WeaponType) {
        return FailAt(at, "member " + Quoted(m.name) + " reuses metadata " + std::to_string(metadataId) +
                              ", which is not a WeaponType record");
      }
      members = &it->second.members;
    } else {
      return FailAt(at, "member " + Quoted(m.name) + " holds " + nrbf::RecordTypeName(type) +
                            ", expected an inline WeaponType record");
    }
    // Applies to both forms above. After it, the next four bytes are known to be the Int32 value.
    if (members->size() != 1 || (*members)[0].name != "value__" || !IsPrimitive((*members)[0], PrimitiveType::Int32)) {
      return FailAt(at, "member " + Quoted(m.name) + ": an enumeration record has the one member value__ (Int32)");
    }
    return in_.ReadInt32(value) || ReadFailure();
  }

  bool ReadSaveData(int32_t objectId, const Layout& layout) {
    // There is one result_ to fill, so a second object would overwrite the first.
    if (haveRoot_) return Fail("a second SaveData object");
    haveRoot_ = true;
    // Noted before the values are read; Register uses it to refuse a later object with the same
    // id.
    rootObjectId_ = objectId;
    rootOrigin_ = Origin{recordIndex_, recordStart_, nrbf::RecordTypeName(recordType_) + " " + Quoted(recordClass_)};
    // What the formatter leaves in members a file lacks: zero and null, not the constructor's values.
    result_.m_unlockedGenericSkins.clear();
    result_.m_version = 0.0f;
    for (const MemberRecordInfo& m : layout.members) {
      const RootMember* known = nullptr;
      for (const RootMember& candidate : kRootMembers) {
        if (candidate.name == m.name) known = &candidate;
      }
      if (known == nullptr) {
        // Lets a file with additional fixed-size members still load; their values are dropped and
        // do not reach the next save.
        if (!SkipUnknown(m)) return false;
        continue;
      }
      switch (known->slot) {
        case Slot::Int32:
          if (!IsPrimitive(m, PrimitiveType::Int32)) return WrongType(m, "Primitive Int32");
          // The pointer to member applied to result_ gives the field itself, so the value is read
          // straight into place.
          if (!in_.ReadInt32(result_.*std::get<int32_t SaveData::*>(known->target))) return ReadFailure();
          break;
        case Slot::Int64:
          if (!IsPrimitive(m, PrimitiveType::Int64)) return WrongType(m, "Primitive Int64");
          if (!in_.ReadInt64(result_.*std::get<int64_t SaveData::*>(known->target))) return ReadFailure();
          break;
        case Slot::Single:
          if (!IsPrimitive(m, PrimitiveType::Single)) return WrongType(m, "Primitive Single");
          if (!in_.ReadSingle(result_.*std::get<float SaveData::*>(known->target))) return ReadFailure();
          break;
        case Slot::Boolean:
          if (!IsPrimitive(m, PrimitiveType::Boolean)) return WrongType(m, "Primitive Boolean");
          if (!in_.ReadBoolean(result_.*std::get<bool SaveData::*>(known->target))) return ReadFailure();
          break;
        case Slot::SettingsRef:
          if (m.binaryType != static_cast<uint8_t>(BinaryType::Class) || m.className != SaveDataCodec::kSettingsClassName) {
            return WrongType(m, "Class 'Game.Data.Settings'");
          }
          if (!ReadRef(m, settingsRef_)) return false;
          break;
        case Slot::ListRef:
          if (m.binaryType != static_cast<uint8_t>(BinaryType::SystemClass) || !IsInt32ListName(m.className)) {
            return WrongType(m, "SystemClass list of Int32");
          }
          // The table's index selects the reference: m_completedTutorials has 1 and fills
          // listRefs_[1], which Resolve reads under the same number.
          if (!ReadRef(m, listRefs_[std::get<int>(known->target)])) return false;
          break;
        case Slot::WeaponType: {
          if (m.binaryType != static_cast<uint8_t>(BinaryType::Class) ||
              m.className != SaveDataCodec::kWeaponTypeClassName) {
            return WrongType(m, "Class 'Data.Enums.WeaponType'");
          }
          int32_t value = 0;
          if (!ReadWeaponType(m, value)) return false;
          result_.m_equippedWeaponType = static_cast<WeaponType>(value);
          break;
        }
      }
    }
    return true;
  }

  // ---- references ----
  const StoredObject* Find(const Ref& ref, ObjectKind kind, const Origin& from, const std::string& member) {
    // Returns null after setting message_, so a caller has nothing to add. The pointer leads into
    // objects_, which no longer changes once the records are read.
    auto it = objects_.find(ref.id);
    if (it == objects_.end()) {
      FailAbout(from, "member " + Quoted(member) + " refers to object " + std::to_string(ref.id) +
                          ", which the file does not contain");
      return nullptr;
    }
    // Ids share one number space, so a damaged id can hit an existing object of another kind,
    // whose list or array would then look empty.
    if (it->second.kind != kind) {
      FailAbout(from, "member " + Quoted(member) + " refers to object " + std::to_string(ref.id) + ", which is " +
                          KindName(it->second.kind) + ", not " + KindName(kind));
      return nullptr;
    }
    return &it->second;
  }

  // nullopt (with message_ set) on failure; an empty optional inside for a null list.
  bool ResolveList(const Ref& ref, const std::string& member, std::optional<std::vector<int32_t>>& out) {
    // False means failure, with message_ set. True with no value in `out` means a null list, and
    // true with an empty vector means a list that exists without entries.
    out.reset();
    if (ref.isNull) return true;
    const StoredObject* list = Find(ref, ObjectKind::List, rootOrigin_, member);
    if (list == nullptr) return false;
    const ListValue& value = list->list;
    if (value.size < 0) return FailAbout(list->origin, "_size is " + std::to_string(value.size));
    std::vector<int32_t> items;
    if (value.items.isNull) {
      // A list without an array is accepted when it also claims no entries.
      if (value.size != 0) {
        return FailAbout(list->origin, "_size is " + std::to_string(value.size) + " but _items is null");
      }
    } else {
      const StoredObject* array = Find(value.items, ObjectKind::Int32Array, list->origin, "_items");
      if (array == nullptr) return false;
      // Negative sizes were refused above, so the cast cannot turn one into a huge number.
      if (static_cast<size_t>(value.size) > array->array.size()) {
        return FailAbout(list->origin, "_size " + std::to_string(value.size) + " is larger than its array of " +
                                           std::to_string(array->array.size()));
      }
      // Drops the spare capacity: with _size 5 and an array of 8, the first five elements are
      // kept.
      items.assign(array->array.begin(), array->array.begin() + value.size);
    }
    out = std::move(items);
    return true;
  }

  bool Resolve() {
    if (!haveRoot_) {
      message_ = "the file holds no SaveData object";
      return false;
    }
    // The header and the object record each state the root id. A mismatch means that one of them
    // is damaged, so the file is refused.
    if (rootObjectId_ != rootId_) {
      return FailAbout(rootOrigin_, "SaveData is object " + std::to_string(rootObjectId_) + " but the header names " +
                                        std::to_string(rootId_) + " as the root");
    }
    if (settingsRef_.isNull) {
      result_.m_settings = Settings{};  // what the load repair gives a record without settings
    } else {
      const StoredObject* settings = Find(settingsRef_, ObjectKind::Settings, rootOrigin_, "m_settings");
      if (settings == nullptr) return false;
      result_.m_settings = settings->settings;
    }
    std::optional<std::vector<int32_t>> unlocked, tutorials, watchCounts;
    if (!ResolveList(listRefs_[0], "m_unlockedGenericSkins", unlocked) ||
        !ResolveList(listRefs_[1], "m_completedTutorials", tutorials) ||
        !ResolveList(listRefs_[2], "m_skinRVWatchCounts", watchCounts)) {
      return false;
    }
    // For the first two lists null and empty come out the same, so a null list is written back as
    // an empty one.
    result_.m_unlockedGenericSkins = unlocked.value_or(std::vector<int32_t>{});
    result_.m_completedTutorials = tutorials.value_or(std::vector<int32_t>{});
    // Stays without a value when the file had null, and Encode then writes ObjectNull again. The
    // difference between null and empty survives for this list.
    result_.m_skinRVWatchCounts = std::move(watchCounts);
    return true;
  }

  NrbfReader in_;
  // Empty until something fails; ReadFailure relies on that to keep the first message.
  std::string message_;
  // Together with the three fields below, describes the record being read, for messages and for
  // the origin of stored objects.
  size_t recordIndex_ = 0;
  size_t recordStart_ = 0;
  uint8_t recordType_ = 0;
  std::string recordClass_;
  int32_t rootId_ = 0;

  std::set<int32_t> libraries_;
  // Class metadata by the id of the object that introduced it, including the inline WeaponType.
  std::map<int32_t, Layout> layouts_;
  // Settings, lists and arrays by object id; the SaveData object is kept in result_.
  std::map<int32_t, StoredObject> objects_;

  SaveData result_;
  bool haveRoot_ = false;
  int32_t rootObjectId_ = 0;
  Origin rootOrigin_;
  Ref settingsRef_;
  // Indexed by the numbers in kRootMembers. A member that the file lacks leaves its reference
  // null.
  Ref listRefs_[3];
};

}  // namespace

// The root refers to objects that are written after it, so their ids are fixed first. With three
// lists the settings get 3, the lists 4, 5 and 6, the weapon type -7, and arrays start at 8.
// Without watch counts the lists get 4 and 5, the weapon type -6, and arrays start at 7.
std::vector<uint8_t> SaveDataCodec::Encode(const SaveData& d) {
  NrbfWriter out;
  out.WriteSerializationHeader(kRootId, -1);
  out.WriteBinaryLibrary(kLibraryId, kGameLibraryName);

  // Ids in the order the formatter hands them out: root, library, then each object when first met.
  int32_t nextId = kLibraryId + 1;
  const int32_t settingsId = nextId++;
  // This order is shared with writeList below and with the indices of listRefs_. A null pointer
  // stands for absent watch counts.
  const std::vector<int32_t>* lists[3] = {&d.m_unlockedGenericSkins, &d.m_completedTutorials,
                                          d.m_skinRVWatchCounts ? &*d.m_skinRVWatchCounts : nullptr};
  // 0 is free to mean no id, since numbering starts above the library's id.
  int32_t listIds[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (lists[i] != nullptr) listIds[i] = nextId++;
  }
  // The inline enum is a value, not an object: it takes the next id, negated, as Mono's formatter
  // writes it, so our files and Mono's are byte for byte the same.
  const int32_t weaponTypeId = -(nextId++);

  out.WriteClassWithMembersAndTypes(kRootId, kSaveDataClassName, kSaveDataMembers, kLibraryId);
  auto writeList = [&](int i) {
    if (lists[i] != nullptr) {
      out.WriteMemberReference(listIds[i]);
    } else {
      out.WriteObjectNull();
    }
  };
  // From here to levelFinishCounter the values must follow kSaveDataMembers one for one. A call
  // out of place still produces a file, but with values in the wrong members.
  out.WriteMemberReference(settingsId);
  out.WriteInt64(d.m_coins);
  out.WriteInt32(d.m_receivedLinkRewardsBitMask);
  out.WriteInt32(d.m_equippedSwordSkinIndex);
  writeList(0);
  out.WriteInt32(d.m_equippedTrailSkinIndex);
  out.WriteBoolean(d.m_hasSeenReviewPrompt);
  out.WriteInt64(d.m_keys);
  out.WriteSingle(d.m_skinProgress);
  out.WriteSingle(d.m_version);
  writeList(1);
  writeList(2);
  // A complete record in the place of a member value; its own Int32 comes next, and after that the
  // root's values go on.
  out.WriteClassWithMembersAndTypes(weaponTypeId, kWeaponTypeClassName, kWeaponTypeMembers, kLibraryId);
  out.WriteInt32(static_cast<int32_t>(d.m_equippedWeaponType));
  out.WriteInt32(d.m_levelCount);
  out.WriteInt32(d.m_gameplayStartCount);
  out.WriteInt32(d.m_lastStartedLevelIndex);
  out.WriteInt32(d.trySkinIndex);
  out.WriteSingle(d.timeSpentToLevelFinishOnGameClose);
  out.WriteSingle(d.progressToLevelFinishOnGameClose);
  out.WriteInt32(d.levelStartCounter);
  out.WriteInt32(d.levelFinishCounter);

  // The root is finished, so the objects it refers to can follow. Their values go by the order of
  // kSettingsMembers.
  out.WriteClassWithMembersAndTypes(settingsId, kSettingsClassName, kSettingsMembers, kLibraryId);
  out.WriteBoolean(d.m_settings.sfxOn);
  out.WriteBoolean(d.m_settings.musicOn);
  out.WriteBoolean(d.m_settings.vibration);
  out.WriteInt32(d.m_settings.graphicsQuality);

  // Lists in member order; every list that never held an entry shares the one empty array.
  int32_t firstListId = 0;
  // 0 means that no list has needed the shared array yet.
  int32_t emptyArrayId = 0;
  std::vector<std::pair<int32_t, const std::vector<int32_t>*>> arrays;
  for (int i = 0; i < 3; ++i) {
    if (lists[i] == nullptr) continue;
    // The first list written carries the metadata and the later ones point back to it, so it must
    // come before them in the file.
    if (firstListId == 0) {
      firstListId = listIds[i];
      out.WriteSystemClassWithMembersAndTypes(listIds[i], kInt32ListClassName, kListMembers);
    } else {
      out.WriteClassWithId(listIds[i], firstListId);
    }
    int32_t arrayId = 0;
    // With 3, 0 and 0 entries and array ids from 8, the first list refers to array 8 and the other
    // two both refer to array 9, which is queued once.
    if (lists[i]->empty()) {
      if (emptyArrayId == 0) {
        emptyArrayId = nextId++;
        arrays.emplace_back(emptyArrayId, lists[i]);
      }
      arrayId = emptyArrayId;
    } else {
      arrayId = nextId++;
      // Queued rather than written at once, so that the array records follow the lists in the
      // order of their ids. The pointers lead into `d`, which outlives the queue.
      arrays.emplace_back(arrayId, lists[i]);
    }
    out.WriteMemberReference(arrayId);
    out.WriteInt32(static_cast<int32_t>(lists[i]->size()));
    out.WriteInt32(static_cast<int32_t>(lists[i]->size()));  // _version: one change per appended entry
  }
  for (const auto& [arrayId, list] : arrays) {
    std::vector<int32_t> items(*list);
    // Pads with zeros up to the capacity: 2 entries give 4 elements, 5 give 8, and none give 0.
    // The list's _size still holds the real count, so the padding is not read back as entries.
    items.resize(ListCapacity(list->size()), 0);
    out.WriteArraySinglePrimitiveInt32(arrayId, items);
  }
  // ReadRecords stops at this record and treats a file without it as cut off.
  out.WriteMessageEnd();
  return out.Take();
}

std::optional<SaveData> SaveDataCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
  // A fresh reader per call, because its tables and result belong to one file.
  return GraphReader(bytes).Read(error);
}

}  // namespace game::data
