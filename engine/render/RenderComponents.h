#pragma once
// Registers the render components with the content registry, so templates can name them:
// "MeshFilter", "MeshRenderer", "Light", "Camera", "ParticleSystem", "TrailRenderer", "PostEffect".
// The app calls it once at start-up, before content is instantiated; calling it again is harmless.
namespace engine::render {

void RegisterComponents();

}  // namespace engine::render
