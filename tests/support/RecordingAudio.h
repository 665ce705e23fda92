#pragma once
// An audio manager that keeps the names of the sounds asked for, for tests that check what was heard.
#include <algorithm>
#include <string>
#include <vector>

#include "game/audio/BaseAudioManager2D.h"

namespace testing_support {

class RecordingAudio final : public game::audio::BaseAudioManager2D {
 public:
  std::vector<std::string> played;
  bool PlaySound(const std::string& soundId) override {
    played.push_back(soundId);
    return true;
  }
  int Count(const std::string& soundId) const {
    return static_cast<int>(std::count(played.begin(), played.end(), soundId));
  }
};

}  // namespace testing_support
