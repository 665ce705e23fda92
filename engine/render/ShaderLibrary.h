#pragma once
// The built-in shaders, their sources and the material properties each one reads. Sources carry no
// version line: one is put in front when compiling, so the same text builds as desktop GLSL 3.30 and
// as GLSL ES 3.00 for phones and the browser.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"

namespace engine::render {

enum class ShaderDialect { Glsl330, GlslEs300 };
enum class ShaderStage { Vertex, Fragment };
enum class PropertyType { Color, Float, Vector, VectorArray, Texture };

struct ShaderProperty {
  std::string name;  // uniform and material property name, "_Color"
  PropertyType type = PropertyType::Color;
  glm::vec4 defaultValue{0.0f};  // floats use x; textures default to white; arrays default to zeros
  int arraySize = 0;             // entries of a VectorArray
};

// What a shader needs from the frame around it.
enum class ShaderKind {
  Surface,  // a mesh lit (or not) by the scene
  Outline,  // the inverted hull around an outlined mesh
  Sky,      // the background gradient
  Particle,
  Trail,
  Post,     // a full-screen pass over the finished frame, reading _MainTex
  Ui,       // the canvas, in screen pixels over everything
};

struct ShaderInfo {
  std::string name;
  ShaderKind kind = ShaderKind::Surface;
  std::string vertex;
  std::string fragment;
  std::vector<ShaderProperty> properties;
  int passes = 1;  // the passes a post effect may draw with, numbered from 0
};

// One property as the draw will see it: the material's value, or the shader's default.
struct ResolvedProperty {
  const ShaderProperty* property = nullptr;
  glm::vec4 value{0.0f};
  std::vector<glm::vec4> values;  // a VectorArray, always arraySize entries
  std::string texture;  // texture address; empty: the built-in white texture
  bool fromMaterial = false;
};

class ShaderLibrary {
 public:
  static const std::vector<ShaderInfo>& All();
  // Null for a name no shader has.
  static const ShaderInfo* Find(const std::string& name);
  // The shader a material draws with: its own, or "Lit" when its name is unknown (logged once per name).
  static const ShaderInfo& ForMaterial(const Material& material);
  // The version line (and for ES the precision lines) followed by the source.
  static std::string Compose(const std::string& source, ShaderDialect dialect, ShaderStage stage);
  // Whether the shader that `material` names declares `property`.
  static bool Declares(const Material& material, const std::string& property);
  // Every declared property of `shader`, valued from `material`. A property stored under the wrong
  // kind (a float given for a colour) keeps the default.
  static std::vector<ResolvedProperty> Resolve(const Material& material, const ShaderInfo& shader);
};

}  // namespace engine::render
