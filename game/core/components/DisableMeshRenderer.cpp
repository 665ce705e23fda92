#include "game/core/components/DisableMeshRenderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace game::core {

void DisableMeshRenderer::Start() {
  // Mesh renderers are the only renderers a marker can carry so far; sprites, UI images and text
  // labels join this list when the UI canvas brings them.
  for (engine::render::MeshRenderer* renderer : gameObject().GetComponents<engine::render::MeshRenderer>()) {
    renderer->SetEnabled(false);
  }
}

}  // namespace game::core
