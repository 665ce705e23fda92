#include "engine/content/TemplateInstantiator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

namespace engine::content {

scene::GameObject* TemplateInstantiator::Instantiate(const Template& source, scene::World& world, scene::GameObject* parent) {
  ContentErrors errors;
  scene::GameObject* object = Instantiate(source, world, parent, errors);
  for (const ContentError& e : errors) core::Log::Error("TemplateInstantiator: Instantiate: " + e.ToString());
  return object;
}

scene::GameObject* TemplateInstantiator::Instantiate(const Template& source, scene::World& world, scene::GameObject* parent,
                                             ContentErrors& errors) {
  return BuildObject(source.root, source.file, "", world, parent, errors);
}

namespace {
// The object's own keys; components and children are read separately.
struct ObjectHeader {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  std::string layer = "Default";
  bool active = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("tag", tag);
    v("layer", layer);
    v("active", active);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v.Ignore("components");
    v.Ignore("children");
  }
};
}  // namespace

scene::GameObject* TemplateInstantiator::BuildObject(const Json& node, const std::string& file, const std::string& path,
                                             scene::World& world, scene::GameObject* parent,
                                             ContentErrors& errors) {
  ObjectHeader header;
  JsonReader::ReadRecord(node, file, path, header, errors);
  if (!node.is_object()) return nullptr;

  scene::GameObject* object = world.CreateGameObject(header.name, parent);
  // Built inactive so that every component exists before any Awake runs.
  object->SetActive(false);
  object->SetTag(header.tag);
  int layer = scene::Layers::NameToLayer(header.layer);
  if (layer < 0) {
    errors.push_back({file, path + "/layer", "unknown layer \"" + header.layer + "\""});
    layer = 0;
  }
  object->SetLayer(layer);
  object->transform().SetLocalPosition(header.position);
  object->transform().SetLocalRotation(header.rotation);
  object->transform().SetLocalScale(header.scale);

  if (auto components = node.find("components"); components != node.end()) {
    if (!components->is_array()) {
      errors.push_back({file, path + "/components", "expected an array, got " + JsonReader::TypeName(*components)});
    } else {
      for (size_t i = 0; i < components->size(); ++i) {
        const Json& entry = (*components)[i];
        std::string entryPath = path + "/components/" + std::to_string(i);
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
          errors.push_back({file, entryPath, "a component needs a \"type\" string"});
          continue;
        }
        const std::string typeName = type->get<std::string>();
        const ComponentRegistry::Factory* factory = ComponentRegistry::Find(typeName);
        if (!factory) {
          errors.push_back({file, entryPath + "/type", "unknown component type \"" + typeName + "\""});
          continue;
        }
        JsonReader reader(entry, file, entryPath, errors);
        reader.Ignore("type");
        std::unique_ptr<scene::Component> component = (*factory)(reader);
        reader.ReportUnknownKeys();
        object->AddComponent(std::move(component), typeName);
      }
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) {
      errors.push_back({file, path + "/children", "expected an array, got " + JsonReader::TypeName(*children)});
    } else {
      for (size_t i = 0; i < children->size(); ++i) {
        BuildObject((*children)[i], file, path + "/children/" + std::to_string(i), world, object, errors);
      }
    }
  }
  object->SetActive(header.active);
  return object;
}

}  // namespace engine::content
