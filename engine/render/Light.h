#pragma once
// A light on a scene object. The renderer uses the first enabled directional light as the key light.
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine::render {

enum class LightType { Directional = 0, Point = 1 };

class Light : public scene::Component {
 public:
  LightType type = LightType::Directional;
  float intensity = 1.0f;
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("lightType", type);  // "type" names the component in templates
    v("intensity", intensity);
    v("color", color);
  }
};

}  // namespace engine::render

namespace engine::content {
template <class E>
struct EnumNames;
template <>
struct EnumNames<render::LightType> {
  static constexpr std::pair<const char*, render::LightType> names[] = {{"Directional", render::LightType::Directional},
                                                                        {"Point", render::LightType::Point}};
};
}  // namespace engine::content
