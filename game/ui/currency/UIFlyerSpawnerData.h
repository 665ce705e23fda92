#pragma once
// How one addition of currency is shown in flight: which flyer template (its root carries
// UIMoveToTarget), on which UI layer, with which sprite, from where (a start object, or a screen
// position when there is none) to where, and how many flyers leave over how long. The spawn curve
// gives the flyers per burst over the spawning's progress 0..1, and the bursts are spread evenly over
// `duration` seconds.
//
//   "m_flyerSpawnerData": { "flyerPrefab": "GameCoinFlyer", "uiLayer": 1, "sprite": "coin",
//                           "startTransform": "FlyerStart", "duration": 0.5, "numSpawnBursts": 10,
//                           "spawnCurve": { "keys": [{ "time": 0, "value": 2 }, { "time": 1, "value": 1 }] } }
//
// startTransform is authored as a path below the object of the component that owns the data
// (resolved by it); the end point is set by code (the coin counter on screen gives its own).
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::ui::currency {

struct UIFlyerSpawnerData {
  static constexpr float kDefaultFlyerDuration = 1.0f;

  std::string flyerPrefab;  // template address
  int uiLayer = 0;          // the flyers' UI layer
  std::string sprite;       // given to the flyer's image; "": the template's own
  std::string startTransformPath;
  engine::scene::Ref<engine::scene::GameObject> startTransform;
  std::optional<glm::vec3> startScreenPos;  // used without a start object
  engine::scene::Ref<engine::scene::GameObject> endTransform;
  engine::anim::AnimationCurve spawnCurve;
  float duration = 0.5f;
  int numSpawnBursts = 10;

  // The template and the end object exist, and the spawning takes time in at least one burst.
  bool IsValid() const;
  // A copy of every field (the curve is a value, so it is never shared).
  UIFlyerSpawnerData Clone() const { return *this; }

  // The flyer template, loaded on first use from the running content store (or as given by code).
  engine::content::TemplatePtr FlyerTemplate() const;
  void SetFlyerTemplate(engine::content::TemplatePtr flyerTemplate);
  // The flight time the template authors for its flyer (UIMoveToTarget's m_duration), or the default.
  float FlyerDuration() const;

  template <class V>
  void Reflect(V& v) {
    v("flyerPrefab", flyerPrefab);
    v("uiLayer", uiLayer);
    v("sprite", sprite);
    v("startTransform", startTransformPath);
    v("spawnCurve", spawnCurve);
    v("duration", duration);
    v("numSpawnBursts", numSpawnBursts);
  }

 private:
  mutable engine::content::TemplatePtr template_;
  mutable std::string loadedAddress_;  // the address template_ (or the failed attempt) belongs to
  mutable bool loadTried_ = false;
};

}  // namespace game::ui::currency
