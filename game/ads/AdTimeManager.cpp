/*
 * Decides when ads and the review prompt may appear, by weighing the time since the last close,
 * the levels completed and the reachability against the threshold fields. Close events from the
 * bus reach OnEvent, which stamps one of two in-memory times, and the IsAllowed methods read them
 * back through Since. Create has to run before those events are heard, because it registers the
 * listener. The review prompt is paced by a stored UTC date instead, so its wait carries over a
 * restart.
 */
#include "game/ads/AdTimeManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/events/AdEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReviewPrompt.h"

namespace game::ads {

using engine::core::Log;

AdTimeManager* AdTimeManager::s_instance = nullptr;

namespace {
// 0001-01-01 to 1970-01-01 in ticks of 100 ns, and the flag that marks a date as UTC.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kUtcKindFlag = int64_t{1} << 62;
constexpr int64_t kTicksMask = (int64_t{1} << 62) - 1;
constexpr int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
}  // namespace

AdTimeManager* AdTimeManager::Instance() { return s_instance; }

void AdTimeManager::Awake() {
  // The first component to wake takes the slot, but a later Create on another one replaces it.
  if (!s_instance) s_instance = this;
}

void AdTimeManager::OnDestroy() {
  if (listening_) core::EventManager::RemoveListener(this, core::AppLovinClosedAdEvent::ID);
  listening_ = false;
  if (s_instance == this) s_instance = nullptr;
}

float AdTimeManager::Now() { return static_cast<float>(engine::time::Time::realtimeSinceStartup()); }

// A stamp of exactly 0 means the ad has not closed in this run; kNever then passes the "less than
// threshold" tests, so a fresh run is not held back.
float AdTimeManager::Since(float time) { return time == 0.0f ? kNever : Now() - time; }

// Runs once; a second call is ignored, its id included. With m_interStartTimerOnGameStartup set,
// start-up counts as an interstitial close, so the first interstitial has to wait out
// interstitial_timer as well.
void AdTimeManager::Create(int adIdRewarded) {
  if (isCreated_) return;
  isCreated_ = true;
  s_instance = this;
  m_adIdRewarded = adIdRewarded;
  if (m_interStartTimerOnGameStartup) SetTimeLastInterstitialAdClosedNow();
  core::EventManager::AddListener(this, core::AppLovinClosedAdEvent::ID);
  listening_ = true;
}

void AdTimeManager::OnEvent(const core::EventPtr& baseEvent) {
  if (baseEvent->id != core::AppLovinClosedAdEvent::ID) return;
  if (core::As<core::AppLovinClosedAdEvent>(baseEvent).adId == m_adIdRewarded) {
    SetTimeLastRewardedAdClosedNow();
  } else {
    SetTimeLastInterstitialAdClosedNow();
  }
}

bool AdTimeManager::HasInternetReachability() const {
  return network_ && network_->reachability() != sdk::network::Reachability::NotReachable;
}

engine::platform::Preferences& AdTimeManager::Prefs() const {
  return preferences_ ? *preferences_ : engine::platform::Preferences::Shared();
}

std::chrono::system_clock::time_point AdTimeManager::UtcNow() const {
  return utcNow_ ? utcNow_() : std::chrono::system_clock::now();
}

bool AdTimeManager::IsAllowedToShowInterstitialAd() const {
  if (ad_inter == 0) return false;
  if (GetLevelsCompletedCount() < min_level_interstitial) return false;
  // A gap equal to the threshold is enough: with 15, a close at 100 s still blocks at 110 s (10 <
  // 15) and no longer at 115 s.
  if (TimeSinceLastInterstitialAdClosed() < static_cast<float>(interstitial_timer)) return false;
  if (TimeSinceLastRewardedAdClosed() < static_cast<float>(rv_inter_delay)) return false;
  if (!HasInternetReachability()) return false;
  ui::UIManager* ui = ui::UIManager::Instance();
  return ui && ui->IsPrivacyPolicyDone();
}

bool AdTimeManager::IsAllowedToShowRewardedAd() const {
  if (ad_reward == 0) return false;
  if (TimeSinceLastRewardedAdClosed() < static_cast<float>(ad_reward_frequency)) return false;
  // A rewarded ad that is already loaded may be offered offline; the interstitial rule has no such
  // exception.
  return HasInternetReachability() || IsRewardedAdLoaded();
}

bool AdTimeManager::IsAllowedToShowReviewPrompt() const {
  if (review_prompt_enabled == 0) return false;
  // The stored flag counts only for the custom prompt, and there a non-zero value blocks whatever
  // the time or level.
  if (m_useCustomReviewPrompt && Prefs().GetInt(ui::UIReviewPrompt::m_playerPrefKeyReviewPrompt, 0) != 0) return false;
  if (GetLevelsCompletedCount() < review_prompt_min_levels_completed) return false;
  return TimeSinceLastReviewPrompt() >= static_cast<float>(review_prompt_frequency);
}

void AdTimeManager::ShowReviewPromptIfAllowed() {
  if (!IsAllowedToShowReviewPrompt()) return;
  // Both marks are written before the UI is looked up, so an attempt that finds no UI manager
  // still restarts the frequency wait.
  SetTimeLastReviewPromptNow();
  SaveHasSeenReviewPrompt();
  Log::Info("android request review via custom window");
  ui::UIManager* ui = ui::UIManager::Instance();
  if (!ui) {
    Log::Warning("AdTimeManager: ShowReviewPromptIfAllowed: no UI manager; the prompt is not shown");
    return;
  }
  ui->AddUIElement(m_reviewPromptPrefab, ui::UILifeTime::Permanent, false,
                   static_cast<ui::UILayer>(m_reviewPromptUILayer));
}

void AdTimeManager::SetTimeLastInterstitialAdClosedNow() { m_timeLastInterstitialAdClosed = Now(); }

void AdTimeManager::SetTimeLastRewardedAdClosedNow() { m_timeLastRewardedAdClosed = Now(); }

void AdTimeManager::SetTimeLastReviewPromptNow() {
  engine::platform::Preferences& prefs = Prefs();
  prefs.SetString(m_timeLastReviewPromptKey, std::to_string(ToBinaryUtc(UtcNow())));
  prefs.Save();
}

float AdTimeManager::TimeSinceLastInterstitialAdClosed() const { return Since(m_timeLastInterstitialAdClosed); }

float AdTimeManager::TimeSinceLastRewardedAdClosed() const { return Since(m_timeLastRewardedAdClosed); }

float AdTimeManager::TimeSinceLastReviewPrompt() const {
  std::optional<std::chrono::system_clock::time_point> last =
      FromBinaryText(Prefs().GetString(m_timeLastReviewPromptKey, "0"));
  if (!last) return kNever;
  return std::chrono::duration<float>(UtcNow() - *last).count();
}

int64_t AdTimeManager::ToBinaryUtc(std::chrono::system_clock::time_point time) {
  const int64_t unixTicks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(time.time_since_epoch())
          .count();
  // Ticks up to kMaxTicks stay below bit 62, so the OR adds the flag without touching them: Unix
  // time 0 becomes 621355968000000000 with bit 62 set, which is 5233041986427387904.
  return (unixTicks + kTicksAtUnixEpoch) | kUtcKindFlag;
}

std::optional<std::chrono::system_clock::time_point> AdTimeManager::FromBinaryText(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number within the int64 range: "12x", an empty text and an overflow
  // all fail, and 0 is the default that stands for no date.
  if (error != std::errc() || rest != end || value == 0) return std::nullopt;
  const int64_t ticks = value & kTicksMask;
  if (ticks > kMaxTicks) return std::nullopt;
  const auto sinceEpoch = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>(ticks - kTicksAtUnixEpoch);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

}  // namespace game::ads
