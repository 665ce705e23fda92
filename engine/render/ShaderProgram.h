#pragma once
// One linked GL program with its uniform locations looked up once and cached. Vertex attributes are
// bound to the fixed locations of VertexLayout before linking.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GlFunctions.h"
#include "engine/render/ShaderLibrary.h"

namespace engine::render {

// Attribute locations shared by every program and mesh upload.
struct VertexLayout {
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kUv = 2;
  static constexpr GLuint kColor = 3;
  static constexpr GLuint kOutlineNormal = 4;
};

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's message in `error`.
  bool Build(const ShaderInfo& info, ShaderDialect dialect, std::string& error);
  bool valid() const { return program_ != 0; }
  GLuint id() const { return program_; }
  const ShaderInfo* info() const { return info_; }

  // -1 when the program has no such uniform (the compiler may drop unused ones).
  GLint Location(const std::string& name);
  void Set(const std::string& name, int value);
  void Set(const std::string& name, float value);
  void Set(const std::string& name, const glm::vec3& value);
  void Set(const std::string& name, const glm::vec4& value);
  // A vec4 array from its first entry.
  void Set(const std::string& name, const std::vector<glm::vec4>& values);
  void Set(const std::string& name, const glm::mat3& value);
  void Set(const std::string& name, const glm::mat4& value);

  // Frame stamp of the last time the frame's shared uniforms were set on this program.
  uint64_t sceneStamp = 0;

 private:
  static GLuint Compile(GLenum stage, const std::string& source, std::string& error);
  GLuint program_ = 0;
  const ShaderInfo* info_ = nullptr;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::render
