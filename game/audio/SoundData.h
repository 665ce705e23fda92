#pragma once
// One entry of the sound table as the audio manager sees it: the name, the recipe that makes the
// clip, and the manager's own volume for it on top of the recipe's.
#include <string>

#include "engine/audio/SoundRecipe.h"

namespace game::audio {

struct SoundData {
  std::string m_ID;                                    // the sound's name, unique within the table
  const engine::audio::SoundRecipe* m_clip = nullptr;  // owned by the sound bank
  float m_volume = 1.0f;                               // 0..1, multiplied with the recipe's volume
};

}  // namespace game::audio
