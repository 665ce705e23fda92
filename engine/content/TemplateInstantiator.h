#pragma once
// Builds scene objects from templates: each object is created inactive, gets all its components and
// children, and is then activated, so every component of a template exists before any Awake runs.
#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Template.h"
#include "engine/scene/World.h"

namespace engine::content {

class TemplateInstantiator {
 public:
  // Problems are logged with the template's file and JSON path; what could be built is kept.
  static scene::GameObject* Instantiate(const Template& source, scene::World& world, scene::GameObject* parent = nullptr);
  // Same, collecting the problems instead of logging them (content validation).
  static scene::GameObject* Instantiate(const Template& source, scene::World& world, scene::GameObject* parent,
                                        ContentErrors& errors);

 private:
  static scene::GameObject* BuildObject(const Json& node, const std::string& file, const std::string& path,
                                        scene::World& world, scene::GameObject* parent, ContentErrors& errors);
};

}  // namespace engine::content
