/*
 * Compiles a vertex and a fragment shader, links them into one GL program and sets its uniforms by
 * name. Build swaps the new program in only after a good link, so a failed rebuild leaves the
 * previous GL program in place. The Set overloads find their target through Location and upload to
 * whichever program GL has in use, so this one must be bound first.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

ShaderProgram::~ShaderProgram() {
  if (program_ && gl::Loaded()) gl::DeleteProgram(program_);
}

// Returns 0 on failure, with the stage and the driver's log in `error`. On success the caller owns
// the shader and must delete it.
GLuint ShaderProgram::Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = gl::CreateShader(stage);
  const char* text = source.c_str();
  gl::ShaderSource(shader, 1, &text, nullptr);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

bool ShaderProgram::Build(const ShaderInfo& info, ShaderDialect dialect, std::string& error) {
  // Only the address is kept, so the ShaderInfo must live as long as info() is used.
  info_ = &info;
  GLuint vs = Compile(GL_VERTEX_SHADER, ShaderLibrary::Compose(info.vertex, dialect, ShaderStage::Vertex), error);
  if (!vs) {
    error = info.name + ": " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderLibrary::Compose(info.fragment, dialect, ShaderStage::Fragment), error);
  if (!fs) {
    gl::DeleteShader(vs);
    error = info.name + ": " + error;
    return false;
  }
  GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  // GL applies attribute bindings at the next link, so these calls must come before LinkProgram.
  gl::BindAttribLocation(program, VertexLayout::kPosition, "a_position");
  gl::BindAttribLocation(program, VertexLayout::kNormal, "a_normal");
  gl::BindAttribLocation(program, VertexLayout::kUv, "a_uv");
  gl::BindAttribLocation(program, VertexLayout::kColor, "a_color");
  gl::BindAttribLocation(program, VertexLayout::kOutlineNormal, "a_outlineNormal");
  gl::LinkProgram(program);
  // The program keeps attached shaders alive; GL frees them when the program itself is deleted.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    gl::GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = info.name + ": link: " + log.data();
    gl::DeleteProgram(program);
    return false;
  }
  if (program_) gl::DeleteProgram(program_);
  program_ = program;
  // Locations belong to one link; the new program may number its uniforms differently.
  locations_.clear();
  return true;
}

// Misses are cached too: a name stored as -1 costs no second GL query, and the Set overloads skip
// its upload.
GLint ShaderProgram::Location(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint location = gl::GetUniformLocation(program_, name.c_str());
  locations_.emplace(name, location);
  return location;
}

void ShaderProgram::Set(const std::string& name, int value) {
  if (GLint l = Location(name); l >= 0) gl::Uniform1i(l, value);
}
void ShaderProgram::Set(const std::string& name, float value) {
  if (GLint l = Location(name); l >= 0) gl::Uniform1f(l, value);
}
void ShaderProgram::Set(const std::string& name, const glm::vec3& value) {
  if (GLint l = Location(name); l >= 0) gl::Uniform3f(l, value.x, value.y, value.z);
}
void ShaderProgram::Set(const std::string& name, const glm::vec4& value) {
  if (GLint l = Location(name); l >= 0) gl::Uniform4f(l, value.x, value.y, value.z, value.w);
}
void ShaderProgram::Set(const std::string& name, const std::vector<glm::vec4>& values) {
  // Taking the address of values[0] below needs at least one entry.
  if (values.empty()) return;
  if (GLint l = Location(name); l >= 0) gl::Uniform4fv(l, static_cast<GLsizei>(values.size()), glm::value_ptr(values[0]));
}
void ShaderProgram::Set(const std::string& name, const glm::mat3& value) {
  // GL_FALSE means no transpose: glm stores matrices column by column, as GL expects.
  if (GLint l = Location(name); l >= 0) gl::UniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& name, const glm::mat4& value) {
  if (GLint l = Location(name); l >= 0) gl::UniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::render
