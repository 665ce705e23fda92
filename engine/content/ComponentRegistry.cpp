/*
 * Keeps one program-wide map from component type names to the factories that build them.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine::content {

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Table() {
  // Built on first use, so types can register during static initialisation in whatever order that
  // runs.
  static std::map<std::string, Factory> table;
  return table;
}

// Adding a name again replaces its earlier factory.
void ComponentRegistry::Add(const std::string& typeName, Factory factory) { Table()[typeName] = std::move(factory); }

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName) {
  auto it = Table().find(typeName);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Table()) names.push_back(name);
  return names;
}

}  // namespace engine::content
