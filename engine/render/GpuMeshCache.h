#pragma once
// GPU copies of meshes: uploaded the first time a mesh is drawn and again whenever Mesh::version
// changes; released once the mesh itself is gone. All submeshes share one vertex and one index
// buffer, so an outline draws the whole mesh in one call.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/render/GlFunctions.h"

namespace engine::render {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  uint64_t version = 0;
  std::vector<std::pair<size_t, size_t>> submeshes;  // (first index, index count)
  size_t indexCount = 0;
};

class GpuMeshCache {
 public:
  // Floats per vertex: position 3, normal 3, uv 2, colour 4, outline normal 3.
  static constexpr size_t kFloatsPerVertex = 15;

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The uploaded copy, refreshed if the mesh changed; null for a mesh that cannot be drawn (logged).
  const GpuMesh* Get(const mesh::MeshPtr& mesh);
  // Frees copies whose mesh no longer exists.
  void Sweep();
  void Clear();
  size_t size() const { return entries_.size(); }
  int64_t uploads() const { return uploads_; }

  // The interleaved vertex data the GPU copy is made of (missing attributes filled with defaults).
  static std::vector<float> BuildVertexData(const mesh::Mesh& mesh);
  // Per vertex, the normalised sum of the normals of every vertex at the same position: the
  // direction an outline hull grows in, shared across hard edges.
  static std::vector<glm::vec3> OutlineNormals(const mesh::Mesh& mesh);

 private:
  struct Entry {
    std::weak_ptr<mesh::Mesh> owner;
    GpuMesh gpu;
    bool broken = false;
    uint64_t brokenVersion = 0;
  };
  bool Upload(const mesh::Mesh& mesh, GpuMesh& gpu);
  static void Release(GpuMesh& gpu);
  std::unordered_map<const mesh::Mesh*, Entry> entries_;
  int64_t uploads_ = 0;
};

}  // namespace engine::render
