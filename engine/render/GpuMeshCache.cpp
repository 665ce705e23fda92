/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address and guarded by a weak pointer that
 * tells a live mesh from a dead one. Get is the way in: it finds or resets the entry, then calls
 * Upload when the stored version differs from the mesh's. Upload flattens the mesh through
 * BuildVertexData, which takes its outline directions from OutlineNormals. Sweep and Clear hand GL
 * objects back through Release, so entries are released before they are erased.
 */
#include "engine/render/GpuMeshCache.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

GpuMeshCache::~GpuMeshCache() { Clear(); }

// Two passes: the first sums normals per welded position, the second normalises the sum for each
// vertex. Corners with normals (1,0,0) and (0,1,0) at one position both get about (0.707, 0.707,
// 0), so the hull stays closed there.
std::vector<glm::vec3> GpuMeshCache::OutlineNormals(const mesh::Mesh& mesh) {
  // Corners are matched on positions rounded to 0.1 mm, which welds the split copies of a hard edge.
  auto key = [](const glm::vec3& p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  std::map<std::tuple<long, long, long>, glm::vec3> sums;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f);
    sums[key(mesh.positions[i])] += n;
  }
  std::vector<glm::vec3> out(mesh.positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec3 sum = sums[key(mesh.positions[i])];
    float length = glm::length(sum);
    // Opposite normals can cancel to almost nothing, and dividing by that length would give
    // garbage, so the vertex keeps its own normal, or zero if it has none.
    out[i] = length > 1e-6f ? sum / length : (i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f));
  }
  return out;
}

std::vector<float> GpuMeshCache::BuildVertexData(const mesh::Mesh& mesh) {
  std::vector<glm::vec3> outline = OutlineNormals(mesh);
  std::vector<float> data;
  data.reserve(mesh.positions.size() * kFloatsPerVertex);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec3 p = mesh.positions[i];
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    glm::vec3 o = outline[i];
    // The order here must match the attribute offsets in Upload and add up to kFloatsPerVertex.
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w, o.x, o.y, o.z});
  }
  return data;
}

void GpuMeshCache::Release(GpuMesh& gpu) {
  if (!gl::Loaded()) return;
  if (gpu.vao) gl::DeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) gl::DeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) gl::DeleteBuffers(1, &gpu.indexBuffer);
  // Zeroed names make a second Release harmless and make Upload generate new objects.
  gpu = GpuMesh{};
}

bool GpuMeshCache::Upload(const mesh::Mesh& mesh, GpuMesh& gpu) {
  std::string problem;
  // Validation comes before any change to gpu, so a rejected mesh leaves the earlier copy
  // untouched.
  if (!mesh.Validate(problem)) {
    core::Log::Error("GpuMeshCache: Upload: " + problem);
    return false;
  }
  std::vector<float> vertices = BuildVertexData(mesh);
  std::vector<uint32_t> indices;
  gpu.submeshes.clear();
  for (const auto& sub : mesh.submeshes) {
    // Recorded before the append, so the current size is the first index: submeshes of 6 and 3
    // indices give (0, 6) and (6, 3).
    gpu.submeshes.emplace_back(indices.size(), sub.size());
    indices.insert(indices.end(), sub.begin(), sub.end());
  }
  gpu.indexCount = indices.size();
  if (!gpu.vao) gl::GenVertexArrays(1, &gpu.vao);
  if (!gpu.vertexBuffer) gl::GenBuffers(1, &gpu.vertexBuffer);
  if (!gpu.indexBuffer) gl::GenBuffers(1, &gpu.indexBuffer);
  gl::BindVertexArray(gpu.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array object remembers this binding, so it must be made while the vertex array is
  // bound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
  auto attribute = [&](GLuint location, GLint size, size_t offsetFloats) {
    gl::EnableVertexAttribArray(location);
    // GL wants the offset in bytes passed as a pointer: uv starts at float 6, so byte 24 of a
    // 60-byte stride.
    gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
  };
  attribute(VertexLayout::kPosition, 3, 0);
  attribute(VertexLayout::kNormal, 3, 3);
  attribute(VertexLayout::kUv, 2, 6);
  attribute(VertexLayout::kColor, 4, 8);
  attribute(VertexLayout::kOutlineNormal, 3, 12);
  gl::BindVertexArray(0);
  gpu.version = mesh.version;
  ++uploads_;
  return true;
}

const GpuMesh* GpuMeshCache::Get(const mesh::MeshPtr& mesh) {
  if (!mesh) return nullptr;
  Entry& entry = entries_[mesh.get()];
  if (entry.owner.lock() != mesh) {
    // A new mesh at the address of one that is gone: start over.
    Release(entry.gpu);
    entry = Entry{};
    entry.owner = mesh;
    entry.gpu.version = mesh->version + 1;  // forces the first upload
  }
  // A mesh that failed is not tried or logged again until its version changes.
  if (entry.broken && entry.brokenVersion == mesh->version) return nullptr;
  if (entry.gpu.vao == 0 || entry.gpu.version != mesh->version) {
    if (!Upload(*mesh, entry.gpu)) {
      entry.broken = true;
      entry.brokenVersion = mesh->version;
      return nullptr;
    }
    entry.broken = false;
  }
  // The pointer survives later insertions into the map, but not a Sweep or Clear that erases this
  // entry.
  return &entry.gpu;
}

void GpuMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Clear() {
  for (auto& [mesh, entry] : entries_) Release(entry.gpu);
  entries_.clear();
}

}  // namespace engine::render
