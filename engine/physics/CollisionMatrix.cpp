/*
 * Keeps one 32-bit mask per layer, where bit b of mask a says whether layers a and b collide. Load
 * and LoadFile both go through Parse, which fills a separate table and replaces the current one
 * only if no error was found. ApplyLayerNames is a separate step: loading alone does not hand the
 * names to scene::Layers.
 */
#include "engine/physics/CollisionMatrix.h"

#include <fstream>
#include <map>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

namespace engine::physics {
namespace {

struct LayersFile {
  std::vector<std::string> layers;
  std::map<std::string, std::vector<std::string>> collide;
  template <class V>
  void Reflect(V& v) {
    v("layers", layers);
    v("collide", collide);
  }
};

void LogErrors(const content::ContentErrors& errors) {
  for (const auto& e : errors) core::Log::Error("CollisionMatrix: load: " + e.ToString());
}

}  // namespace

CollisionMatrix::CollisionMatrix() : names_{"Default"} { masks_.fill(0xffffffffu); }

int CollisionMatrix::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool CollisionMatrix::Collides(int layerA, int layerB) const {
  // An out-of-range layer collides with everything, matching the full mask CollisionMask returns
  // for it.
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) return true;
  return (masks_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) {
    core::Log::Warning("CollisionMatrix: SetCollides: layer out of range");
    return;
  }
  // Both masks change together to keep the table symmetric: for layers 2 and 5, bit 5 of mask 2
  // and bit 2 of mask 5.
  auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
  if (collides) {
    masks_[a] |= 1u << layerB;
    masks_[b] |= 1u << layerA;
  } else {
    masks_[a] &= ~(1u << layerB);
    masks_[b] &= ~(1u << layerA);
  }
}

uint32_t CollisionMatrix::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kMaxLayers) return 0xffffffffu;
  return masks_[static_cast<size_t>(layer)];
}

// `errors` may already hold entries from the caller, so success is judged by whether its size
// grew. After the layer count check, problems are collected rather than returned at once, so one
// run reports them all.
bool CollisionMatrix::Parse(const content::Json& json, const std::string& file, content::ContentErrors& errors) {
  const size_t before = errors.size();
  LayersFile record;
  content::JsonReader::ReadRecord(json, file, "", record, errors);
  if (errors.size() != before) return false;
  if (record.layers.empty() || record.layers.size() > kMaxLayers) {
    errors.push_back({file, "/layers", "expected 1 to 32 layer names"});
    return false;
  }
  if (record.layers[0] != "Default") errors.push_back({file, "/layers/0", "layer 0 must be \"Default\""});
  CollisionMatrix table;
  table.names_ = record.layers;
  // Starts from no collisions, unlike the constructor, so only listed pairs collide, even for a
  // layer with itself. With layers Default and Enemy and collide {"Enemy": ["Default"]}, mask 0
  // becomes 2 and mask 1 becomes 1; Enemy does not meet Enemy.
  table.masks_.fill(0);
  for (size_t i = 0; i < record.layers.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (record.layers[i] == record.layers[j]) {
        errors.push_back({file, "/layers/" + std::to_string(i), "duplicate layer \"" + record.layers[i] + "\""});
      }
    }
  }
  for (const auto& [name, others] : record.collide) {
    int a = table.LayerIndex(name);
    if (a < 0) {
      errors.push_back({file, "/collide/" + name, "unknown layer \"" + name + "\""});
      continue;
    }
    for (size_t k = 0; k < others.size(); ++k) {
      if (others[k] == "*") {
        // The wildcard covers the named layers, including this one, but not the unused indices
        // above them.
        for (size_t b = 0; b < table.names_.size(); ++b) table.SetCollides(a, static_cast<int>(b), true);
        continue;
      }
      int b = table.LayerIndex(others[k]);
      if (b < 0) {
        errors.push_back({file, "/collide/" + name + "/" + std::to_string(k), "unknown layer \"" + others[k] + "\""});
        continue;
      }
      table.SetCollides(a, b, true);
    }
  }
  if (errors.size() != before) return false;
  *this = table;
  return true;
}

bool CollisionMatrix::Load(const content::ContentStore& store, const std::string& relativePath) {
  content::ContentErrors errors;
  content::Json json;
  if (!store.ReadJson(relativePath, json, errors) || !Parse(json, relativePath, errors)) {
    LogErrors(errors);
    core::Log::Warning("CollisionMatrix: load: keeping the current layer table");
    return false;
  }
  return true;
}

bool CollisionMatrix::LoadFile(const std::filesystem::path& path) {
  content::ContentErrors errors;
  std::ifstream in(path);
  // The false argument turns off parse exceptions; bad JSON comes back as a discarded value,
  // tested below.
  content::Json json = in ? content::Json::parse(in, nullptr, false) : content::Json();
  if (!in || json.is_discarded()) {
    errors.push_back({path.string(), "", in ? "not valid JSON" : "cannot open the file"});
  } else {
    // The result can be ignored because each failure in Parse adds an error and the list starts
    // empty here.
    Parse(json, path.string(), errors);
  }
  if (!errors.empty()) {
    LogErrors(errors);
    core::Log::Warning("CollisionMatrix: load: keeping the current layer table");
    return false;
  }
  return true;
}

void CollisionMatrix::ApplyLayerNames() const { scene::Layers::SetNames(names_); }

}  // namespace engine::physics
