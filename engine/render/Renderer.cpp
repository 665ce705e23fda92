/*
 * Draws a frame with OpenGL and presents it. Render has the queue gather the World, draws sky,
 * opaque meshes, outlines, transparent meshes, trails and particles, runs the post effects, puts
 * the UI on top and then captures and presents. With effects active the scene goes to an offscreen
 * target first, and the effects pass the picture between two textures until the last one writes to
 * the window. Initialize must succeed before anything is drawn. The draw methods share GL state:
 * each puts back what it changed, because the next one relies on the defaults Render sets.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/PostStep.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine::render {
namespace {

// PushStreamVertex and the stream attribute pointers in Initialize must keep this same order and
// count: 9 floats make a stride of 36 bytes, with uv at byte 12 and colour at byte 20.
constexpr size_t kStreamFloatsPerVertex = 9;  // position 3, uv 2, colour 4

void PushStreamVertex(std::vector<float>& out, const glm::vec3& p, float u, float v, const glm::vec4& c) {
  out.insert(out.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

}  // namespace

Renderer::Renderer(scene::World& world, IRenderSurface& surface) : world_(world), surface_(surface) {}

Renderer::~Renderer() {
  // Without loaded entry points there is nothing to call and no GL object was made. Otherwise the
  // GL context must still be current here, since the deletes act on it.
  if (!gl::Loaded()) return;
  meshes_.Clear();
  programs_.clear();
  ReleaseTargets();
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
  if (streamVao_) gl::DeleteVertexArrays(1, &streamVao_);
  if (streamBuffer_) gl::DeleteBuffers(1, &streamBuffer_);
  if (whiteTexture_) gl::DeleteTextures(1, &whiteTexture_);
  if (uiVao_) gl::DeleteVertexArrays(1, &uiVao_);
  if (uiBuffer_) gl::DeleteBuffers(1, &uiBuffer_);
  for (auto& [id, texture] : uiTextures_) gl::DeleteTextures(1, &texture.id);
}

// Loads the entry points, checks the version, builds the shaders and then makes the shared GL
// objects. Any failure fills `error` and leaves ready_ false, which turns Render and Finish into
// no-ops.
bool Renderer::Initialize(std::string& error, ShaderDialect dialect) {
  ready_ = false;
  const char* missing = nullptr;
  if (!gl::Load(surface_.procLoader(), missing)) {
    error = std::string("OpenGL 3.3 is not available: the entry point ") + (missing ? missing : "?") + " is missing";
    return false;
  }
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  const GLubyte* version = gl::GetString(GL_VERSION);
  glVersion_ = version ? reinterpret_cast<const char*>(version) : "unknown";
  bool es = dialect == ShaderDialect::GlslEs300;
  // Version 3.3 becomes 33 and 4.1 becomes 41, so one comparison covers both parts. The ES dialect
  // needs only 30.
  if (major * 10 + minor < (es ? 30 : 33)) {
    error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the context gives " + glVersion_;
    return false;
  }
  programs_.clear();
  // Programs are stored in the library's own order, because ProgramFor finds a program by its
  // shader's index. One failed build discards them all, so the list is never left partly filled.
  for (const ShaderInfo& info : ShaderLibrary::All()) {
    auto program = std::make_unique<ShaderProgram>();
    if (!program->Build(info, dialect, error)) {
      error = "cannot build shader " + error;
      programs_.clear();
      return false;
    }
    programs_.push_back(std::move(program));
  }
  // The window's multisampling, which the offscreen scene target matches while effects run.
  GLint samples = 0, maxSamples = 0;
  // GL_SAMPLES describes the bound framebuffer, so the window's has to be bound before asking.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::GetIntegerv(GL_SAMPLES, &samples);
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Capped because an offscreen renderbuffer may not be given more samples than GL_MAX_SAMPLES.
  windowSamples_ = std::min(samples, maxSamples);
  gl::GenVertexArrays(1, &emptyVao_);
  gl::GenVertexArrays(1, &streamVao_);
  gl::GenBuffers(1, &streamBuffer_);
  gl::BindVertexArray(streamVao_);
  // VertexAttribPointer records the buffer bound at that moment into the vertex array, so the
  // buffer must be bound before the attributes are described. Afterwards binding the vertex array
  // alone is enough to draw.
  gl::BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  const GLsizei stride = static_cast<GLsizei>(kStreamFloatsPerVertex * sizeof(float));
  gl::EnableVertexAttribArray(VertexLayout::kPosition);
  gl::VertexAttribPointer(VertexLayout::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(VertexLayout::kUv);
  gl::VertexAttribPointer(VertexLayout::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(VertexLayout::kColor);
  gl::VertexAttribPointer(VertexLayout::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  gl::BindVertexArray(0);

  gl::GenVertexArrays(1, &uiVao_);
  gl::GenBuffers(1, &uiBuffer_);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  // Stride and offsets come from UiVertex itself, so the canvas vertices can be uploaded as they
  // are. Positions have two components here, against three in the stream layout.
  const GLsizei uiStride = static_cast<GLsizei>(sizeof(ui::UiVertex));
  gl::EnableVertexAttribArray(VertexLayout::kPosition);
  gl::VertexAttribPointer(VertexLayout::kPosition, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, position)));
  gl::EnableVertexAttribArray(VertexLayout::kUv);
  gl::VertexAttribPointer(VertexLayout::kUv, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, uv)));
  gl::EnableVertexAttribArray(VertexLayout::kColor);
  gl::VertexAttribPointer(VertexLayout::kColor, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, color)));
  gl::BindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &whiteTexture_);
  gl::BindTexture(GL_TEXTURE_2D, whiteTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete. A filter that needs none makes the single level usable.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ready_ = true;
  return true;
}

// Subtracting the start of the library's array gives the index, so `info` must be a reference to
// an element of ShaderLibrary::All() and not to a copy.
ShaderProgram& Renderer::ProgramFor(const ShaderInfo& info) {
  size_t index = static_cast<size_t>(&info - ShaderLibrary::All().data());
  return *programs_[index];
}

// Returns null for a name the library does not have. The draw methods dereference the result at
// once, so the shaders they name, such as "Sky" and "Outline", have to stay in the library.
ShaderProgram* Renderer::Program(const std::string& name) {
  const ShaderInfo* info = ShaderLibrary::Find(name);
  return info ? &ProgramFor(*info) : nullptr;
}

// Uploads the values that stay the same for a whole frame. Uniforms stay with their program, so
// the stamp lets a program that comes up several times in a frame be filled just once. The callers
// make the program current first.
void Renderer::SetSceneUniforms(ShaderProgram& program) {
  if (program.sceneStamp == frame_) return;
  program.sceneStamp = frame_;
  const ViewSetup& view = queue_.view();
  const RenderSettings& s = queue_.settings();
  program.Set("u_viewProjection", view.viewProjection);
  program.Set("u_cameraPosition", view.cameraPosition);
  program.Set("u_lightDirection", glm::normalize(view.lightDirection));
  // Without a light the colour is black, so the default direction in the view has no effect on the
  // result.
  program.Set("u_lightColor", view.hasLight ? view.lightColor : glm::vec3(0.0f));
  // Only Flat is told apart here; Skybox and Trilight both send 1.
  program.Set("u_ambientMode", s.ambientMode == AmbientMode::Flat ? 0 : 1);
  program.Set("u_ambientSky", glm::vec3(s.ambientSkyColor) * s.ambientIntensity);
  program.Set("u_ambientEquator", glm::vec3(s.ambientEquatorColor) * s.ambientIntensity);
  program.Set("u_ambientGround", glm::vec3(s.ambientGroundColor) * s.ambientIntensity);
  program.Set("u_fogColor", glm::vec3(s.fogColor));
  // The third component is the fog switch, 1 for on and 0 for off.
  program.Set("u_fogParams", glm::vec3(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f));
}

// Walks the properties the shader declares, not those the material holds, so a value the material
// lacks is sent as the shader's default. This also overwrites what the previous material left in
// the same program.
void Renderer::BindMaterial(ShaderProgram& program, const Material& material, GLuint mainTexture) {
  int unit = 0;
  for (const ShaderProperty& p : program.info()->properties) {
    switch (p.type) {
      case PropertyType::Color:
        program.Set(p.name, material.GetColor(p.name, p.defaultValue));
        break;
      case PropertyType::Float:
        program.Set(p.name, material.GetFloat(p.name, p.defaultValue.x));
        break;
      case PropertyType::Vector:
        program.Set(p.name, material.GetVector(p.name, p.defaultValue));
        break;
      case PropertyType::VectorArray: {
        // Always the declared length, so entries a material leaves out read as the default.
        const std::vector<glm::vec4>& given = material.GetVectorArray(p.name);
        // With a declared length of 8 and 3 given entries, the last 5 keep the default. Entries
        // beyond the declared length are dropped, and a negative length counts as 0.
        std::vector<glm::vec4> values(static_cast<size_t>(std::max(p.arraySize, 0)), p.defaultValue);
        std::copy_n(given.begin(), std::min(given.size(), values.size()), values.begin());
        program.Set(p.name, values);
        break;
      }
      case PropertyType::Texture:
        // Content textures are not loaded yet: every surface samples white, post passes the frame.
        gl::ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        gl::BindTexture(GL_TEXTURE_2D, p.name == "_MainTex" ? mainTexture : whiteTexture_);
        // The sampler receives the unit number, not the texture handle; each texture property
        // takes the next unit, counting from 0.
        program.Set(p.name, unit);
        ++unit;
        break;
    }
  }
  // Later code binds textures without choosing a unit, so unit 0 is made active again.
  gl::ActiveTexture(GL_TEXTURE0);
}

// Fills the background before anything else. The inverse view-projection lets the shader turn a
// screen position back into a world direction. Without fog the ground colour lies halfway between
// horizon and ambient ground: with the default settings its red is (0.92 + 0.30) / 2 = 0.61.
void Renderer::DrawSky() {
  ShaderProgram& sky = *Program("Sky");
  const RenderSettings& s = queue_.settings();
  gl::UseProgram(sky.id());
  sky.Set("u_inverseViewProjection", glm::inverse(queue_.view().viewProjection));
  sky.Set("u_cameraPosition", queue_.view().cameraPosition);
  sky.Set("_TopColor", s.skyTopColor);
  sky.Set("_HorizonColor", s.skyHorizonColor);
  // Below the horizon the sky meets the far ground; with fog on, both fade to the fog colour there.
  sky.Set("_GroundColor", s.fog ? s.fogColor : glm::mix(s.skyHorizonColor, s.ambientGroundColor, 0.5f));
  // With the depth test off the sky leaves the cleared depth values alone, so whatever is drawn
  // later in view covers it.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);  // the full-screen triangle winds counter-clockwise
  gl::DepthMask(GL_FALSE);
  // The vertex array has no attributes, so the vertex shader has to make the three corners itself.
  // A core profile context still refuses to draw without a bound vertex array.
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.skyDraws;
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_CULL_FACE);
}

// Draws the list in the order given, which the queue has already sorted by depth. It serves both
// passes: `blended` turns on alpha blending and stops depth writes, so see-through surfaces are
// still hidden by opaque ones but do not hide each other.
void Renderer::DrawMeshes(const std::vector<MeshDraw>& draws, bool blended) {
  if (draws.empty()) return;
  if (blended) {
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
  }
  ShaderProgram* current = nullptr;
  for (const MeshDraw& draw : draws) {
    const GpuMesh* gpu = meshes_.Get(draw.mesh);
    // A mesh without GPU data, or with fewer submeshes there than the draw expects, is skipped and
    // not counted.
    if (!gpu || draw.submesh >= gpu->submeshes.size()) continue;
    ShaderProgram& program = ProgramFor(ShaderLibrary::ForMaterial(*draw.material));
    // Neighbouring draws with the same program skip the switch. The pointer starts null, so the
    // first draw always binds its program.
    if (&program != current) {
      current = &program;
      gl::UseProgram(program.id());
      SetSceneUniforms(program);
    }
    glm::mat3 linear(draw.model);
    // A mirroring transform turns the winding around; cull the other side for it.
    gl::FrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    program.Set("u_model", draw.model);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
    // scale of (2, 1, 1) becomes (0.5, 1, 1) for normals.
    program.Set("u_normalMatrix", glm::transpose(glm::inverse(linear)));
    BindMaterial(program, *draw.material, whiteTexture_);
    gl::BindVertexArray(gpu->vao);
    auto [first, count] = gpu->submeshes[draw.submesh];
    // The last argument is a byte offset into the index buffer, not an index: a submesh starting
    // at index 300 begins at byte 1200.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    ++stats_.meshDraws;
    stats_.triangles += count / 3;
  }
  // The last draw may have been a mirrored one, so the usual winding is put back for the next
  // method.
  gl::FrontFace(GL_CW);
  if (blended) {
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
  }
}

// Runs after the opaque meshes, whose depth values hide the part of the hull behind them. One draw
// covers all submeshes of a mesh.
void Renderer::DrawOutlines() {
  if (queue_.outlines().empty()) return;
  ShaderProgram& program = *Program("Outline");
  gl::UseProgram(program.id());
  SetSceneUniforms(program);
  // Only the hull's far side is drawn; the object in front of it hides all but a rim.
  gl::CullFace(GL_FRONT);
  for (const OutlineDraw& outline : queue_.outlines()) {
    const GpuMesh* gpu = meshes_.Get(outline.mesh);
    if (!gpu) continue;
    glm::mat3 linear(outline.model);
    gl::FrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    program.Set("u_model", outline.model);
    program.Set("u_normalMatrix", glm::transpose(glm::inverse(linear)));
    program.Set("_OutlineColor", outline.color);
    program.Set("_OutlineWidth", outline.width);
    gl::BindVertexArray(gpu->vao);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu->indexCount), GL_UNSIGNED_INT, nullptr);
    ++stats_.outlineDraws;
    stats_.triangles += gpu->indexCount / 3;
  }
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
}

// Uploads the vertices and draws them at once. Each call overwrites the buffer from its start, so
// the draw must be issued before the next upload; GL keeps the order of the two.
void Renderer::StreamTriangles(const std::vector<float>& vertices) {
  size_t bytes = vertices.size() * sizeof(float);
  gl::BindVertexArray(streamVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  if (bytes > streamCapacity_) {
    // Growing at least twofold keeps reallocations rare: with room for 1000 bytes, a request for
    // 1200 allocates 2000 and one for 5000 allocates 5000.
    streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kStreamFloatsPerVertex));
}

// Builds each trail as a flat ribbon turned to the camera. Each point gets a left and a right edge
// vertex, and two triangles join each pair of neighbouring points: 4 points give 3 segments, 18
// vertices and 6 triangles.
void Renderer::DrawTrails() {
  if (queue_.trails().empty()) return;
  ShaderProgram& program = *Program("Trail");
  gl::UseProgram(program.id());
  SetSceneUniforms(program);
  // The ribbon can be seen from either side, so neither winding may be culled.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  const glm::vec3 eye = queue_.view().cameraPosition;
  for (const TrailRenderer* trail : queue_.trails()) {
    const auto& points = trail->points();
    size_t n = points.size();
    scratch_.clear();
    std::vector<glm::vec3> left(n), right(n);
    std::vector<glm::vec4> colors(n);
    for (size_t i = 0; i < n; ++i) {
      // The direction runs from the previous point to the next, which smooths the corners. The
      // ends use their single neighbour: of 4 points, the first takes 1 minus 0, the second 2
      // minus 0 and the last 3 minus 2.
      glm::vec3 tangent = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
      glm::vec3 side = glm::cross(tangent, eye - points[i].position);
      float length = glm::length(side);
      // The cross product vanishes when points coincide or the trail runs straight at the eye.
      // Dividing by that length would give invalid positions, so the camera's right axis stands
      // in.
      side = length > 1e-6f ? side / length : queue_.view().cameraRight;
      float age = trail->Age01(points[i]);
      // Width goes to both sides of the point, so each takes half. A trail from width 0.4 to 0 has
      // width 0.2 at age 0.5, and each edge lies 0.1 from the centre.
      float half = 0.5f * glm::mix(trail->startWidth, trail->endWidth, age);
      left[i] = points[i].position - side * half;
      right[i] = points[i].position + side * half;
      colors[i] = glm::mix(trail->startColor, trail->endColor, age);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      // The texture's u runs from 0 at the first point to 1 at the last, by index and not by
      // distance. The queue admits only trails of two or more points, so n - 1 is at least 1.
      float u0 = static_cast<float>(i) / static_cast<float>(n - 1), u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      PushStreamVertex(scratch_, left[i], u0, 0.0f, colors[i]);
      PushStreamVertex(scratch_, right[i], u0, 1.0f, colors[i]);
      PushStreamVertex(scratch_, left[i + 1], u1, 0.0f, colors[i + 1]);
      PushStreamVertex(scratch_, right[i], u0, 1.0f, colors[i]);
      PushStreamVertex(scratch_, right[i + 1], u1, 1.0f, colors[i + 1]);
      PushStreamVertex(scratch_, left[i + 1], u1, 0.0f, colors[i + 1]);
    }
    StreamTriangles(scratch_);
    ++stats_.trailDraws;
    stats_.triangles += (n - 1) * 2;
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_CULL_FACE);
}

// Draws each system with one call, as squares spanned by the camera's right and up axes so that
// they face the screen. Particles are emitted in stored order without sorting by depth.
void Renderer::DrawParticles() {
  if (queue_.particleSystems().empty()) return;
  ShaderProgram& program = *Program("Particle");
  gl::UseProgram(program.id());
  SetSceneUniforms(program);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  const glm::vec3 right = queue_.view().cameraRight, up = queue_.view().cameraUp;
  for (const ParticleSystem* system : queue_.particleSystems()) {
    scratch_.clear();
    for (const ParticleSystem::Particle& p : system->particles()) {
      // A lifetime of zero or less counts as fully aged, which avoids the division and makes the
      // particle fully transparent.
      float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      // Particles shrink to half their size and fade out by the end. At t 0.5 a particle of size
      // 0.4 has an edge of 0.3 and keeps 0.75 of its alpha; at t 1 the edge is 0.2 and the alpha
      // 0.
      float half = 0.5f * system->startSize * (1.0f - 0.5f * t);
      glm::vec4 color = system->startColor;
      color.a *= 1.0f - t * t;
      glm::vec3 r = right * half, u = up * half;
      glm::vec3 a = p.position - r - u, b = p.position - r + u, c = p.position + r + u, d = p.position + r - u;
      PushStreamVertex(scratch_, a, 0, 0, color);
      PushStreamVertex(scratch_, b, 0, 1, color);
      PushStreamVertex(scratch_, c, 1, 1, color);
      PushStreamVertex(scratch_, a, 0, 0, color);
      PushStreamVertex(scratch_, c, 1, 1, color);
      PushStreamVertex(scratch_, d, 1, 0, color);
    }
    StreamTriangles(scratch_);
    ++stats_.particleDraws;
    stats_.triangles += system->particleCount() * 2;
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_CULL_FACE);
}

// Textures and renderbuffers have separate handle spaces, so the caller must say which kind the
// colour handle is; the wrong choice would delete an unrelated object. Resetting the struct
// afterwards keeps stale handles from being deleted again.
void Renderer::ReleaseTarget(Target& t, bool colorIsRenderbuffer) {
  if (t.framebuffer) gl::DeleteFramebuffers(1, &t.framebuffer);
  if (t.color && colorIsRenderbuffer) gl::DeleteRenderbuffers(1, &t.color);
  if (t.color && !colorIsRenderbuffer) gl::DeleteTextures(1, &t.color);
  if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

void Renderer::ReleaseTargets() {
  ReleaseTarget(targets_[0], false);
  ReleaseTarget(targets_[1], false);
  ReleaseTarget(sceneTarget_, true);
  // A zero size matches no drawable frame, so the next EnsureTargets builds everything anew.
  targetWidth_ = targetHeight_ = 0;
}

// Makes the multisampled colour and depth buffers the scene is drawn into while effects run.
// Shaders cannot sample these renderbuffers as ordinary textures, so Render resolves them into
// targets_[0] first. On failure the partly made objects remain for the caller to release.
bool Renderer::MakeSceneTarget(int width, int height) {
  Target& t = sceneTarget_;
  gl::GenRenderbuffers(1, &t.color);
  gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, windowSamples_, GL_RGBA8, width, height);
  gl::GenRenderbuffers(1, &t.depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, windowSamples_, GL_DEPTH_COMPONENT24, width, height);
  gl::GenFramebuffers(1, &t.framebuffer);
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Keeps the offscreen targets at the window's size, rebuilding them when the size changes. It
// returns false only if one of the two plain targets cannot be made; a missing multisampled target
// is tolerated. After a failure the stored size is 0, so the next frame with effects tries again.
bool Renderer::EnsureTargets(int width, int height) {
  if (targetWidth_ == width && targetHeight_ == height && targets_[0].framebuffer) return true;
  ReleaseTargets();
  for (int i = 0; i < 2; ++i) {
    Target& t = targets_[i];
    gl::GenTextures(1, &t.color);
    gl::BindTexture(GL_TEXTURE_2D, t.color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops an effect that samples just past an edge from picking up pixels of the
    // opposite side.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &t.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (i == 0) {  // the scene's own target when it is not multisampled; the passes after it are flat
      gl::GenRenderbuffers(1, &t.depth);
      gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
      gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      ReleaseTargets();
      return false;
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (windowSamples_ > 1 && !MakeSceneTarget(width, height)) {
    core::Log::Warning("Renderer: post pass: no multisampled offscreen target; effects show the scene without smoothing");
    ReleaseTarget(sceneTarget_, true);
    // Zero samples stops further attempts after a resize. The scene is then drawn straight into
    // targets_[0], which has a depth buffer for this case.
    windowSamples_ = 0;
  }
  targetWidth_ = width;
  targetHeight_ = height;
  return true;
}

// A post step drawn into the bound framebuffer, reading the previous picture.
class Renderer::GlPostStep final : public PostStep {
 public:
  // Lives for one effect only and holds the renderer by reference and the source texture by
  // handle, owning neither.
  GlPostStep(Renderer& renderer, const Camera& camera, int width, int height, GLuint source)
      : PostStep(camera, width, height), renderer_(renderer), source_(source) {}

 protected:
  void Submit(const ShaderInfo& shader, const Material& material, int /*pass*/, const PixelRect& rect,
              bool whole) override {
    renderer_.DrawPost(shader, material, rect, whole, source_);
  }

 private:
  Renderer& renderer_;
  GLuint source_;
};

