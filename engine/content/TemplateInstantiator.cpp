/*
 * Walks a template's JSON tree depth first and turns its nodes into scene objects with components
 * and children. The public overloads funnel into the last one, which sets up a Context and hands
 * the root to BuildNode. That picks BuildReference or BuildObject, and both come back to BuildNode
 * for nested content. The Context carries the store and the chain of open template addresses
 * through the recursion. A node that can't be built adds to the shared error list and yields null,
 * while its siblings are still built.
 */
#include "engine/content/TemplateInstantiator.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

namespace engine::content {

scene::GameObject* TemplateInstantiator::Instantiate(const Template& source, scene::World& world,
                                                     scene::GameObject* parent) {
  ContentErrors errors;
  scene::GameObject* object = Instantiate(source, world, parent, errors);
  for (const ContentError& e : errors) core::Log::Error("TemplateInstantiator: Instantiate: " + e.ToString());
  return object;
}

scene::GameObject* TemplateInstantiator::Instantiate(const Template& source, scene::World& world,
                                                     scene::GameObject* parent, ContentErrors& errors) {
  return Instantiate(source, world, parent, errors, ContentStore::Current());
}

// The root's JSON path is empty, so messages read like "/children/2/components/0/type". The root's
// active flag is applied last, when the subtree is complete and the children already have their
// own flags. Null comes back when the root itself could not be built.
scene::GameObject* TemplateInstantiator::Instantiate(const Template& source, scene::World& world,
                                                     scene::GameObject* parent, ContentErrors& errors,
                                                     const ContentStore* store) {
  Context context;
  context.store = store;
  context.chain.push_back(source.address);
  bool active = true;
  scene::GameObject* object = BuildNode(source.root, source.file, "", world, parent, errors, context, active);
  if (object) object->SetActive(active);
  return object;
}

namespace {
// The object's own keys; components and children are read separately.
struct ObjectHeader {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  std::string layer = "Default";
  bool active = true;
  glm::vec3 position{0.0f};
  // The quaternion constructor takes w first, so this is the identity rotation.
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
    // BuildObject reads these two itself. Without the Ignore calls, ReadRecord would report them
    // as unknown keys on every object that has them.
    v.Ignore("components");
    v.Ignore("children");
  }
};

// What a reference may say about the root it places; nothing else belongs on it.
struct ReferenceHeader {
  // BuildReference copies a field only when its key is in the node, so for an absent key these
  // defaults never reach the object.
  std::string reference;
  std::string name;
  std::string layer;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  template <class V>
  void Reflect(V& v) {
    // No Ignore calls here, so "components" or "children" beside a reference is reported as an
    // unknown key and not built.
    v(TemplateInstantiator::kTemplateKey, reference);
    v("name", name);
    v("layer", layer);
    v("active", active);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

// A negative result from NameToLayer means the name is unknown. That is reported and layer 0 is
// used, so a misspelt layer doesn't cost the object.
int LayerOrDefault(const std::string& name, const std::string& file, const std::string& path, ContentErrors& errors) {
  int layer = scene::Layers::NameToLayer(name);
  if (layer >= 0) return layer;
  errors.push_back({file, path, "unknown layer \"" + name + "\""});
  return 0;
}

// With a chain of A, B and last A the text is "A -> B -> A".
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
  std::string text;
  for (const std::string& address : chain) text += address + " -> ";
  return text + last;
}
}  // namespace

scene::GameObject* TemplateInstantiator::BuildNode(const Json& node, const std::string& file, const std::string& path,
                                                   scene::World& world, scene::GameObject* parent,
                                                   ContentErrors& errors, Context& context, bool& active) {
  // The key's presence alone decides, whatever its value. A template's root passes through here
  // too, so it may itself be a reference to a further template.
  if (node.is_object() && node.contains(kTemplateKey)) {
    return BuildReference(node, file, path, world, parent, errors, context, active);
  }
  return BuildObject(node, file, path, world, parent, errors, context, active);
}

scene::GameObject* TemplateInstantiator::BuildReference(const Json& node, const std::string& file,
                                                        const std::string& path, scene::World& world,
                                                        scene::GameObject* parent, ContentErrors& errors,
                                                        Context& context, bool& active) {
  ReferenceHeader header;
  // Read before the early returns, so mistakes in the other keys are reported even when the
  // template can't be loaded.
  JsonReader::ReadRecord(node, file, path, header, errors);
  const std::string referencePath = path + "/" + kTemplateKey;
  // The const operator[] needs the key to exist. BuildNode has checked that, and other callers
  // would have to do the same.
  if (!node[kTemplateKey].is_string()) return nullptr;  // the reader has said why
  if (!context.store) {
    errors.push_back(
        {file, referencePath, "missing template \"" + header.reference + "\": no content to load it from"});
    return nullptr;
  }
  std::string error;
  TemplatePtr source = context.store->LoadReferencedTemplate(header.reference, error);
  if (!source) {
    errors.push_back({file, referencePath, error});
    return nullptr;
  }
  // Checked before descending, because a template that contains itself would recurse without end.
  // Only templates still being built are in the chain, so the same one may be placed many times
  // side by side.
  if (std::find(context.chain.begin(), context.chain.end(), source->address) != context.chain.end()) {
    errors.push_back({file, referencePath, "template cycle: " + ChainText(context.chain, source->address)});
    return nullptr;
  }

  context.chain.push_back(source->address);
  // From here messages name the referenced template's file, with paths starting again at its root.
  // The new object goes directly under the reference's parent, with no extra object between them.
  scene::GameObject* object = BuildNode(source->root, source->file, "", world, parent, errors, context, active);
  // Popped before the null check, so that a failed build also leaves the chain as it was for the
  // next sibling.
  context.chain.pop_back();
  if (!object) return nullptr;

  // The reference's own keys win over the template's root.
  if (node.contains("name")) object->SetName(header.name);
  // An unknown layer is reported against the referring file, since the name was written there and
  // not in the template.
  if (node.contains("layer")) object->SetLayer(LayerOrDefault(header.layer, file, path + "/layer", errors));
  // Without the key, `active` keeps what the nested build reported for the template's root. In
  // nested references the outermost one is applied last and wins.
  if (node.contains("active")) active = header.active;
  if (node.contains("position")) object->transform().SetLocalPosition(header.position);
  if (node.contains("rotation")) object->transform().SetLocalRotation(header.rotation);
  if (node.contains("scale")) object->transform().SetLocalScale(header.scale);
  return object;
}

scene::GameObject* TemplateInstantiator::BuildObject(const Json& node, const std::string& file, const std::string& path,
                                                     scene::World& world, scene::GameObject* parent,
                                                     ContentErrors& errors, Context& context, bool& active) {
  ObjectHeader header;
  // Fields that fail to read keep their defaults and the object is still built. Only a node that
  // isn't an object gives null, and ReadRecord has already reported it.
  JsonReader::ReadRecord(node, file, path, header, errors);
  if (!node.is_object()) return nullptr;

  scene::GameObject* object = world.CreateGameObject(header.name, parent);
  // Built inactive so that every component exists before any Awake runs.
  object->SetActive(false);
  object->SetTag(header.tag);
  object->SetLayer(LayerOrDefault(header.layer, file, path + "/layer", errors));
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
        // The lookup is made only on an object; for other values the test below stops at
        // is_object(). A bad entry is skipped, and later entries keep their true array index in
        // messages.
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
        // "type" has been read here and is no component field, so it must be marked as known.
        reader.Ignore("type");
        std::unique_ptr<scene::Component> component = (*factory)(reader);
        // The reader learns the known keys as fields are read, so this has to follow the factory
        // call. Done earlier, it would report valid fields as unknown.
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
        bool childActive = true;
        scene::GameObject* child = BuildNode((*children)[i], file, path + "/children/" + std::to_string(i), world,
                                             object, errors, context, childActive);
        // Set once the child's whole subtree exists, while this object is still inactive. A null
        // child has been reported on the way and leaves no object here.
        if (child) child->SetActive(childActive);
      }
    }
  }
  // Handed back, not applied, so that a reference to this template can still replace the value
  // before the caller activates the object.
  active = header.active;
  return object;
}

}  // namespace engine::content
