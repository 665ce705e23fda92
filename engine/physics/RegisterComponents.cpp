/*
 * Gives the content registry a fixed name for each physics component type, in one function.
 */
#include "engine/physics/RegisterComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void RegisterComponents() {
  using content::ComponentRegistry;
  // The strings are independent of the C++ names: renaming a class leaves templates valid,
  // changing a string breaks those that use it.
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace engine::physics