// Draws one full-screen triangle with `source` as the main texture. The triangle always covers the
// whole picture, so a smaller rectangle is cut out with the scissor test, which is turned off
// again so that it cannot limit later draws or clears.
void Renderer::DrawPost(const ShaderInfo& shader, const Material& material, const PixelRect& rect, bool whole,
                        GLuint source) {
  if (!whole) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(rect.x, rect.y, rect.width, rect.height);
  }
  ShaderProgram& program = ProgramFor(shader);
  gl::UseProgram(program.id());
  BindMaterial(program, material, source);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.postPasses;
  if (!whole) gl::Disable(GL_SCISSOR_TEST);
}

// Expects the finished scene in targets_[0]. Effects alternate between the two textures so that
// none reads the one it writes. With three effects, the first reads 0 and writes 1, the second
// reads 1 and writes 0, and the third reads 0 and writes to the window.
void Renderer::RunPostPasses(int width, int height) {
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_FALSE);
  const auto& effects = queue_.postEffects();
  for (size_t i = 0; i < effects.size(); ++i) {
    bool last = i + 1 == effects.size();
    gl::BindFramebuffer(GL_FRAMEBUFFER, last ? 0 : targets_[(i + 1) % 2].framebuffer);
    gl::Viewport(0, 0, width, height);
    GlPostStep step(*this, *queue_.view().camera, width, height, targets_[i % 2].color);
    effects[i]->OnRenderImage(step);
    // Must follow the effect while its destination is still bound: if the effect drew nothing,
    // this copies the picture there, and without it the next effect would read an old frame.
    step.Finish();
  }
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_CULL_FACE);
}

