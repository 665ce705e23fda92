#pragma once
// What the lobby, the HUD and their parts share: authored references given as paths below the
// component's object, the saved level count and index, and configuration records read by address.
#include <string>
#include <type_traits>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::ui::screens {

// The object at `path` below `owner`'s object; null (logged with `who` and `field`) when the path is
// not empty and leads nowhere. An empty path is an optional reference left out.
engine::scene::GameObject* FindBelow(const engine::scene::Component& owner, const std::string& path, const char* who,
                                     const char* field);

// The component T on the object at `path`; null (logged) when the object or its component is missing.
template <class T>
T* FindComponentBelow(const engine::scene::Component& owner, const std::string& path, const char* who,
                      const char* field) {
  engine::scene::GameObject* object = FindBelow(owner, path, who, field);
  if (!object) return nullptr;
  T* component = object->GetComponent<T>();
  if (!component) {
    engine::core::Log::Warning(std::string(who) + ": Awake: " + field + " \"" + path + "\" lacks its component");
  }
  return component;
}

// Fills an authored reference that code has not set from its path below `owner`.
template <class T>
void ResolveBelow(const engine::scene::Component& owner, engine::scene::Ref<T>& reference, const std::string& path,
                  const char* who, const char* field) {
  if (reference) return;
  if constexpr (std::is_same_v<T, engine::scene::GameObject>) {
    reference = FindBelow(owner, path, who, field);
  } else {
    reference = FindComponentBelow<T>(owner, path, who, field);
  }
}

void SetActiveIfThere(const engine::scene::Ref<engine::scene::GameObject>& object, bool active);

// Levels completed over the whole game (0 without save data).
int SavedLevelCount();
// The saved level's index in the level list (0 without save data or level list).
int SavedLevelIndex();

// A configuration record by content address ("LobbyWindowConfig" is config/LobbyWindowConfig.json):
// defaults, logged, when there is no store, no such file, or wrong fields.
template <class T>
T LoadConfigRecord(const std::string& address, const char* who) {
  T record;
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) return record;
  const std::string file = store->RelativePath(address);
  if (file.empty()) {
    engine::core::Log::Warning(std::string(who) + ": configuration \"" + address + "\" not found; using defaults");
    return record;
  }
  engine::content::ContentErrors errors;
  store->LoadRecord(file, record, errors);
  for (const auto& problem : errors)
    engine::core::Log::Error(std::string(who) + ": configuration: " + problem.ToString());
  return record;
}

}  // namespace game::ui::screens
