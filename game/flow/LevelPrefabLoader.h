#pragma once
// Replaces the current level object by another one, asynchronously, and announces both moments on the
// bus (LoadingLevelEvent, immediately: not loaded before the old level goes, loaded once the new one
// exists). One load runs at a time; a request made while one runs is ignored. A template that cannot be
// loaded is retried, then reported; the game then has no level until a later load succeeds.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/data/serializables/LevelData.h"

namespace game::flow {

class LevelPrefabLoader : public engine::scene::Component {
 public:
  static constexpr int kLoadAttempts = 3;
  static constexpr float kRetryDelaySeconds = 1.0f;  // real time between attempts

  // Destroys the current level object, if any, and keeps `levelsData` as the level list.
  void SetScenePrefabsArray(std::vector<data::LevelData> levelsData);
  void Init(std::vector<data::LevelData> levelsData) { SetScenePrefabsArray(std::move(levelsData)); }

  int LevelsCount() const { return static_cast<int>(_levelsData.size()); }
  const std::vector<data::LevelData>& LevelsData() const { return _levelsData; }
  bool IsLevelLoaded() const { return _isLevelLoaded; }
  bool IsLoading() const { return loading_; }
  engine::scene::GameObject* CurrentScene() const { return _currentScene.Get(); }

  // Starts loading level `levelIndex` (negative counts as 0) and returns at once. False when the request
  // was ignored because a load is running.
  bool StartLoad(int levelIndex);
  // Loads and completes when the level is in the scene (true) or could not be loaded (false). A request
  // made while another load runs is ignored and completes with false at once.
  engine::task::Task<bool> Load(int levelIndex);

  // "Level_3_Bonus_(Clone)" → "Level_3_Bonus_": instances bear their template's name.
  static std::string StripCloneSuffix(const std::string& name);

 private:
  engine::task::Task<void> Run(int levelIndex);
  engine::task::Task<bool> LoadOnce(const std::string& address);

  std::vector<data::LevelData> _levelsData;
  engine::scene::Ref<engine::scene::GameObject> _currentScene;
  bool _isLevelLoaded = false;
  bool loading_ = false;
  bool lastLoadSucceeded_ = false;
};

}  // namespace game::flow
