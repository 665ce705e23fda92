/*
 * Null-tolerant lookups for the screens: objects by path, and the saved level numbers through the
 * game manager. FindBelow is the base of the header's reference helpers, so its warning names the
 * component and field for them too. Nothing is cached; each call reads the present state.
 */
#include "game/ui/screens/ScreenSupport.h"

#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"

namespace game::ui::screens {

engine::scene::GameObject* FindBelow(const engine::scene::Component& owner, const std::string& path, const char* who,
                                     const char* field) {
  if (path.empty()) return nullptr;
  engine::scene::Transform* found = owner.transform().Find(path);
  if (!found) {
    engine::core::Log::Warning(std::string(who) + ": Awake: " + field + " \"" + path + "\" is not below " +
                               owner.gameObject().name());
    return nullptr;
  }
  return &found->gameObject();
}

void SetActiveIfThere(const engine::scene::Ref<engine::scene::GameObject>& object, bool active) {
  if (engine::scene::GameObject* o = object.Get()) o->SetActive(active);
}

int SavedLevelCount() {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  return save ? save->Data().m_levelCount : 0;
}

int SavedLevelIndex() {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  // The index depends on the length of the level list as well as on the save, so either one
  // missing gives 0.
  if (!save || !loader) return 0;
  return save->Data().LevelIndex(loader->LevelsCount());
}

}  // namespace game::ui::screens
