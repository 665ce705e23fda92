/*
 * Gives each sound name a single spelling that the compiler can check, and gathers the same names
 * in an array for code that needs to walk them. Everything here is constexpr, so the names can be
 * used at any point of start-up.
 */
#pragma once
// Sounds the generic audio manager and the UI framework play; each constant is its own name.
#include <array>

namespace game::audio {

struct BaseSoundNames {
  static constexpr const char* open_messagebox_error = "open_messagebox_error";
  static constexpr const char* open_messagebox_info = "open_messagebox_info";
  static constexpr const char* open_window = "open_window";
  static constexpr const char* close_window_or_messagebox = "close_window_or_messagebox";
  static constexpr const char* button_click = "button_click";
  static constexpr const char* button_click_error = "button_click_error";
  static constexpr const char* toggle = "toggle";
  static constexpr const char* button_click_release = "button_click_release";
  static constexpr const char* skin_unlock = "skin_unlock";
  static constexpr const char* skin_equip = "skin_equip";
  static constexpr const char* skin_unlock_random_tick = "skin_unlock_random_tick";
  static constexpr const char* currency_added_tick = "currency_added_tick";

  // The element type and the size, 12 here, are deduced from the list. A constant added above must
  // also be added here, or a walk over All misses it. The entries are plain pointers: compare them
  // as text, not by address.
  static constexpr std::array All{open_messagebox_error,
                                  open_messagebox_info,
                                  open_window,
                                  close_window_or_messagebox,
                                  button_click,
                                  button_click_error,
                                  toggle,
                                  button_click_release,
                                  skin_unlock,
                                  skin_equip,
                                  skin_unlock_random_tick,
                                  currency_added_tick};
};

}  // namespace game::audio
