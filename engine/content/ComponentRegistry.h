#pragma once
// Component types by name, so templates in content can name them. Each type registers once, with the
// field reader that its Reflect describes:
//
//   ComponentRegistry::Register<BasicRotator>("BasicRotator");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"

namespace engine::content {

class ComponentRegistry {
 public:
  // Makes a component and reads its fields from the reader's node.
  using Factory = std::function<std::unique_ptr<scene::Component>(JsonReader&)>;

  template <class T>
  static void Register(const std::string& typeName) {
    Add(typeName, [](JsonReader& reader) -> std::unique_ptr<scene::Component> {
      auto component = std::make_unique<T>();
      if constexpr (Reflectable<T>) component->Reflect(reader);
      return component;
    });
  }
  static void Add(const std::string& typeName, Factory factory);
  static const Factory* Find(const std::string& typeName);
  static std::vector<std::string> Names();

 private:
  static std::map<std::string, Factory>& Table();
};

}  // namespace engine::content
