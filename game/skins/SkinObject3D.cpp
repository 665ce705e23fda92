/*
 * Dresses a fresh copy of a skin object and prepares its animator. ResolveReferences turns the
 * authored paths into renderer references once, on whichever of Awake or Create comes first.
 * Create then resets the position, sets the shop flag on the animator and passes each renderer
 * list with its material list to Dress.
 */
#include "game/skins/SkinObject3D.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game::skins {

using engine::core::Log;
using engine::render::MeshRenderer;

void SkinObject3D::Awake() { ResolveReferences(); }

void SkinObject3D::ResolveReferences() {
  if (_resolved) return;
  // Set before the search, so a path that finds nothing is warned about once and not looked up
  // again by the later call.
  _resolved = true;
  auto resolve = [this](const std::vector<std::string>& paths, std::vector<engine::scene::Ref<MeshRenderer>>& out) {
    if (!out.empty()) return;  // set by code
    for (const std::string& path : paths) {
      engine::scene::Transform* found = path.empty() ? &transform() : transform().Find(path);
      MeshRenderer* renderer = found ? found->gameObject().GetComponent<MeshRenderer>() : nullptr;
      if (!renderer) {
        Log::Warning("SkinObject3D: Awake: " + gameObject().name() + ": no mesh renderer at \"" + path + "\"");
        // A missing renderer is left out of the list; the remaining paths are still resolved.
        continue;
      }
      out.emplace_back(renderer);
    }
  };
  resolve(_characterRendererPaths, m_characterRenderers);
  resolve(_accessoryRendererPaths, m_accessoryRenderers);
  if (!m_animator) m_animator = gameObject().GetComponentInChildren<engine::anim::Animator>(true);
}

void SkinObject3D::Create(int materialIndex, bool isInUI) {
  ResolveReferences();
  transform().SetLocalPosition(glm::vec3(0.0f));
  if (isInUI) {
    if (engine::anim::Animator* animator = m_animator.Get()) {
      if (animator->HasParameter(m_animStateInUIParamName)) {
        animator->SetBool(m_animStateInUIParamName, true);
      } else {
        Log::Warning("SkinObject3D: Create: " + gameObject().name() + ": the animator has no parameter \"" +
                     m_animStateInUIParamName + "\"");
      }
    }
  }
  // Without character materials the whole object keeps its authored look: accessory materials
  // alone are not applied, and no error is logged.
  if (m_characterMaterials.empty()) return;
  Dress(m_characterRenderers, m_characterMaterials, materialIndex, "character");
  Dress(m_accessoryRenderers, m_accessoryMaterials, materialIndex, "accessory");
}

void SkinObject3D::Dress(std::vector<engine::scene::Ref<MeshRenderer>>& renderers,
                         const std::vector<engine::render::MaterialPtr>& materials, int materialIndex,
                         const char* list) {
  // Tested before the index, so an object without accessories can leave their material list empty
  // without causing an error.
  if (renderers.empty()) return;
  // Material indices count from 1; a variant the list does not have leaves the renderers as they are.
  if (materialIndex < 1 || materialIndex > static_cast<int>(materials.size())) {
    Log::Error("SkinObject3D: Create: " + gameObject().name() + ": no " + list + " material " +
               std::to_string(materialIndex) + " (the list has " + std::to_string(materials.size()) + ")");
    return;
  }
  // With two materials, index 1 picks materials[0] and 2 picks materials[1]; 0 and 3 were turned
  // away above.
  const engine::render::MaterialPtr& material = materials[static_cast<size_t>(materialIndex - 1)];
  for (auto& ref : renderers) {
    // Replaces the renderer's whole material list with this single one. The renderers share the
    // same material object, so a change made to it shows on each of them.
    if (MeshRenderer* renderer = ref.Get()) renderer->materials = {material};
  }
}

}  // namespace game::skins
