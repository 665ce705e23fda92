#pragma once
// A material: which shader draws it and its named properties. Plain data; the renderer keeps the GPU
// side. Shaders: "Lit", "Unlit", "CutFace" (the bright face left by a cut), and the post effects.
// A shader's array property reads as many entries as the shader declares: missing ones are zero,
// extra ones are left out.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

struct Material {
  std::string name;
  std::string shader = "Lit";
  std::map<std::string, glm::vec4> colors{{"_Color", {1.0f, 1.0f, 1.0f, 1.0f}}};
  std::map<std::string, float> floats;
  std::map<std::string, glm::vec4> vectors;
  std::map<std::string, std::vector<glm::vec4>> vectorArrays;  // a shader's fixed-size vec4 arrays
  std::map<std::string, std::string> textures;  // property -> texture address in content

  glm::vec4 GetColor(const std::string& property, glm::vec4 fallback = glm::vec4(1.0f)) const {
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
  }
  void SetColor(const std::string& property, const glm::vec4& value) { colors[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0.0f) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
  }
  void SetFloat(const std::string& property, float value) { floats[property] = value; }
  glm::vec4 GetVector(const std::string& property, glm::vec4 fallback = glm::vec4(0.0f)) const {
    auto it = vectors.find(property);
    return it == vectors.end() ? fallback : it->second;
  }
  void SetVector(const std::string& property, const glm::vec4& value) { vectors[property] = value; }
  // Empty when the material holds no such array.
  const std::vector<glm::vec4>& GetVectorArray(const std::string& property) const {
    static const std::vector<glm::vec4> none;
    auto it = vectorArrays.find(property);
    return it == vectorArrays.end() ? none : it->second;
  }
  void SetVectorArray(const std::string& property, std::vector<glm::vec4> values) {
    vectorArrays[property] = std::move(values);
  }
  bool HasProperty(const std::string& property) const {
    return colors.count(property) || floats.count(property) || vectors.count(property) ||
           vectorArrays.count(property) || textures.count(property);
  }

  // { "shader": "Lit", "colors": { "_Color": "#FF6A3D" }, "floats": { "_Amount": 0.4 } }
  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("shader", shader);
    v("colors", colors);
    v("floats", floats);
    v("vectors", vectors);
    v("vectorArrays", vectorArrays);
    v("textures", textures);
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
