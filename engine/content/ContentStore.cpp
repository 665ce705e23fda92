#include "engine/content/ContentStore.h"

#include <fstream>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"

namespace engine::content {

namespace fs = std::filesystem;

ContentStore::ContentStore(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    indexErrors_.push_back({root_.string(), "", "content folder not found"});
    return;
  }
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string address = it->path().stem().string();
    auto [existing, inserted] = index_.emplace(address, it->path());
    if (!inserted) {
      indexErrors_.push_back({fs::relative(it->path(), root_).string(), "",
                              "address \"" + address + "\" is also used by " + fs::relative(existing->second, root_).string()});
    }
  }
}

std::vector<std::string> ContentStore::Addresses() const {
  std::vector<std::string> names;
  for (const auto& [address, path] : index_) names.push_back(address);
  return names;
}

bool ContentStore::ReadJson(const std::string& relativePath, Json& json, ContentErrors& errors) const {
  std::ifstream in(root_ / relativePath, std::ios::binary);
  if (!in) {
    errors.push_back({relativePath, "", "file not found in " + root_.string()});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  json = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (json.is_discarded()) {
    // Parse again with exceptions on only to learn where it broke.
    std::string where = "not valid JSON";
    try {
      Json ignored = Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
      where = e.what();
    }
    errors.push_back({relativePath, "", where});
    return false;
  }
  return true;
}

TemplatePtr ContentStore::LoadTemplate(const std::string& address, std::string& error) const {
  if (auto cached = cache_.find(address); cached != cache_.end()) return cached->second;
  auto it = index_.find(address);
  if (it == index_.end()) {
    error = "no content with address \"" + address + "\"";
    return nullptr;
  }
  ContentErrors errors;
  Json json;
  std::string relative = fs::relative(it->second, root_).string();
  if (!ReadJson(relative, json, errors)) {
    error = JoinErrors(errors);
    return nullptr;
  }
  auto loaded = std::make_shared<Template>(Template{address, relative, std::move(json)});
  cache_[address] = loaded;
  return loaded;
}

AsyncLoadPtr<TemplatePtr> ContentStore::LoadAsync(const std::string& address) {
  auto load = std::make_shared<AsyncLoad<TemplatePtr>>();
  load->requestedFrame = time::Time::frameCount();
  pending_.push_back({address, load});
  return load;
}

void ContentStore::CompletePending() {
  long long frame = time::Time::frameCount();
  std::vector<Pending> later;
  auto pending = std::move(pending_);
  pending_.clear();
  for (Pending& p : pending) {
    if (p.load->requestedFrame >= frame) {
      later.push_back(std::move(p));
      continue;
    }
    std::string error;
    p.load->value = LoadTemplate(p.address, error);
    p.load->ok = p.load->value != nullptr;
    p.load->error = error;
    p.load->done = true;
    if (!p.load->ok) core::Log::Error("ContentStore: LoadAsync: " + error);
  }
  for (Pending& p : later) pending_.push_back(std::move(p));
}

scene::GameObject* ContentStore::Instantiate(const Template& source, scene::World& world, scene::GameObject* parent) const {
  ContentErrors errors;
  scene::GameObject* object = Instantiate(source, world, parent, errors);
  for (const ContentError& e : errors) core::Log::Error("ContentStore: Instantiate: " + e.ToString());
  return object;
}

scene::GameObject* ContentStore::Instantiate(const Template& source, scene::World& world, scene::GameObject* parent,
                                             ContentErrors& errors) const {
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

scene::GameObject* ContentStore::BuildObject(const Json& node, const std::string& file, const std::string& path,
                                             scene::World& world, scene::GameObject* parent,
                                             ContentErrors& errors) const {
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
