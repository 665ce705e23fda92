/*
 * Fills the mesh from the model file if one is named, otherwise from the procedural shape, and
 * leaves a mesh set before Awake alone.
 */
#include "engine/render/MeshFilter.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/mesh/GltfLoader.h"

namespace engine::render {

void MeshFilter::Awake() {
  if (!mesh) Rebuild();
}

void MeshFilter::Rebuild() {
  if (!model.empty()) {
    std::filesystem::path path = model;
    if (content::ContentStore* store = content::ContentStore::Current(); store && path.is_relative()) path = store->root() / path;
    std::string error;
    if (mesh::MeshPtr loaded = mesh::GltfLoader::LoadMesh(path.string(), error)) {
      mesh = std::move(loaded);
      return;
    }
    core::Log::Error("MeshFilter: load model: " + error);
  }
  // Also reached after a failed model load, so the shape serves as the fallback.
  if (mesh::MeshPtr built = shape.Build()) mesh = std::move(built);
}

}  // namespace engine::render
