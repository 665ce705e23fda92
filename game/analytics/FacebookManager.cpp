/*
 * Turns bus events, ad placement calls and level callbacks into named events with parameters, and
 * passes them on through one queue. Awake hooks the component up to its sources and OnDestroy
 * unhooks it; in between, the handlers call LogAppEvent, which only appends, and Update drains the
 * queue. Level reports share AddLevelInfos, which reads the save data and the level list, so the
 * order in which counters change around it matters. The start time set in OnGameplayStart is what
 * later finish and focus-loss records measure from.
 */
#include "game/analytics/FacebookManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/events/AdEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"
#include "game/skins/SkinSystem.h"

namespace game::analytics {

using engine::core::Log;
using sdk::analytics::Parameters;

FacebookManager* FacebookManager::s_instance = nullptr;

namespace {
// There is no default case; the return after the switch catches any other value and reports it as
// easy. The three name functions after this one work the same way, each with its own fallback.
const char* DifficultyName(data::LevelDifficulty difficulty) {
  switch (difficulty) {
    case data::LevelDifficulty::Easy:
      return "easy";
    case data::LevelDifficulty::Normal:
      return "normal";
    case data::LevelDifficulty::Hard:
      return "hard";
  }
  return "easy";
}

const char* IconName(data::LevelIcon icon) {
  switch (icon) {
    case data::LevelIcon::Normal:
      return "normal";
    case data::LevelIcon::Bonus:
      return "bonus";
    case data::LevelIcon::Boss:
      return "boss";
    case data::LevelIcon::WeaponAbility:
      return "weaponability";
  }
  return "normal";
}

const char* AdResultName(AdEventResult result) {
  switch (result) {
    case AdEventResult::None:
      return "none";
    case AdEventResult::Watched:
      return "watched";
    case AdEventResult::Canceled:
      return "canceled";
    case AdEventResult::Clicked:
      return "clicked";
  }
  return "none";
}

const char* FinishResultName(LevelFinishResultType type) {
  switch (type) {
    case LevelFinishResultType::Win:
      return "win";
    case LevelFinishResultType::Lose:
      return "lose";
    // A restart is reported as leaving the level, the same word the fallback uses.
    case LevelFinishResultType::Restart:
      return "leave";
    case LevelFinishResultType::GameClose:
      return "game_closed";
  }
  return "leave";
}

// Looks the list up on each call and gives null while the manager or its loader is absent. The
// vector belongs to the loader, so callers use it at once and do not keep the pointer.
const std::vector<data::LevelData>* LevelList() {
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  return loader ? &loader->LevelsData() : nullptr;
}

// Seconds as the report gives them: whole seconds, fraction dropped. Values read back from the save
// file may be anything, so they are kept to what an int holds.
long long WholeSeconds(double seconds) {
  // NaN, infinity, zero and negative values end here as 0, since converting a NaN to an integer is
  // undefined. Of the rest, 12.9 gives 12 and 3000000000.0 is cut to 2147483647.
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
  const double max = static_cast<double>(std::numeric_limits<int32_t>::max());
  return static_cast<long long>(std::floor(std::min(seconds, max)));
}
}  // namespace

// Awake and OnDestroy both walk this one list, so what is subscribed is also unsubscribed. A new
// event needs its id here and a case in OnEvent.
const std::vector<uint32_t>& FacebookManager::ListenedEvents() {
  static const std::vector<uint32_t> ids{core::AppLovinBannerAdEvent::ID,     core::SkinUnlockedEvent::ID,
                                         core::Event_ReviewPrompt::ID,        core::LoseScreenRetryEvent::ID,
                                         core::AppLovinStartShowAdEvent::ID, core::SliceTutorialStartEvent::ID};
  return ids;
}

void FacebookManager::Awake() {
  if (s_instance && s_instance != this) {
    Log::Warning("FacebookManager: Awake: a reporter exists already; this one stays silent");
    // registered_ stays false and the listener id stays -1, so OnDestroy has nothing to
    // unsubscribe for this instance.
    return;
  }
  s_instance = this;
  SetAdEventReporter(this);
  for (uint32_t id : ListenedEvents()) core::EventManager::AddListener(this, id);
  registered_ = true;
  gameplayStartListener_ = flow::LevelManager::AddGameplayStartListener([this] { OnGameplayStart(); });
}

void FacebookManager::OnDestroy() {
  if (registered_) {
    for (uint32_t id : ListenedEvents()) core::EventManager::RemoveListener(this, id);
    registered_ = false;
  }
  // The registered lambda captures this, so it has to be removed before the object goes; -1 means
  // none is registered.
  if (gameplayStartListener_ >= 0) {
    flow::LevelManager::RemoveGameplayStartListener(gameplayStartListener_);
    gameplayStartListener_ = -1;
  }
  // What is still queued is not lost with the component (the app is going away).
  DeliverQueue();
  // Both pointers are cleared only when they point here, so the end of a second instance does not
  // unhook the active one.
  if (CurrentAdEventReporter() == this) SetAdEventReporter(nullptr);
  if (s_instance == this) s_instance = nullptr;
}

void FacebookManager::Update() { DeliverQueue(); }

// Without an analytics service the events stay queued and go out on the first frame that has one.
// The Services object must outlive this component, because OnDestroy delivers through it too.
void FacebookManager::DeliverQueue() {
  sdk::analytics::IGameAnalytics* analytics = services_ ? services_->gameAnalytics.get() : nullptr;
  if (!analytics || m_eventQueue.empty()) return;
  while (!m_eventQueue.empty()) {
    // The event leaves the queue before it is reported, so one logged from inside ReportEvent
    // joins the back and is sent by the same loop.
    AppEvent event = std::move(m_eventQueue.front());
    m_eventQueue.pop_front();
    analytics->ReportEvent(event.appEventId, event.parameters);
  }
  // One send request covers the whole batch; the early return above avoids asking when nothing was
  // queued.
  analytics->Flush();
}

// Stores a copy and touches no service, so it works before SetServices has been called.
void FacebookManager::LogAppEvent(const std::string& eventName, const Parameters& parameters) {
  m_eventQueue.push_back({eventName, parameters});
}

void FacebookManager::Setup() {
  sdk::activation::IAppActivation* activation = services_ ? services_->activation.get() : nullptr;
  if (!activation) {
    Log::Warning("FacebookManager: Setup: no app activation service");
    return;
  }
  if (activation->IsInitialized()) {
    Log::Info("[SDK] Facebook::Activate()");
    activation->ActivateApp();
    return;
  }
  Log::Info("[SDK] Facebook::Init()");
  // Init may answer after this component is destroyed. The lambda therefore holds a Ref and checks
  // it before setting the flag, where a captured this would dangle.
  engine::scene::Ref<FacebookManager> self(this);
  activation->Init([self, activation] {
    activation->ActivateApp();
    if (FacebookManager* manager = self.Get()) manager->m_initialized = true;
  });
}

void FacebookManager::OnApplicationPause(bool paused) {
  // Only a resume counts, and only once the game manager reports the SDK as initialised; before
  // that, a resume does not trigger Setup.
  if (!paused && flow::GameManager::IsFacebookInitialized()) Setup();
}

void FacebookManager::OnApplicationFocus(bool focused) {
  // Works on losing focus only, and not before both managers exist, so an early focus change does
  // not overwrite the stored values.
  if (focused || !flow::GameManager::Instance() || !flow::LevelManager::Instance()) return;
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  if (!save) return;
  // Kept for the "game_closed" report at the next start, should the app not come back.
  save->Data().timeSpentToLevelFinishOnGameClose =
      static_cast<float>(engine::time::Time::unscaledTime() - m_timeLevelStarted);
  save->Data().progressToLevelFinishOnGameClose = PlayerPathProgress();
  save->Save();
}

int FacebookManager::CurrentLevelIndex() const {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  if (!save) return 0;
  const std::vector<data::LevelData>* levels = LevelList();
  // The list size goes along so that the save data can relate its index to the levels there are; 0
  // is passed when no list is loaded.
  return save->Data().LevelIndex(levels ? static_cast<int>(levels->size()) : 0);
}

float FacebookManager::PlayerPathProgress() {
  flow::GameManager* manager = flow::GameManager::Instance();
  player::Player* player = manager ? manager->Player() : nullptr;
  player::SplineMovement* movement = player ? player->splineMovement.Get() : nullptr;
  return movement ? movement->Progress() : 0.0f;
}

void FacebookManager::AddLevelInfos(Parameters& parameters, int levelIndex) const {
  if (levelIndex < 0) return;
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  // Stands in when there is no save data, so the counters below still have default values to
  // report.
  static const data::SaveData kFresh;
  const data::SaveData& saved = save ? save->Data() : kFresh;
  const std::vector<data::LevelData>* levels = LevelList();
  const int levelsCount = levels ? static_cast<int>(levels->size()) : 0;
  // An index past the end gives null instead of reading outside the vector: with 40 levels, index
  // 39 is the last that finds one. The report then carries five keys instead of eight.
  const data::LevelData* level =
      levelIndex < levelsCount ? &(*levels)[static_cast<size_t>(levelIndex)] : nullptr;
  if (!level) {
    Log::Warning("FacebookManager: AddLevelInfos: no level " + std::to_string(levelIndex) +
                 " in the level list; its name, difficulty and type are left out");
  }
  // Comes from the saved count, not from levelIndex: an m_levelCount of 12 gives level_number 13.
  // A win must therefore be reported before the level is counted, or the number would be one too
  // high.
  parameters.emplace_back("level_number", static_cast<long long>(saved.m_levelCount) + 1);
  if (level) parameters.emplace_back("level_name", level->Name);
  // At least 1 is sent, even when no gameplay start has been counted yet.
  parameters.emplace_back("level_count", std::max<long long>(1, saved.m_gameplayStartCount));
  if (level) parameters.emplace_back("level_diff", std::string(DifficultyName(level->Difficulty)));
  parameters.emplace_back("level_loop", static_cast<long long>(saved.LevelLoop(levelsCount)) + 1);
  parameters.emplace_back("level_random", false);
  if (level) parameters.emplace_back("level_type", std::string(IconName(level->Icon)));
  parameters.emplace_back("game_mode", std::string("classic"));
}

void FacebookManager::OnGameplayStart() {
  // Set before the save data check, so a later finish measures from this start even when the start
  // itself goes unreported.
  m_timeLevelStarted = engine::time::Time::unscaledTime();
  m_continueCount = 0;
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  if (!save) {
    Log::Warning("FacebookManager: OnGameplayStart: no save data; the level start is not reported");
    return;
  }
  // Raised before AddLevelInfos reads it, so that this start is included: the first one turns 0
  // into 1 and reports level_count 1.
  save->Data().m_gameplayStartCount += 1;
  // SendAdEvent reads this index later to name the level an ad belongs to.
  save->Data().m_lastStartedLevelIndex = CurrentLevelIndex();
  save->Save();
  Parameters parameters;
  AddLevelInfos(parameters, save->Data().m_lastStartedLevelIndex);
  LogAppEvent("level_start", parameters);
  // Runs after the parameters are built, so whatever it changes in the save data does not show in
  // this report.
  save->IncreaseLevelStartCounter();
  save->Save();
}

// For GameClose, time and progress come from what OnApplicationFocus stored in the save data,
// since the level's own clock and player are from an earlier run. The other results are measured
// live.
void FacebookManager::SendLevelFinish(int levelIndex, LevelFinishResultType type) {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  double time = 0.0;
  double progress = 0.0;
  if (type == LevelFinishResultType::GameClose) {
    // Read back from the file: a damaged or foreign record may hold anything.
    time = save ? save->Data().timeSpentToLevelFinishOnGameClose : 0.0f;
    progress = save ? save->Data().progressToLevelFinishOnGameClose : 0.0f;
    if (!std::isfinite(time) || time < 0.0) time = 0.0;
    if (!std::isfinite(progress)) progress = 0.0;
    // Keeps the percentage below within 0 to 100, whatever the record held.
    progress = std::clamp(progress, 0.0, 1.0);
  } else {
    time = engine::time::Time::unscaledTime() - m_timeLevelStarted;
    progress = PlayerPathProgress();
  }
  Parameters parameters;
  parameters.emplace_back("result", std::string(FinishResultName(type)));
  parameters.emplace_back("time", WholeSeconds(time));
  // Progress is rounded up while time is rounded down: 0.421 gives 43, and 1.0 gives 100.
  parameters.emplace_back("progress",
                          static_cast<long long>(std::ceil(static_cast<float>(progress) * 100.0f)));
  parameters.emplace_back("continue", static_cast<long long>(m_continueCount));
  AddLevelInfos(parameters, levelIndex);
  LogAppEvent("level_finish", parameters);
  // The event is queued with or without save data; only the counter needs it. It follows
  // AddLevelInfos so that the report shows the state before the change.
  if (save) {
    save->IncreaseLevelFinishCounter();
    save->Save();
  }
  m_continueCount = 0;
}

void FacebookManager::OnLevelCompleted(const core::LevelCompletedEvent& evt) {
  SendLevelFinish(evt.levelIndex, LevelFinishResultType::Win);
}

void FacebookManager::OnLevelRestart(int levelIndex) { SendLevelFinish(levelIndex, LevelFinishResultType::Restart); }

// Placement, connection and ad type are common to the reported ad events; the action then picks
// the event name and the result text. Parameters are ordered, so new ones should be added with
// that in mind.
void FacebookManager::SendAdEvent(AdEventType type, AdEventAction action, AdEventResult result,
                                  const std::string& placement, std::optional<bool> overrideIsReady) {
  if (type == AdEventType::Banner) return;
  Parameters parameters;
  parameters.emplace_back("placement", placement);
  sdk::network::INetwork* network = services_ ? services_->network.get() : nullptr;
  parameters.emplace_back("connection",
                          network && network->reachability() != sdk::network::Reachability::NotReachable);
  int levelIndex = 0;
  if (data::SaveDataManager* save = flow::GameManager::SaveDataManager()) {
    // Only a stored index above 0 is taken; otherwise the current level is used. The value matters
    // for Closed alone, the one action that adds level keys.
    levelIndex = save->Data().m_lastStartedLevelIndex > 0 ? save->Data().m_lastStartedLevelIndex : CurrentLevelIndex();
  }
  const bool rewarded = type == AdEventType::Rewarded;
  parameters.emplace_back("ad_type", std::string(rewarded ? "rewarded" : "interstitial"));
  // Calling an empty std::function throws, hence the test. An override from the caller replaces
  // the answer, and only the Clicked action reports it.
  bool isReady = isAdReady_ ? isAdReady_(rewarded) : false;
  if (overrideIsReady) isReady = *overrideIsReady;
  switch (action) {
    case AdEventAction::Clicked:
      parameters.emplace_back("result", std::string(isReady ? "success" : "not_available"));
      LogAppEvent("video_ads_available", parameters);
      break;
    case AdEventAction::Shown:
      parameters.emplace_back("result", std::string("start"));
      LogAppEvent("video_ads_started", parameters);
      break;
    case AdEventAction::Closed:
      parameters.emplace_back("result", std::string(AdResultName(result)));
      AddLevelInfos(parameters, levelIndex);
      LogAppEvent("video_ads_watch", parameters);
      break;
    // Shares its event name with Shown, so the result alone, "fail" or "start", tells the two
    // apart.
    case AdEventAction::FailedToShow:
      parameters.emplace_back("result", std::string("fail"));
      LogAppEvent("video_ads_started", parameters);
      break;
  }
}

void FacebookManager::OnEvent(const core::EventPtr& baseEvent) {
  using namespace game::core;
  switch (baseEvent->id) {
    case AppLovinBannerAdEvent::ID: {
      // Banners are not reported; the call stays so that the rule lives in one place.
      const auto& banner = As<AppLovinBannerAdEvent>(baseEvent);
      AdEventAction action = banner.type == static_cast<int>(BannerAdEventType::Clicked) ? AdEventAction::Clicked
                             : banner.type == static_cast<int>(BannerAdEventType::Loaded)
                                 ? AdEventAction::Shown
                                 : AdEventAction::FailedToShow;
      SendAdEvent(AdEventType::Banner, action, AdEventResult::None, "banner");
      break;
    }
    case SkinUnlockedEvent::ID: {
      const auto& unlocked = As<SkinUnlockedEvent>(baseEvent);
      skins::SkinSystem* skins = skins::SkinSystem::Instance();
      // The catalogue is asked first, so GetSkinData is called only for an index it knows.
      if (!skins || !skins->HasSkinData(unlocked.skinIndex)) {
        Log::Warning("FacebookManager: OnEvent: unlocked skin " + std::to_string(unlocked.skinIndex) +
                     " is not in the catalogue; not reported");
        break;
      }
      const skins::SkinData& skin = skins->GetSkinData(unlocked.skinIndex);
      Parameters parameters;
      // There are two report names: any category other than the sword one is sent as "trail".
      parameters.emplace_back("skin_type",
                              std::string(skin.m_category == skins::skin_category_sword ? "sword" : "trail"));
      parameters.emplace_back("skin_name", skin.m_name);
      parameters.emplace_back("unlock_type", unlocked.unlockSource);
      LogAppEvent("skin_unlock", parameters);
      break;
    }
    case Event_ReviewPrompt::ID: {
      Parameters parameters;
      parameters.emplace_back("show_reason", std::string("new_player"));
      parameters.emplace_back("rate_result", static_cast<long long>(As<Event_ReviewPrompt>(baseEvent).rating));
      LogAppEvent("rate_us", parameters);
      break;
    }
    case LoseScreenRetryEvent::ID:
      // The level is taken from the save data, as nothing is read from the event itself.
      SendLevelFinish(CurrentLevelIndex(), LevelFinishResultType::Lose);
      break;
    case AppLovinStartShowAdEvent::ID: {
      const auto& start = As<AppLovinStartShowAdEvent>(baseEvent);
      AdEventType type = start.isRewarded ? AdEventType::Rewarded : AdEventType::Interstitial;
      // One bus event gives two reports in this order: availability, as the readiness callback
      // answers now, and then the start.
      SendAdEvent(type, AdEventAction::Clicked, AdEventResult::None, start.placementName);
      SendAdEvent(type, AdEventAction::Shown, AdEventResult::None, start.placementName);
      break;
    }
    case SliceTutorialStartEvent::ID: {
      Parameters parameters;
      parameters.emplace_back("sliceTutorialName", As<SliceTutorialStartEvent>(baseEvent).sliceTutorialName);
      LogAppEvent("sliceTutorialStart", parameters);
      break;
    }
    default:
      break;
  }
}

}  // namespace game::analytics
