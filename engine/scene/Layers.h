#pragma once
// Physics and render layers by name. Layer 0 is "Default"; the game's layers are authored in content
// and registered at start-up, so code asks for "Enemy" instead of a magic number.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::scene {

class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  // Replaces the table: names[i] becomes layer i (names[0] should be "Default").
  static void SetNames(const std::vector<std::string>& names);
  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // Bit mask of the named layers; unknown names are left out.
  static uint32_t GetMask(const std::vector<std::string>& names);
  static const std::vector<std::string>& Names();
};

}  // namespace engine::scene
