/*
 * Defines the key identifiers and a table pairing each with its name as text. InputState uses the
 * numeric values directly as indices into an array of kKeyCount entries, so the enum's layout also
 * fixes that array's layout.
 */
#pragma once
// Keys the game can ask about. Letters and digits are contiguous so backends can map them by offset.
#include <utility>

namespace engine::input {

// Values run from 0 without gaps. A new key belongs before Count, so that Valid accepts it, and
// needs its own row in the names table below.
enum class KeyCode {
  None = 0,
  Escape,
  Backspace,
  Space,
  Return,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  // A is 10, so a letter's offset from A gives its key: D is 10 + 3 = 13.
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// Currently 58, counting None, whose slot 0 exists but is never reached because Valid rejects it.
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

}  // namespace engine::input

namespace engine::content {
// Declared without a body, so using it for an enum that has no specialisation fails to compile.
template <class E>
struct EnumNames;
template <>
struct EnumNames<input::KeyCode> {
  using K = input::KeyCode;
  // Count has no row because it is a bound, not a key. The compiler does not notice a key missing
  // here.
  static constexpr std::pair<const char*, K> names[] = {
      {"None", K::None},       {"Escape", K::Escape},         {"Backspace", K::Backspace}, {"Space", K::Space},
      {"Return", K::Return},   {"Tab", K::Tab},               {"LeftArrow", K::LeftArrow}, {"RightArrow", K::RightArrow},
      {"UpArrow", K::UpArrow}, {"DownArrow", K::DownArrow},   {"A", K::A},                 {"B", K::B},
      {"C", K::C},             {"D", K::D},                   {"E", K::E},                 {"F", K::F},
      {"G", K::G},             {"H", K::H},                   {"I", K::I},                 {"J", K::J},
      {"K", K::K},             {"L", K::L},                   {"M", K::M},                 {"N", K::N},
      {"O", K::O},             {"P", K::P},                   {"Q", K::Q},                 {"R", K::R},
      {"S", K::S},             {"T", K::T},                   {"U", K::U},                 {"V", K::V},
      {"W", K::W},             {"X", K::X},                   {"Y", K::Y},                 {"Z", K::Z},
      {"Alpha0", K::Alpha0},   {"Alpha1", K::Alpha1},         {"Alpha2", K::Alpha2},       {"Alpha3", K::Alpha3},
      {"Alpha4", K::Alpha4},   {"Alpha5", K::Alpha5},         {"Alpha6", K::Alpha6},       {"Alpha7", K::Alpha7},
      {"Alpha8", K::Alpha8},   {"Alpha9", K::Alpha9},         {"F1", K::F1},               {"F2", K::F2},
      {"F3", K::F3},           {"F4", K::F4},                 {"F5", K::F5},               {"F6", K::F6},
      {"F7", K::F7},           {"F8", K::F8},                 {"F9", K::F9},               {"F10", K::F10},
      {"F11", K::F11},         {"F12", K::F12}};
};
}  // namespace engine::content
