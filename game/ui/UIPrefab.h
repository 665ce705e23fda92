#pragma once
// What the UI manager makes elements from: a content template (the shipped windows) or a function
// that builds the object (code-made elements and tests). Its name is the element's key: the
// template root's "name", or its address when the root has none.
#include <functional>
#include <string>

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game::ui {

class UIPrefab {
 public:
  using Factory = std::function<engine::scene::GameObject*(engine::scene::World&, engine::scene::GameObject* parent)>;

  UIPrefab() = default;
  static UIPrefab FromTemplate(engine::content::TemplatePtr source);
  static UIPrefab FromFactory(std::string name, Factory factory);
  // A window the game knows by `name` but has no template for: nothing can be made from it.
  static UIPrefab Missing(std::string name);

  bool valid() const { return source_ != nullptr || static_cast<bool>(factory_); }
  explicit operator bool() const { return valid(); }
  const std::string& name() const { return name_; }
  const engine::content::TemplatePtr& source() const { return source_; }

  // Builds a new instance under `parent` (keeping its authored local layout); null when there is
  // nothing to build (logged).
  engine::scene::GameObject* Instantiate(engine::scene::World& world, engine::scene::GameObject* parent) const;

 private:
  std::string name_;
  engine::content::TemplatePtr source_;
  Factory factory_;
};

}  // namespace game::ui
