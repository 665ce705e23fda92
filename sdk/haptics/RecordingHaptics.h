#pragma once
// Desktop stand-in for the phone's vibration motor: remembers every pulse so runs and tests can see
// them.
#include <vector>

#include "sdk/haptics/IHaptics.h"

namespace sdk::haptics {

class RecordingHaptics final : public IHaptics {
 public:
  void Play(HapticType type) override { played_.push_back(type); }
  const std::vector<HapticType>& played() const { return played_; }

 private:
  std::vector<HapticType> played_;
};

}  // namespace sdk::haptics
