#pragma once
// How a skin can be obtained in the shop, as a bit set. The value 2 is not used. Authored as a list
// of names: "m_flags": ["BuyWithCoins", "WatchRV"].
#include <cstdint>
#include <utility>

namespace game::skins {

enum class SkinFlags : int32_t { None = 0, BuyWithCoins = 1, WatchRV = 4 };

constexpr SkinFlags operator|(SkinFlags a, SkinFlags b) {
  return static_cast<SkinFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr SkinFlags operator&(SkinFlags a, SkinFlags b) {
  return static_cast<SkinFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

}  // namespace game::skins

namespace engine::content {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::skins::SkinFlags> {
  using F = game::skins::SkinFlags;
  static constexpr std::pair<const char*, F> names[] = {
      {"None", F::None}, {"BuyWithCoins", F::BuyWithCoins}, {"WatchRV", F::WatchRV}};
};
}  // namespace engine::content
