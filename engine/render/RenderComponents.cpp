/*
 * Pairs each component class with a string key, one Register call per type. The key is a literal
 * separate from the C++ class name, so a class can be renamed without touching content, while
 * changing a literal breaks the templates that use it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

void RegisterComponents() {
  using content::ComponentRegistry;
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<PostEffect>("PostEffect");
}

}  // namespace engine::render
