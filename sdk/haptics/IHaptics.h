#pragma once
// The haptics library: short impact pulses.
namespace sdk::haptics {

enum class HapticType { LightImpact = 0, MediumImpact = 1, HeavyImpact = 2 };

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Play(HapticType type) = 0;
};

}  // namespace sdk::haptics
