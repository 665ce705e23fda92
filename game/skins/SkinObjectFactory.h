#pragma once
// Copies of skin objects, made from the templates the catalogue names (found in the current content
// store), and the mesh a skin object shows first.
#include <string>

#include "engine/content/Template.h"
#include "engine/mesh/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinObjectBase.h"

namespace game::skins {

class SkinObjectFactory {
 public:
  // The skin object's template; null (logged with `caller` as prefix) when the skin has no object or
  // the store does not have it.
  static engine::content::TemplatePtr Load(const SkinData& skin, int skinIndex, const std::string& caller);
  // A copy of the skin object under `parent` and its skin object component. A template whose root
  // lacks one gets a plain SkinObject (and a warning), so every copy can be set up and removed alike.
  // Null when there is no template. Create is left to the caller.
  static SkinObjectBase* Instantiate(const SkinData& skin, int skinIndex, engine::scene::GameObject& parent,
                                     const std::string& caller);
  // What a skin holder shows: its copy, the catalogue index of that copy, and the last index it
  // refused (so an unknown index is reported once, not every frame).
  struct HeldCopy {
    engine::scene::Ref<SkinObjectBase>& skin;
    int32_t& currentSkinIndex;
    int& ignoredSkinIndex;
  };
  // The holders' common step: nothing when `skinIndex` is already shown; an index the catalogue does
  // not know (an older or damaged save) keeps what is shown; otherwise the old copy goes and a new one
  // is made under `parent`. Returns the new copy (Create not yet called), or null when nothing changed
  // or the copy could not be made.
  static SkinObjectBase* Replace(HeldCopy held, int skinIndex, engine::scene::GameObject& parent,
                                 const std::string& caller);
  // The mesh of the first MeshFilter in the template (depth first, inactive objects included); null
  // when it has none.
  static engine::mesh::MeshPtr FirstMesh(const engine::content::Template& source);
};

}  // namespace game::skins
