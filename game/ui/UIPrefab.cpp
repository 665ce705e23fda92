/*
 * Makes UI objects from either of two sources, a content template or a function, behind one
 * Instantiate call; a prefab holding neither keeps its name, so that the failure can be logged
 * with it.
 */
#include "game/ui/UIPrefab.h"

#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"

namespace game::ui {

UIPrefab UIPrefab::FromTemplate(engine::content::TemplatePtr source) {
  UIPrefab prefab;
  if (!source) return prefab;
  const auto& root = source->root;
  if (root.is_object() && root.contains("name") && root["name"].is_string()) {
    prefab.name_ = root["name"].get<std::string>();
  }
  // Covers a root whose name is missing, not a string or empty text; the address must be read
  // before source is moved away below.
  if (prefab.name_.empty()) prefab.name_ = source->address;
  prefab.source_ = std::move(source);
  return prefab;
}

UIPrefab UIPrefab::FromFactory(std::string name, Factory factory) {
  UIPrefab prefab;
  prefab.name_ = std::move(name);
  prefab.factory_ = std::move(factory);
  return prefab;
}

UIPrefab UIPrefab::Missing(std::string name) {
  UIPrefab prefab;
  prefab.name_ = std::move(name);
  return prefab;
}

engine::scene::GameObject* UIPrefab::Instantiate(engine::scene::World& world, engine::scene::GameObject* parent) const {
  engine::scene::GameObject* made = nullptr;
  if (source_) {
    made = engine::content::TemplateInstantiator::Instantiate(*source_, world, parent);
  } else if (factory_) {
    made = factory_(world, parent);
  }
  if (!made) engine::core::Log::Error("UIPrefab: Instantiate: \"" + name_ + "\" built nothing");
  return made;
}

}  // namespace game::ui
