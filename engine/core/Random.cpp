/*
 * Draws all random values from one shared 64-bit Mersenne Twister, so the same seed and the same
 * order of calls give the same sequence. An added or removed draw shifts every later result. There
 * is no locking around the engine or the seed.
 */
#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine::core {
namespace {
uint64_t g_seed = 12345;
}

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(g_seed);
  return engine;
}

void Random::InitState(uint64_t seed) {
  g_seed = seed;
  Engine().seed(seed);
}

uint64_t Random::Seed() { return g_seed; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits first, because a range such as INT_MIN to INT_MAX would overflow an int
  // subtraction.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely, independent of the library's distributions.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // `limit` is a multiple of the span. For a span of 10 the top six values of the 64-bit range are
  // redrawn, as they would favour the low remainders.
  uint64_t draw = 0;
  do {
    draw = Engine()();
  } while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24] inclusive so that 1 can be drawn.
  uint64_t bits = Engine()() % ((1ull << 24) + 1);
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>(1ull << 24));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::OnUnitSphere() {
  // Equal steps in z cover equal areas of a sphere, so a uniform z doesn't crowd points at the
  // poles.
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 6.2831853f);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
// 0.125 gives radius 0.5.
glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

glm::vec2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  // Area grows with the square of the radius, so a draw of 0.25 gives radius 0.5.
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine::core
