#pragma once
// A button that offers a reward for watching an ad, as the screens hold it. The create type tells an
// owner how to wire Create: ClickedClosedWithResult (the first callback runs on the tap, the second
// when the ad closes, with whether it was watched) or RewardReceivedClickedClosed (the first callback
// is the reward handler and no close callback is passed).
#include <functional>

namespace game::ads {

enum class RewardedAdButtonCreateType { ClickedClosedWithResult = 0, RewardReceivedClickedClosed = 1 };

class IRewardedAdButton {
 public:
  virtual ~IRewardedAdButton() = default;
  virtual RewardedAdButtonCreateType GetCreateType() const = 0;
  virtual void Create(std::function<void()> onClicked, std::function<void(bool watched)> onClosed) = 0;
  virtual void SetInteractable(bool interactable) = 0;
};

}  // namespace game::ads
