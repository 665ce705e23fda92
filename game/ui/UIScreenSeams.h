#pragma once
// What the UI manager asks of the screens it sequences. Each screen implements the interface of its
// role on its window component; the manager finds it on the element it opened and skips the call
// (with a log line) when the element does not carry it.
//
//   class WinWindow : public game::ui::UIWindow, public game::ui::IWinWindow { ... };
#include "game/data/Reward.h"
#include "game/tutorial/SliceTutorialViewData.h"

namespace game::ui {

// The lobby: its buttons hide while the weapon selection is open; its tutorial hints follow the weapon.
class ILobbyWindow {
 public:
  virtual ~ILobbyWindow() = default;
  virtual void ShowButtons() = 0;
  virtual void HideButtons() = 0;
  virtual void UpdateToWeaponSelection() = 0;
};

// The in-game HUD: the slice tutorial's view.
class IGameWindow {
 public:
  virtual ~IGameWindow() = default;
  virtual void SliceTutorialTriggerEnterListener(const tutorial::SliceTutorialViewData& sliceTutorialViewData) = 0;
  virtual void SliceTutorialTriggerExitListener() = 0;
};

// The win window: the skin that the level progress unlocks next, and how far along it is.
class IWinWindow {
 public:
  virtual ~IWinWindow() = default;
  virtual void Create(int skinIndex, float progress, float prevProgress) = 0;
};

// The keep-skin offer after a try-skin level.
class IKeepSkinWindow {
 public:
  virtual ~IKeepSkinWindow() = default;
  virtual void Enable(const data::Reward& reward) = 0;
};

// The shop: settles what it can offer whenever it is opened (also at the manager's start-up).
class IShopWindow {
 public:
  virtual ~IShopWindow() = default;
  virtual void Enable() = 0;
};

// The reward-received window: shows what was granted.
class IRewardReceivedWindow {
 public:
  virtual ~IRewardReceivedWindow() = default;
  virtual void Create(const data::Reward& reward) = 0;
};

}  // namespace game::ui