// Reads the window's back buffer, so it must run before Present, after which the contents are
// undefined. GL returns the bottom row first, with 4 bytes per pixel: 1920 by 1080 takes 8,294,400
// bytes.
void Renderer::ReadBack(int width, int height) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::ReadBuffer(GL_BACK);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  capture_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, capture_.data());
  captureWidth_ = width;
  captureHeight_ = height;
}

// Returns the GL texture for a canvas texture, uploading it on first use or when its version has
// changed. A null texture or one without pixels gives the white one. An upload changes the binding
// on the active unit, so the caller binds the result itself.
GLuint Renderer::UiTexture(const ui::UiTexture* texture) {
  if (!texture || texture->pixels.empty()) return whiteTexture_;
  UploadedTexture& up = uiTextures_[texture->id];
  if (up.id && up.version == texture->version) return up.id;
  if (!up.id) gl::GenTextures(1, &up.id);
  gl::BindTexture(GL_TEXTURE_2D, up.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Giving the storage anew on each upload lets the size change along with the version, while the
  // handle stays the same.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  up.version = texture->version;
  return up.id;
}

// Draws the canvas straight into the window after the effects, so they do not alter it. All
// batches share one vertex upload, and each draws its own range with its own texture and clip.
void Renderer::DrawUi(int width, int height) {
  ui_.Build(world_);
  if (ui_.batches().empty()) return;
  const auto& vertices = ui_.vertices();
  // Glyphs baked while building upload below, before the batches that sample them.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // straight alpha throughout the canvas
  gl::DepthMask(GL_FALSE);
  ShaderProgram& program = *Program("UI");
  gl::UseProgram(program.id());
  program.Set("u_screen", glm::vec4(static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f));
  program.Set("_MainTex", 0);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  size_t bytes = vertices.size() * sizeof(ui::UiVertex);
  if (bytes > uiCapacity_) {
    uiCapacity_ = std::max(bytes, uiCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  gl::ActiveTexture(GL_TEXTURE0);
  for (const ui::UiBatch& batch : ui_.batches()) {
    if (batch.clipped) {
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(static_cast<GLint>(std::floor(batch.clip.x)), static_cast<GLint>(std::floor(batch.clip.y)),
                  static_cast<GLsizei>(std::ceil(batch.clip.width)), static_cast<GLsizei>(std::ceil(batch.clip.height)));
    } else {
      // An earlier batch may have left its clip on, so an unclipped batch has to turn it off.
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindTexture(GL_TEXTURE_2D, UiTexture(batch.texture));
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++stats_.uiBatches;
    stats_.triangles += batch.count / 3;
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_CULL_FACE);
}

// Blocks until the GPU has carried out the commands issued so far.
void Renderer::Finish() {
  if (ready_) gl::Finish();
}

void Renderer::Render() {
  if (!ready_) return;
  // Advancing the counter first makes the stamps of the last frame stale, so SetSceneUniforms
  // uploads again.
  ++frame_;
  int width = surface_.framebufferWidth(), height = surface_.framebufferHeight();
  // Returning here leaves a requested capture or screenshot pending until a frame is really drawn.
  if (width <= 0 || height <= 0) return;  // minimised: nothing to draw into
  queue_.Build(world_, width, height);
  stats_ = RenderStats{};

  bool post = queue_.hasCamera() && !queue_.postEffects().empty();
  if (post && !EnsureTargets(width, height)) {
    // The targets are tried again on later frames, but the error is logged just once.
    if (!reportedTargetFailure_) core::Log::Error("Renderer: post pass: cannot make an offscreen target; drawing without post effects");
    reportedTargetFailure_ = true;
    post = false;
  }
  // Without effects the scene goes straight to the window. With them it goes to the multisampled
  // target if there is one, otherwise to targets_[0].
  const GLuint sceneFramebuffer = !post ? 0 : sceneTarget_.framebuffer ? sceneTarget_.framebuffer : targets_[0].framebuffer;
  gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  gl::Viewport(0, 0, width, height);
  const glm::vec4 clear = queue_.settings().skyHorizonColor;
  gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
  // Clear obeys the depth mask, so with writes off the old depth values would survive.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (queue_.hasCamera()) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    DrawSky();
    DrawMeshes(queue_.opaque(), false);
    DrawOutlines();
    DrawMeshes(queue_.transparent(), true);
    DrawTrails();
    DrawParticles();
    // Resolves the multisampled scene into the texture the first effect reads. Both rectangles
    // have the same size, as a multisample resolve requires.
    if (post && sceneFramebuffer != targets_[0].framebuffer) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_[0].framebuffer);
      gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (post) RunPostPasses(width, height);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
  // Set before DrawUi, so the canvas is built with the size of this very frame.
  ui::Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  DrawUi(width, height);
  stats_.drawCalls = stats_.skyDraws + stats_.meshDraws + stats_.outlineDraws + stats_.trailDraws + stats_.particleDraws +
                     stats_.postPasses + stats_.uiBatches;
  for (const ParticleSystem* p : queue_.particleSystems()) stats_.particles += p->particleCount();
  gl::BindVertexArray(0);

  if (captureRequested_ || !screenshotPath_.empty()) {
    ReadBack(width, height);
    captureRequested_ = false;
    if (!screenshotPath_.empty()) {
      screenshotWritten_ = ScreenCapture::WritePng(screenshotPath_, capture_, width, height);
      if (screenshotWritten_) core::Log::Info("Renderer: screenshot: wrote " + screenshotPath_);
      // Cleared even if writing failed, so a bad path is tried once and not on each frame;
      // screenshotWritten_ keeps the outcome.
      screenshotPath_.clear();
    }
  }
  surface_.Present();
  // At 60 frames a second this comes round about every two seconds.
  if (frame_ % 120 == 0) meshes_.Sweep();
}

}  // namespace engine::render
