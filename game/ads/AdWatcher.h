#pragma once
// What a screen holds to get one full-screen ad of one unit shown: it asks the ad manager under a
// placement name, follows that request through the ad events on the bus and calls its owner back
// when the ad was shown, failed to display (the manager shows it again by itself, a close follows),
// was given up (the request could not be carried out; no close follows) or closed. Every event is
// ignored while no accepted request waits, and every event of another ad id.
//
// RewardedAdWatcher and UnrewardedAdWatcher differ only in the shown event they listen to.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "game/ads/AppLovinManager.h"
#include "game/core/EventManager.h"
#include "game/core/events/AdEvents.h"
#include "game/ui/UICallbackList.h"

namespace game::ads {

class AdWatcher : public core::IEventListener {
 public:
  using ClosedCallback = std::function<void(const core::AppLovinClosedAdEvent&)>;

  virtual ~AdWatcher();
  AdWatcher() = default;
  AdWatcher(const AdWatcher&) = delete;
  AdWatcher& operator=(const AdWatcher&) = delete;

  ui::UICallbackList OnAdShown;
  ui::UICallbackList OnFailedToShow;
  // The ad manager gave the request up (AppLovinErrorEvent): the wait is over without a close.
  ui::UICallbackList OnGaveUp;

  bool WaitingOnAd() const { return waitingOnAd_; }
  int AdId() const { return adId_; }
  bool IsCreated() const { return m_isCreated; }

  // Asks the ad manager; true (and waiting) when it took the request.
  bool StartShowAd(const std::string& placementName);
  // The unit has an ad loaded and no show of it is pending or running.
  bool IsAdLoaded() const;
  void Destroy();

  void OnEvent(const core::EventPtr& baseEvent) override;

 protected:
  void CreateWatcher(AppLovinManager* appLovinManager, int adId, ClosedCallback adClosedCallback,
                     uint32_t shownEventId);

 private:
  void Subscribe(bool on);

  bool waitingOnAd_ = false;
  int adId_ = 0;
  ClosedCallback m_adClosedCallback;
  bool m_isCreated = false;
  uint32_t shownEventId_ = 0;
  engine::scene::Ref<AppLovinManager> m_appLovinManager;
};

class RewardedAdWatcher : public AdWatcher {
 public:
  void Create(const std::string& placementName, AppLovinManager* appLovinManager, int adId,
              ClosedCallback adClosedCallback);
  const std::string& placementName() const { return m_placementName; }

 private:
  std::string m_placementName;
};

class UnrewardedAdWatcher : public AdWatcher {
 public:
  void Create(AppLovinManager* appLovinManager, int adId, ClosedCallback adClosedCallback);
};

}  // namespace game::ads
