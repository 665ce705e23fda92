#pragma once
// The save file's bytes: one [MS-NRBF] message (the .NET binary formatter's format) holding the
// SaveData graph, so files stay readable by and from the game's earlier builds and by any other
// implementation of the format.
//
// Layout written: header (root 1), the game library, SaveData as ClassWithMembersAndTypes with its
// members in declaration order (WeaponType inline as a nested enum record), then the referenced
// objects breadth first: Settings, the three Int32 lists (the first with full metadata, the others
// as ClassWithId), their _items arrays (empty lists share one empty array), MessageEnd.
//
// The reader reads exactly that graph and nothing more general: it accepts any library name, members
// in any order (a member the file lacks reads as zero, as the formatter leaves it; an unknown
// primitive member is skipped), and ignores whatever follows MessageEnd, because older builds
// overwrote longer files in place and left their tails behind.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveData.h"

namespace game::data {

class SaveDataCodec {
 public:
  // The names the records carry. The library name is fixed so that every save writes the same text;
  // the list name is the framework's own, as its formatter writes it.
  static constexpr std::string_view kGameLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kInt32ListClassName =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  static constexpr std::string_view kSaveDataClassName = "Game.Data.SaveData";
  static constexpr std::string_view kSettingsClassName = "Game.Data.Settings";
  static constexpr std::string_view kWeaponTypeClassName = "Data.Enums.WeaponType";

  // More objects or longer arrays than this are not a save file.
  static constexpr size_t kMaxObjects = 64;
  static constexpr int32_t kMaxArrayLength = 1 << 20;

  static std::vector<uint8_t> Encode(const SaveData& saveData);

  // The record, or nullopt with `error` (when given) saying what was wrong and where: the byte
  // offset, the record number (the header is record 1) and its type, and the member.
  static std::optional<SaveData> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace game::data
