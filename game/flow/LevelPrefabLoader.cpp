/*
 * Swaps the level object in the scene for the one a level index names. StartLoad guards with
 * loading_ and hands over to the coroutine Run, which announces the unload, destroys the old
 * level, tries LoadOnce up to kLoadAttempts times and announces the new level. Load is the
 * awaitable form: it waits for loading_ to fall and then reads lastLoadSucceeded_.
 */
#include "game/flow/LevelPrefabLoader.h"

#include <algorithm>
#include <memory>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"

namespace game::flow {

using engine::core::Log;

void LevelPrefabLoader::SetScenePrefabsArray(std::vector<data::LevelData> levelsData) {
  if (engine::scene::GameObject* current = _currentScene.Get()) world().Destroy(current);
  _currentScene = nullptr;
  _isLevelLoaded = false;
  _levelsData = std::move(levelsData);
}

// Cuts at the last "(Clone)" and drops whatever follows it; a name without the suffix comes back
// unchanged.
std::string LevelPrefabLoader::StripCloneSuffix(const std::string& name) {
  size_t at = name.rfind("(Clone)");
  return at == std::string::npos ? name : name.substr(0, at);
}

bool LevelPrefabLoader::StartLoad(int levelIndex) {
  if (loading_) {
    Log::Warning("LevelPrefabLoader: Load: a level is loading already; request for level " +
                 std::to_string(levelIndex) + " ignored");
    return false;
  }
  // Set before the coroutine starts, because Run clears the flag on its early exits and setting it
  // afterwards could leave the loader busy for good.
  loading_ = true;
  lastLoadSucceeded_ = false;
  StartCoroutine(Run(levelIndex));
  // When the component is inactive or disabled the flag is released at once, so later requests are
  // not refused.
  if (!isActiveAndEnabled()) loading_ = false;
  return true;
}

engine::task::Task<bool> LevelPrefabLoader::Load(int levelIndex) {
  if (!StartLoad(levelIndex)) co_return false;
  co_await engine::task::WaitUntil([this] { return !loading_; });
  co_return lastLoadSucceeded_;
}

engine::task::Task<void> LevelPrefabLoader::Run(int levelIndex) {
  _isLevelLoaded = false;
  levelIndex = std::max(levelIndex, 0);
  if (levelIndex >= LevelsCount()) {
    Log::Error("LevelPrefabLoader: Load: level " + std::to_string(levelIndex) + " is not in the level list of " +
               std::to_string(LevelsCount()));
    loading_ = false;
    co_return;
  }

  auto unloading = std::make_shared<core::LoadingLevelEvent>();
  unloading->newSceneIndex = levelIndex;
  unloading->newSceneLoaded = false;
  // Processed before the old level is destroyed, so listeners can still reach it.
  core::EventManager::ProcessEventNow(unloading);

  if (engine::scene::GameObject* current = _currentScene.Get()) world().Destroy(current);
  _currentScene = nullptr;

  // A copy, since the list can be replaced while the load below is suspended.
  const std::string address = _levelsData[static_cast<size_t>(levelIndex)].Name;
  bool loaded = false;
  for (int attempt = 1; attempt <= kLoadAttempts && !loaded; ++attempt) {
    loaded = co_await LoadOnce(address);
    // No wait follows the last attempt: three failures cost two waits, 2 seconds in all.
    if (!loaded && attempt < kLoadAttempts) co_await engine::task::WaitForSecondsRealtime(kRetryDelaySeconds);
  }
  if (!loaded) {
    Log::Error("LevelPrefabLoader: Load: level " + std::to_string(levelIndex) + " (" + address + ") could not be loaded after " +
               std::to_string(kLoadAttempts) + " attempts");
    loading_ = false;
    co_return;
  }

  _isLevelLoaded = true;
  lastLoadSucceeded_ = true;
  // Cleared before the event, so a listener may ask for the next load from inside it.
  loading_ = false;
  auto loadedEvent = std::make_shared<core::LoadingLevelEvent>();
  loadedEvent->newSceneIndex = levelIndex;
  loadedEvent->newSceneLoaded = true;
  core::EventManager::ProcessEventNow(loadedEvent);
}

engine::task::Task<bool> LevelPrefabLoader::LoadOnce(const std::string& address) {
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) {
    Log::Error("LevelPrefabLoader: Load: no content store");
    co_return false;
  }
  auto load = store->LoadAsync(address);
  // A named awaiter: GCC 12 may destroy temporaries of a co_await expression twice, which would drop
  // the load's reference count early if the lambda were built inside it.
  engine::task::WaitCondition loadDone = engine::task::WaitUntil([load] { return load->done; });
  co_await loadDone;
  if (!load->ok) {
    Log::Error("LevelPrefabLoader: Load: " + load->error);
    co_return false;
  }
  engine::scene::GameObject* level = engine::content::TemplateInstantiator::Instantiate(*load->value, world());
  if (!level) {
    Log::Error("LevelPrefabLoader: Load: the template " + address + " has no root object");
    co_return false;
  }
  level->SetName(StripCloneSuffix(level->name()));
  // Kept so that the next Run, or a new level list, can destroy this level.
  _currentScene = level;
  co_return true;
}

}  // namespace game::flow
