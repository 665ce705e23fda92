#pragma once
// The scene's lighting and background, changeable at run time (levels override them when they start).
#include <string>
#include <utility>

#include <glm/vec4.hpp>

namespace engine::render {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

struct RenderSettings {
  std::string skyboxMaterial;  // name of the sky material; empty: the sky gradient below
  glm::vec4 skyTopColor{0.35f, 0.62f, 0.95f, 1.0f};
  glm::vec4 skyHorizonColor{0.92f, 0.86f, 0.80f, 1.0f};
  AmbientMode ambientMode = AmbientMode::Trilight;
  glm::vec4 ambientSkyColor{0.55f, 0.62f, 0.78f, 1.0f};
  glm::vec4 ambientEquatorColor{0.45f, 0.45f, 0.50f, 1.0f};
  glm::vec4 ambientGroundColor{0.30f, 0.28f, 0.26f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = false;
  glm::vec4 fogColor{1.0f, 1.0f, 1.0f, 1.0f};
  float fogStart = 20.0f;
  float fogEnd = 80.0f;

  // The settings the renderer draws with.
  static RenderSettings& Current();
};

}  // namespace engine::render

namespace engine::content {
template <class E>
struct EnumNames;
template <>
struct EnumNames<render::AmbientMode> {
  static constexpr std::pair<const char*, render::AmbientMode> names[] = {{"Skybox", render::AmbientMode::Skybox},
                                                                          {"Trilight", render::AmbientMode::Trilight},
                                                                          {"Flat", render::AmbientMode::Flat}};
};
}  // namespace engine::content
