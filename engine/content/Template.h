#pragma once
// An authored object template: a JSON tree of objects with their components.
//
//   { "name": "Crate", "tag": "Slicable", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BasicRotator", "m_speed": 2 } ],
//     "children": [ { "name": "Lid", ... } ] }
#include <memory>
#include <string>

#include "engine/content/JsonReader.h"

namespace engine::content {

struct Template {
  std::string address;  // name it is loaded by
  std::string file;     // where it came from, for messages
  Json root;
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine::content
