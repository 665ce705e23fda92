/*
 * Makes skin objects from catalogue entries and swaps the copy a holder shows. Replace checks the
 * wanted index, destroys the old copy and calls Instantiate, which gets the template through Load
 * and places the copy under the parent. FirstMesh takes a separate path: it reads a mesh straight
 * from a template's JSON without creating any object. Failures to load are logged under the
 * caller's name and come back as null.
 */
#include "game/skins/SkinObjectFactory.h"

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "game/skins/SkinObject.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

using engine::content::Json;
using engine::core::Log;

engine::content::TemplatePtr SkinObjectFactory::Load(const SkinData& skin, int skinIndex, const std::string& caller) {
  if (skin.m_object.empty()) {
    Log::Error(caller + ": no skin object assigned. SkinIndex: " + std::to_string(skinIndex));
    return nullptr;
  }
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) {
    Log::Error(caller + ": no content store to make skin object \"" + skin.m_object + "\" from");
    return nullptr;
  }
  std::string error;
  engine::content::TemplatePtr source = store->LoadTemplate(skin.m_object, error);
  if (!source) Log::Error(caller + ": skin " + std::to_string(skinIndex) + ": " + error);
  return source;
}

SkinObjectBase* SkinObjectFactory::Instantiate(const SkinData& skin, int skinIndex, engine::scene::GameObject& parent,
                                               const std::string& caller) {
  engine::content::TemplatePtr source = Load(skin, skinIndex, caller);
  if (!source) return nullptr;
  engine::scene::GameObject* copy =
      engine::content::TemplateInstantiator::Instantiate(*source, parent.world(), &parent);
  if (!copy) return nullptr;
  if (auto* skinObject = copy->GetComponent<SkinObjectBase>()) return skinObject;
  Log::Warning(caller + ": skin object \"" + skin.m_object + "\" has no skin object component; it is shown as it is");
  // The plain SkinObject has an empty Create, so callers can treat this copy like the others.
  return copy->AddComponent<SkinObject>();
}

namespace {

// Searches depth first, a node's own components before its children: a filter deep below the first
// child wins over one directly on the second. The result points into the given JSON and is valid
// only as long as that is.
const Json* FindFirstMeshFilter(const Json& node) {
  if (!node.is_object()) return nullptr;
  if (auto components = node.find("components"); components != node.end() && components->is_array()) {
    for (const Json& entry : *components) {
      auto type = entry.is_object() ? entry.find("type") : entry.end();
      if (type != entry.end() && type->is_string() && type->get<std::string>() == "MeshFilter") return &entry;
    }
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const Json& child : *children) {
      if (const Json* found = FindFirstMeshFilter(child)) return found;
    }
  }
  return nullptr;
}

}  // namespace

engine::mesh::MeshPtr SkinObjectFactory::FirstMesh(const engine::content::Template& source) {
  const Json* entry = FindFirstMeshFilter(source.root);
  if (!entry) return nullptr;
  // A stand-alone filter, attached to no object, serves only to read the entry's fields and build
  // the mesh from them.
  engine::render::MeshFilter filter;
  engine::content::ContentErrors errors;
  engine::content::JsonReader reader(*entry, source.file, "", errors);
  // "type" names the component and is not one of the filter's own fields.
  reader.Ignore("type");
  filter.Reflect(reader);
  for (const auto& e : errors) Log::Error("SkinObjectFactory: FirstMesh: " + e.ToString());
  filter.Rebuild();
  return filter.mesh;
}

SkinObjectBase* SkinObjectFactory::Replace(HeldCopy held, int skinIndex, engine::scene::GameObject& parent,
                                           const std::string& caller) {
  // Holders ask every frame, so the usual case ends here. SkinIngameObject starts at -1, which
  // makes a request for -1 end here too, without a warning.
  if (skinIndex == held.currentSkinIndex) return nullptr;
  SkinSystem* skins = SkinSystem::Instance();
  if (!skins || !skins->HasSkinData(skinIndex)) {
    if (skinIndex != held.ignoredSkinIndex) {
      engine::core::Log::Warning(caller + ": skin " + std::to_string(skinIndex) + " is not in the catalogue");
    }
    // Remembers the rejected index so that asking for 99 frame after frame warns once; the copy
    // already shown stays.
    held.ignoredSkinIndex = skinIndex;
    return nullptr;
  }
  // Recorded before the copy is made, so a skin whose template fails to load is not tried again
  // each frame. The old copy is gone by then, and the holder shows nothing until another index is
  // asked for.
  held.currentSkinIndex = skinIndex;
  if (SkinObjectBase* previous = held.skin.Get()) parent.world().Destroy(&previous->gameObject());
  held.skin = nullptr;
  SkinObjectBase* copy = Instantiate(skins->GetSkinData(skinIndex), skinIndex, parent, caller);
  held.skin = copy;
  return copy;
}

}  // namespace game::skins
