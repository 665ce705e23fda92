/*
 * Holds a level list entry as plain data, with the enum name tables that let its icon and
 * difficulty be matched to text. Reflect hands the fields to a visitor under fixed names.
 */
#pragma once
// One entry of the level list: the level template's address, its icon kind and its difficulty.
#include <string>

namespace game::data {

// Normal is -1, so a value can't index an array unchecked; the other icons count up from 0.
enum class LevelIcon { Normal = -1, Bonus = 0, Boss = 1, WeaponAbility = 2 };
enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2 };

struct LevelData {
  LevelData() = default;
  LevelData(std::string name, LevelIcon icon, LevelDifficulty difficulty)
      : Name(std::move(name)), Icon(icon), Difficulty(difficulty) {}

  std::string Name;
  LevelIcon Icon = LevelIcon::Normal;
  LevelDifficulty Difficulty = LevelDifficulty::Easy;

  // Fields go to the visitor as lvalues, so one function can serve both reading and writing.
  template <class V>
  void Reflect(V& v) {
    v("Name", Name);
    v("Icon", Icon);
    v("Difficulty", Difficulty);
  }
};

}  // namespace game::data

namespace engine::content {
// Declared without a body: using the names of an enum that has no specialization fails to compile.
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::data::LevelIcon> {
  static constexpr std::pair<const char*, game::data::LevelIcon> names[] = {
      {"Normal", game::data::LevelIcon::Normal},
      {"Bonus", game::data::LevelIcon::Bonus},
      {"Boss", game::data::LevelIcon::Boss},
      {"WeaponAbility", game::data::LevelIcon::WeaponAbility}};
};
template <>
struct EnumNames<game::data::LevelDifficulty> {
  static constexpr std::pair<const char*, game::data::LevelDifficulty> names[] = {
      {"Easy", game::data::LevelDifficulty::Easy},
      {"Normal", game::data::LevelDifficulty::Normal},
      {"Hard", game::data::LevelDifficulty::Hard}};
};
}  // namespace engine::content
