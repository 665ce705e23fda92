#pragma once
// Makes the skin components known to templates by type name: "SkinSystem", "SkinObject",
// "SkinObject3D", "SkinIngameObject", "SkinPreviewObject", "SkinPreviewCamera", "SwordSkinComponent"
// and "EquipSkinTrigger". Safe to call again; call once at start-up, before content is instantiated.
namespace game::skins {

void RegisterSkinComponents();

}  // namespace game::skins
