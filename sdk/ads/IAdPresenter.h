#pragma once
// Where a shown full-screen ad appears. The program gives the ad stand-in a presenter that puts the ad
// on screen for a person to watch and close; without one (headless runs, tests) the script decides
// how the ad is watched.
#include <functional>
#include <string>

namespace sdk::ads {

struct AdPresentation {
  std::string unit;
  std::string format;  // "INTER" or "REWARDED"
  std::string placement;
  std::string networkName;
  double watchSeconds = 0.0;  // the ad's length; closing before it ends earns no reward
};

struct AdPresenterCallbacks {
  std::function<void()> clicked;
  // The ad was closed; `watchedToEnd` is false when it was closed before its length had passed.
  std::function<void(bool watchedToEnd)> closed;
};

class IAdPresenter {
 public:
  virtual ~IAdPresenter() = default;
  // Puts the ad on screen; `callbacks` run on the main thread, `closed` exactly once.
  virtual void Present(const AdPresentation& presentation, AdPresenterCallbacks callbacks) = 0;
};

}  // namespace sdk::ads
