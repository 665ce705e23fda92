/*
 * Ties each type name written in templates to the component class that is made for it.
 */
#include "game/skins/RegisterSkinComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/skins/EquipSkinTrigger.h"
#include "game/skins/SkinIngameObject.h"
#include "game/skins/SkinObject.h"
#include "game/skins/SkinObject3D.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/SwordSkinComponent.h"

namespace game::skins {

void RegisterSkinComponents() {
  using engine::content::ComponentRegistry;
  // The strings are matched against content, not against the class names: a class can be renamed
  // freely, but changing a string here leaves templates that use the old one without a match.
  ComponentRegistry::Register<SkinSystem>("SkinSystem");
  ComponentRegistry::Register<SkinObject>("SkinObject");
  ComponentRegistry::Register<SkinObject3D>("SkinObject3D");
  ComponentRegistry::Register<SkinIngameObject>("SkinIngameObject");
  ComponentRegistry::Register<SkinPreviewObject>("SkinPreviewObject");
  ComponentRegistry::Register<SkinPreviewCamera>("SkinPreviewCamera");
  ComponentRegistry::Register<SwordSkinComponent>("SwordSkinComponent");
  ComponentRegistry::Register<EquipSkinTrigger>("EquipSkinTrigger");
}

}  // namespace game::skins
