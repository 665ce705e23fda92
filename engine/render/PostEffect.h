#pragma once
// A full-screen pass drawn over the finished frame with its material's shader (the screen vignette:
// shader "Vignette", _Color and _Amount). Enabled effects run in ascending `order`.
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine::render {

class PostEffect : public scene::Component {
 public:
  PostEffect() {
    material->shader = "Vignette";
    material->SetColor("_Color", {0.0f, 0.0f, 0.0f, 1.0f});
    material->SetFloat("_Amount", 0.0f);
  }
  MaterialPtr material = std::make_shared<Material>();
  int order = 0;

  template <class V>
  void Reflect(V& v) {
    if (!material) material = std::make_shared<Material>();
    v("material", *material);
    v("order", order);
  }
};

}  // namespace engine::render
