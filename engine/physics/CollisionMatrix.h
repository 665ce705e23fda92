#pragma once
// The physics layers by name and which pairs of layers collide. Authored in content/physics/layers.json:
//
//   { "layers": ["Default", "Player", ...],                 // index = layer number, at most 32
//     "collide": { "Player": ["Default", "Enemy"], "Default": ["*"] } }
//
// "collide" is symmetric (listing B under A also lets B touch A); "*" means every layer; pairs that
// are never listed do not collide. Queries do not use the matrix: they take their own layer mask.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"

namespace engine::content {
class ContentStore;
}

namespace engine::physics {

class CollisionMatrix {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr const char* kDefaultPath = "physics/layers.json";

  // Only "Default"; every pair of layers collides until a table is loaded.
  CollisionMatrix();

  const std::vector<std::string>& layerNames() const { return names_; }
  // -1 for an unknown name.
  int LayerIndex(const std::string& name) const;
  bool Collides(int layerA, int layerB) const;
  void SetCollides(int layerA, int layerB, bool collides);
  // Bit mask of the layers that `layer` collides with (every bit for a layer out of range).
  uint32_t CollisionMask(int layer) const;

  // Reads a table; on any error reports it, leaves *this unchanged and returns false.
  bool Parse(const content::Json& json, const std::string& file, content::ContentErrors& errors);
  // From the content store (content/physics/layers.json by default) or a file. On failure logs the
  // errors and keeps the current table.
  bool Load(const content::ContentStore& store, const std::string& relativePath = kDefaultPath);
  bool LoadFile(const std::filesystem::path& path);

  // Publishes the layer names to engine::scene::Layers, so NameToLayer / GetMask know them.
  void ApplyLayerNames() const;

 private:
  std::vector<std::string> names_;
  std::array<uint32_t, kMaxLayers> masks_{};
};

}  // namespace engine::physics
