#pragma once
// How the drag-steered sword feels: the two depths the blade spans, how far and how fast its points
// follow the finger, how it rolls, coasts, returns home and hides when idle. Read from
// content/config/SwordConfig.json (GameConfig::PlayerSwordConfig names its address).
//
// Nothing has a usable default: a field the file leaves out reads as 0 or false, so the shipped file
// names every one. Pixels are screen pixels; all times are real (unscaled) seconds, so the sword
// keeps its speed through slow motion.
#include <glm/vec3.hpp>
#include <string>

#include "engine/content/ContentError.h"

namespace engine::content {
class ContentStore;
}

namespace game::combat {

struct SwordConfig {
  float nearPositionZ = 0.0f;  // world units in front of the camera of the near point (the grip)
  float farPositionZ = 0.0f;   // world units in front of the camera of the far point (the aim)
  // Multiplier of the pointer movement and of the 2D limit, per plane. Different factors tilt the
  // blade as it moves.
  float factorNear = 0.0f;
  float factorFar = 0.0f;
  float maxDistance2D = 0.0f;          // pixels from the screen centre, before the factor
  float lerpSpeedNear = 0.0f;          // 1/s, with shouldUseLerp
  float lerpSpeedFar = 0.0f;           // 1/s, with shouldUseLerp
  float angleLerpSpeed = 0.0f;         // 1/s, roll, with shouldUseLerp
  float smoothTime = 0.0f;             // s, both points, without shouldUseLerp
  float angleSmoothTime = 0.0f;        // s, roll, without shouldUseLerp
  float sensitivity = 0.0f;            // multiplier of the raw pointer movement (pixels per frame)
  glm::vec3 swordOffsetNear{0.0f};     // world units added to the near point
  glm::vec3 swordOffsetFar{0.0f};      // world units added to the far point
  float backToOriginLerpSpeed = 0.0f;  // 1/s at which the idle sword returns to its rest pose
  float backToOriginDelay = 0.0f;      // s of coasting after release before the return
  float disableDelay = 0.0f;           // s idle before colliders go off and the blade hides
  float disableTrailDelay = 0.0f;      // s idle before trails go off
  float enableDelay = 0.0f;            // s of activity before a hidden blade shows; 0: at once
  bool shouldUseLerp = false;          // clamped linear approach (set) or smooth-damp (clear)
  bool repositionOnInputDown = false;  // a touch (and the first input) snaps both points to the finger
  bool backToOriginEnabled = false;
  bool disableCollidersOnIdle = false;
  bool disableTrailRenderersOnIdle = false;  // also off from the first frame
  bool hideSwordAtStart = false;             // hidden from the first frame until the first input
  bool hideSwordOnIdle = false;
  bool colliderEnabledOnStart = false;  // colliders from the first frame until the first input

  float NearPositionZ() const { return nearPositionZ; }
  float FarPositionZ() const { return farPositionZ; }
  float FactorNear() const { return factorNear; }
  float FactorFar() const { return factorFar; }
  float MaxDistance2D() const { return maxDistance2D; }
  float LerpSpeedNear() const { return lerpSpeedNear; }
  float LerpSpeedFar() const { return lerpSpeedFar; }
  float AngleLerpSpeed() const { return angleLerpSpeed; }
  float SmoothTime() const { return smoothTime; }
  float AngleSmoothTime() const { return angleSmoothTime; }
  float Sensitivity() const { return sensitivity; }
  const glm::vec3& SwordOffsetNear() const { return swordOffsetNear; }
  const glm::vec3& SwordOffsetFar() const { return swordOffsetFar; }
  float BackToOriginLerpSpeed() const { return backToOriginLerpSpeed; }
  float BackToOriginDelay() const { return backToOriginDelay; }
  float DisableDelay() const { return disableDelay; }
  float DisableTrailDelay() const { return disableTrailDelay; }
  float EnableDelay() const { return enableDelay; }
  bool ShouldUseLerp() const { return shouldUseLerp; }
  bool RepositionOnInputDown() const { return repositionOnInputDown; }
  bool BackToOriginEnabled() const { return backToOriginEnabled; }
  bool DisableCollidersOnIdle() const { return disableCollidersOnIdle; }
  bool DisableTrailRenderersOnIdle() const { return disableTrailRenderersOnIdle; }
  bool HideSwordAtStart() const { return hideSwordAtStart; }
  bool HideSwordOnIdle() const { return hideSwordOnIdle; }
  bool ColliderEnabledOnStart() const { return colliderEnabledOnStart; }

  // Reports non-finite values, depths that are not in front of the camera, and negative limits,
  // rates and times (a negative rate would push the sword away from its target).
  void Validate(const std::string& file, engine::content::ContentErrors& errors) const;

  // Reads content/config/<address>.json. Missing or broken values keep their zero defaults and are
  // reported; false when anything was wrong.
  static bool Load(const engine::content::ContentStore& store, const std::string& address, SwordConfig& config,
                   engine::content::ContentErrors& errors);

  template <class V>
  void Reflect(V& v) {
    v("nearPositionZ", nearPositionZ);
    v("farPositionZ", farPositionZ);
    v("factorNear", factorNear);
    v("factorFar", factorFar);
    v("maxDistance2D", maxDistance2D);
    v("lerpSpeedNear", lerpSpeedNear);
    v("lerpSpeedFar", lerpSpeedFar);
    v("angleLerpSpeed", angleLerpSpeed);
    v("smoothTime", smoothTime);
    v("angleSmoothTime", angleSmoothTime);
    v("sensitivity", sensitivity);
    v("swordOffsetNear", swordOffsetNear);
    v("swordOffsetFar", swordOffsetFar);
    v("backToOriginLerpSpeed", backToOriginLerpSpeed);
    v("backToOriginDelay", backToOriginDelay);
    v("disableDelay", disableDelay);
    v("disableTrailDelay", disableTrailDelay);
    v("enableDelay", enableDelay);
    v("shouldUseLerp", shouldUseLerp);
    v("repositionOnInputDown", repositionOnInputDown);
    v("backToOriginEnabled", backToOriginEnabled);
    v("disableCollidersOnIdle", disableCollidersOnIdle);
    v("disableTrailRenderersOnIdle", disableTrailRenderersOnIdle);
    v("hideSwordAtStart", hideSwordAtStart);
    v("hideSwordOnIdle", hideSwordOnIdle);
    v("colliderEnabledOnStart", colliderEnabledOnStart);
  }
};

}  // namespace game::combat
