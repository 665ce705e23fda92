/*
 * Maps layer names to indices and bit masks through one process-wide table, where a name's
 * position is its layer number. SetNames replaces the table and keeps it between 1 and kMaxLayers
 * entries, so each index fits a bit of the 32-bit mask. Lookups are linear, and a duplicate name
 * resolves to its first position.
 */
#include "engine/scene/Layers.h"

#include <algorithm>

namespace engine::scene {
namespace {
std::vector<std::string>& Table() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

void Layers::SetNames(const std::vector<std::string>& names) {
  Table() = names;
  if (Table().size() > kMaxLayers) Table().resize(kMaxLayers);
  if (Table().empty()) Table().push_back("Default");
}

int Layers::NameToLayer(const std::string& name) {
  auto& names = Table();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string Layers::LayerToName(int layer) {
  auto& names = Table();
  // Out-of-range layers, negative ones included, give an empty string.
  return layer >= 0 && layer < static_cast<int>(names.size()) ? names[static_cast<size_t>(layer)] : std::string();
}

uint32_t Layers::GetMask(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (const std::string& name : names) {
    int layer = NameToLayer(name);
    // With "Default" at 0 and "Enemy" at 3, asking for both gives 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

const std::vector<std::string>& Layers::Names() { return Table(); }

}  // namespace engine::scene
