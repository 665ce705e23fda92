#pragma once
// The pacing rules of ads and of the review prompt: whether an interstitial may show now, whether
// rewarded ads may be offered, and whether the review prompt may open. The thresholds are plain
// fields with built-in defaults that the remote variables overwrite at start-up. The last close of an
// interstitial and of a rewarded ad are kept in memory for this run (seconds of real time since the
// app started; 0 = never); the last review prompt is kept in the persistent preferences as a UTC date
// in the 64-bit binary form (bits 0-61 ticks of 100 ns since 0001-01-01, bit 62 set: UTC).
//
// A derived class answers the game's questions (levels completed, review seen, rewarded ad loaded).
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/scene/Component.h"
#include "game/core/EventManager.h"
#include "game/ui/UIPrefab.h"
#include "sdk/network/INetwork.h"

namespace game::ads {

class AdTimeManager : public engine::scene::Component, public core::IEventListener {
 public:
  static constexpr const char* m_timeLastReviewPromptKey = "time_last_review_prompt";
  static constexpr float kNever = std::numeric_limits<float>::max();

  // Thresholds; the remote variables may overwrite those with a key.
  int ad_inter = 1;
  int ad_reward = 1;
  int ad_banner = 1;  // kept; no rule reads it
  int min_level_interstitial = 3;
  int interstitial_timer = 15;
  bool m_interStartTimerOnGameStartup = false;
  int ad_reward_frequency = 0;
  int rv_inter_delay = 0;
  int review_prompt_enabled = 1;
  int review_prompt_min_levels_completed = 2;
  int review_prompt_frequency = 180;
  bool m_useCustomReviewPrompt = true;
  ui::UIPrefab m_reviewPromptPrefab = ui::UIPrefab::Missing("UIReviewPrompt");
  int m_reviewPromptUILayer = 10000;

  // The pacing component of the running game; null before one woke.
  static AdTimeManager* Instance();

  // Where reachability comes from, the preferences the review date lives in (the shared store when
  // unset) and the UTC clock (the system clock when unset).
  void SetNetwork(const sdk::network::INetwork* network) { network_ = network; }
  void SetPreferences(engine::platform::Preferences* preferences) { preferences_ = preferences; }
  void SetUtcNow(std::function<std::chrono::system_clock::time_point()> now) { utcNow_ = std::move(now); }

  void Create(int adIdRewarded);
  bool IsCreated() const { return isCreated_; }

  virtual int GetLevelsCompletedCount() const = 0;
  virtual bool HasSeenReviewPrompt() const = 0;
  virtual void SaveHasSeenReviewPrompt() = 0;
  virtual bool IsRewardedAdLoaded() const = 0;
  virtual bool IsAllowedToShowInterstitialAd() const;
  virtual bool IsAllowedToShowRewardedAd() const;
  virtual bool IsAllowedToShowReviewPrompt() const;
  void OnEvent(const core::EventPtr& baseEvent) override;

  void ShowReviewPromptIfAllowed();
  void SetTimeLastInterstitialAdClosedNow();
  void SetTimeLastRewardedAdClosedNow();
  void SetTimeLastReviewPromptNow();

  float TimeSinceLastInterstitialAdClosed() const;
  float TimeSinceLastRewardedAdClosed() const;
  // Seconds from the stored review date to now (UTC); kNever when none or unreadable.
  float TimeSinceLastReviewPrompt() const;

  // The binary date form of a UTC time, and back (nothing for a text that is no such date).
  static int64_t ToBinaryUtc(std::chrono::system_clock::time_point time);
  static std::optional<std::chrono::system_clock::time_point> FromBinaryText(const std::string& text);

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool HasInternetReachability() const;
  engine::platform::Preferences& Prefs() const;
  std::chrono::system_clock::time_point UtcNow() const;

  float m_timeLastRewardedAdClosed = 0.0f;
  float m_timeLastInterstitialAdClosed = 0.0f;
  int m_adIdRewarded = 1;

 private:
  static float Now();
  static float Since(float time);

  const sdk::network::INetwork* network_ = nullptr;
  engine::platform::Preferences* preferences_ = nullptr;
  std::function<std::chrono::system_clock::time_point()> utcNow_;
  bool isCreated_ = false;
  bool listening_ = false;

  static AdTimeManager* s_instance;
};

}  // namespace game::ads
