#pragma once
// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider with the
// content's ComponentRegistry, so templates can name them. Call once at start-up.
namespace engine::physics {

void RegisterComponents();

}  // namespace engine::physics
