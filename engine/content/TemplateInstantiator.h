#pragma once
// Builds scene objects from templates: each object is created inactive, gets all its components and
// children, and is then activated, so every component of a template exists before any Awake runs.
//
// A node may stand for another template instead of describing an object itself:
//
//   { "template": "props/Crate", "name": "Crate_3", "position": [1, 0, 12], "rotation": [0, 30, 0],
//     "scale": [1.5, 1.5, 1.5], "layer": "Default", "active": true }
//
// builds content/templates/props/Crate.json there, its root taking the keys the node gives (the
// others keep the template's own). References are resolved at once from the content store, so the
// templates a level names are loaded with it. A missing template or a cycle of references is an error
// with the file and JSON path of the reference, and the rest of the tree is built without it.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentStore.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Template.h"
#include "engine/scene/World.h"

namespace engine::content {

class TemplateInstantiator {
 public:
  // Problems are logged with the template's file and JSON path; what could be built is kept.
  // References are resolved from ContentStore::Current().
  static scene::GameObject* Instantiate(const Template& source, scene::World& world,
                                        scene::GameObject* parent = nullptr);
  // Same, collecting the problems instead of logging them (content validation).
  static scene::GameObject* Instantiate(const Template& source, scene::World& world, scene::GameObject* parent,
                                        ContentErrors& errors);
  // Same, resolving references from `store` (null: none can be resolved).
  static scene::GameObject* Instantiate(const Template& source, scene::World& world, scene::GameObject* parent,
                                        ContentErrors& errors, const ContentStore* store);

  // The key that makes a node a reference to another template.
  static constexpr const char* kTemplateKey = "template";

 private:
  struct Context {
    const ContentStore* store = nullptr;
    std::vector<std::string> chain;  // addresses of the templates being built, outermost first
  };
  // Each builder leaves its object inactive and says in `active` what it should become; the caller
  // activates it once the whole subtree is there.
  static scene::GameObject* BuildNode(const Json& node, const std::string& file, const std::string& path,
                                      scene::World& world, scene::GameObject* parent, ContentErrors& errors,
                                      Context& context, bool& active);
  static scene::GameObject* BuildObject(const Json& node, const std::string& file, const std::string& path,
                                        scene::World& world, scene::GameObject* parent, ContentErrors& errors,
                                        Context& context, bool& active);
  static scene::GameObject* BuildReference(const Json& node, const std::string& file, const std::string& path,
                                           scene::World& world, scene::GameObject* parent, ContentErrors& errors,
                                           Context& context, bool& active);
};

}  // namespace engine::content
