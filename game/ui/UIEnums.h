#pragma once
// How the game describes its UI elements: the layer an element is drawn on, how long it lives, what
// it does at the end of its closing, how a window animates and what a tap outside a window does.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/content/JsonReader.h"

namespace game::ui {

// A higher layer is drawn above a lower one. Values between the named ones are allowed (the review
// prompt's layer comes from the ad pacing's configuration, 10000 by default).
enum class UILayer : int32_t {
  BlackBackground = -1,
  Default = 0,
  ComboHitFeedback = 1,
  WeaponSelection = 2,
  PopupWindow = 3,  // the lowest layer counted as a popup
  FloatingRV = 4,
  RewardReceived = 5,
  MessageBox = 6,
  ReviewPrompt = 7,
  PrivacyPolicy = 8,
  Debug = 9,  // the first layer above the popup range
};

enum class UILifeTime : int32_t {
  Permanent = 0,     // survives scene changes
  CurrentScene = 1,  // destroyed when the active scene changes
};

enum class FinalAction : int32_t {
  None = 0,
  DisableSelf = 1,  // deactivate the object; it can be opened again
  DestroySelf = 2,
  Loop = 3,  // handled like None
};

enum class WndAnimationType : int32_t {
  None = 0,            // closing finishes at once
  WindowAnimator = 1,  // closing finishes at the window's next update
  StateAnimator = 2,   // an Animator on the window plays open and close states
};

enum class WndOutOfBoundsReaction : int32_t {
  None = 0,
  Disable = 1,  // a tap outside deactivates the window through the UI manager
  Destroy = 2,  // a tap outside removes it through the UI manager
};

inline int LayerValue(UILayer layer) { return static_cast<int>(layer); }

}  // namespace game::ui

template <>
struct engine::content::EnumNames<game::ui::WndAnimationType> {
  static constexpr std::array names{std::pair{"None", game::ui::WndAnimationType::None},
                                    std::pair{"WindowAnimator", game::ui::WndAnimationType::WindowAnimator},
                                    std::pair{"StateAnimator", game::ui::WndAnimationType::StateAnimator}};
};
template <>
struct engine::content::EnumNames<game::ui::WndOutOfBoundsReaction> {
  static constexpr std::array names{std::pair{"None", game::ui::WndOutOfBoundsReaction::None},
                                    std::pair{"Disable", game::ui::WndOutOfBoundsReaction::Disable},
                                    std::pair{"Destroy", game::ui::WndOutOfBoundsReaction::Destroy}};
};
