#pragma once
// A skin object with material variants and an animation controller. Create puts the copy at its
// holder's origin, tells the animator it is in the shop, and dresses the character and accessory
// renderers in variant `materialIndex` (counted from 1) of their material lists:
//
//   { "type": "SkinObject3D",
//     "m_characterMaterials": [ { "colors": { "_Color": "#D0D0D0" } }, { "colors": { "_Color": "#303030" } } ],
//     "m_accessoryMaterials": [ { "colors": { "_Color": "#C98A2E" } }, { "colors": { "_Color": "#8040C0" } } ],
//     "m_characterRenderers": ["Blade"], "m_accessoryRenderers": ["Guard", "Hilt/Pommel"] }
//
// Renderers are named by path below the skin object ("" for its own object). The animator is the
// first one on the object or below it, inactive ones included.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "game/skins/SkinObjectBase.h"

namespace game::skins {

class SkinObject3D : public SkinObjectBase {
 public:
  std::vector<engine::render::MaterialPtr> m_characterMaterials;
  std::vector<engine::render::MaterialPtr> m_accessoryMaterials;
  std::vector<engine::scene::Ref<engine::render::MeshRenderer>> m_characterRenderers;
  std::vector<engine::scene::Ref<engine::render::MeshRenderer>> m_accessoryRenderers;
  std::string m_animStateInUIParamName = "ShowRoom";
  engine::scene::Ref<engine::anim::Animator> m_animator;

  void Awake() override;
  void Create(int materialIndex, bool isInUI) override;

  template <class V>
  void Reflect(V& v) {
    ReadMaterials(v, "m_characterMaterials", m_characterMaterials);
    ReadMaterials(v, "m_accessoryMaterials", m_accessoryMaterials);
    v("m_characterRenderers", _characterRendererPaths);
    v("m_accessoryRenderers", _accessoryRendererPaths);
    v("m_animStateInUIParamName", m_animStateInUIParamName);
  }

 private:
  template <class V>
  static void ReadMaterials(V& v, const char* key, std::vector<engine::render::MaterialPtr>& out) {
    std::vector<engine::render::Material> authored;
    v(key, authored);
    for (engine::render::Material& m : authored)
      out.push_back(std::make_shared<engine::render::Material>(std::move(m)));
  }
  void ResolveReferences();
  void Dress(std::vector<engine::scene::Ref<engine::render::MeshRenderer>>& renderers,
             const std::vector<engine::render::MaterialPtr>& materials, int materialIndex, const char* list);

  std::vector<std::string> _characterRendererPaths;
  std::vector<std::string> _accessoryRendererPaths;
  bool _resolved = false;
};

}  // namespace game::skins
