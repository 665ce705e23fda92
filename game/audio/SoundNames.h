#pragma once
// Sounds the game itself plays, by the name the sound table knows them under. A collectable's own
// m_soundID comes from its template instead.
#include <array>

namespace game::audio {

struct SoundNames {
  static constexpr const char* bgm_default = "bgm_default";  // music, from the audio manager's first frame
  static constexpr const char* slice_object_0 = "slice_object_0";
  static constexpr const char* hit_protector = "hit_protector";
  static constexpr const char* enemy_death = "enemy_death";
  static constexpr const char* enemy_shoot = "enemy_shoot";  // a spawner's default m_shootSoundId
  static constexpr const char* projectile_hit_success = "projectile_hit_success";
  static constexpr const char* projectile_reflect = "projectile_reflect";
  static constexpr const char* drop_collect = "drop_collect";
  static constexpr const char* player_get_hit = "player_get_hit";
  static constexpr const char* player_death = "player_death";
  static constexpr const char* won = "won";
  static constexpr const char* lost = "lost";
  static constexpr const char* open_chest = "open_chest";
  static constexpr const char* weapon_selection_tick = "weapon_selection_tick";
  static constexpr const char* weapon_selection_end = "weapon_selection_end";

  static constexpr std::array All{
      bgm_default,        slice_object_0,        hit_protector,       enemy_death,  enemy_shoot, projectile_hit_success,
      projectile_reflect, drop_collect,          player_get_hit,      player_death, won,         lost,
      open_chest,         weapon_selection_tick, weapon_selection_end};
};

}  // namespace game::audio
