#pragma once
// The game's one seeded random source. Integer ranges exclude the upper bound, float ranges include
// both bounds, so that authored ranges read the same everywhere.
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::core {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t Seed();

  // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both included.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1], both included.
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();
  static glm::vec2 InsideUnitCircle();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine::core
