#pragma once
// The blade the user steers by dragging. Every frame the pointer's movement moves two points on the
// screen, one per depth plane; the sword stands at the world point of the near one, aims at the far
// one and rolls its mesh towards the direction the near point is still travelling. After release it
// coasts on for backToOriginDelay, then (with backToOriginEnabled) glides back to its rest pose; idle,
// it can switch off its colliders and trails and hide its blade. A blocked hit takes the sword out of
// the user's hands: the protector clears IsInputEnabled and sets MouseDelta to the knock-back
// movement, and SwordInputEnabler hands control back later. All of it runs on unscaled time, so the
// sword keeps full speed in slow motion.
//
// On a child of the player object. Templates name the parts by path below the sword's object (then
// below its root):
//
//   { "type": "Sword", "near": "Near", "far": "Far", "mesh": "Blade",
//     "colliders": ["Blade/Hitbox"], "swordCollisionHandler": "Blade/Hitbox" }
//
// 2D points are pixels relative to the screen centre; screen positions are pixels from the
// bottom-left corner, as Input reports them.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/combat/SwordConfig.h"
#include "game/core/Timer.h"
#include "game/flow/LevelState.h"

namespace game::combat {

class Sword : public engine::scene::Component {
 public:
  // Answers whether a pointer that is held counts as steering (the game: "the UI manager is up").
  // Without one, a held pointer always steers.
  using PressGate = std::function<bool()>;
  // The state of the current level. Without one the sword asks LevelManager::Instance(), and no level
  // reads as Invalid (so the sword waits for its first input).
  using LevelStateQuery = std::function<flow::LevelState()>;
  // Finds the blade's collision handler on `object` or below it, inactive ones included; null when
  // there is none. The game wires it once to GetComponentInChildren<SwordCollisionHandler>(true).
  using CollisionHandlerLookup = std::function<engine::scene::Component*(engine::scene::GameObject& object)>;

  static void SetPressGate(PressGate gate);
  static void SetLevelStateQuery(LevelStateQuery query);
  static void SetCollisionHandlerLookup(CollisionHandlerLookup lookup);
  static engine::scene::Component* FindCollisionHandler(engine::scene::GameObject& object);
  // The configuration every sword made after this call takes on Awake; the caller keeps it alive.
  // Without it Awake reads GameConfig::PlayerSwordConfig from the current content store.
  static void SetSharedConfig(const SwordConfig* config);
  static void ResetStaticsForTests();

  // Authored references (set by Awake from the template's paths, or directly by code before Awake).
  engine::scene::Ref<engine::scene::GameObject> near;  // marker moved to the near point while steered
  engine::scene::Ref<engine::scene::GameObject> far;   // marker moved to the far point while steered
  engine::scene::Ref<engine::scene::GameObject> mesh;  // above the blade's meshes; rolls with the swing
  std::vector<engine::scene::Ref<engine::physics::Collider>> colliders;  // switched via their objects
  engine::scene::Ref<engine::scene::Component> swordCollisionHandler;

  // This frame's pointer movement times sensitivity. Read by the player to start the level; written
  // by a protector as the knock-back movement, which holds while input is disabled.
  glm::vec2 MouseDelta{0.0f};
  // Cleared by a protector on a blocked hit, set again by SwordInputEnabler.
  bool IsInputEnabled = true;

  engine::scene::Component* SwordCollisionHandler() const { return swordCollisionHandler.Get(); }

  // Replaces the tuning (tests, or code that made the sword); takes effect from the next frame.
  void SetConfig(const SwordConfig& config);
  const SwordConfig& Config() const { return _config; }

  // This frame's raw pointer movement in pixels, zero unless the primary button is held on screen; the
  // first frame of a drag (or back on screen) is zero, so no jump from where the last drag ended.
  glm::vec2 GetMouseDelta();
  // 0 <= x < width and 0 <= y < height of the main camera's screen.
  bool IsValidScreenPos(const glm::vec2& screenPos) const;
  // The world point `z` units in front of the camera that shows at `pos2D` from the screen centre;
  // without a camera the sword's own position.
  glm::vec3 ConvertTo3DPos(const glm::vec2& pos2D, float z) const;
  // Advances one plane's target and current point by this frame's movement and returns the world
  // point of the current one plus `offset`.
  glm::vec3 UpdatePos(glm::vec2& target, glm::vec2& current, glm::vec2& velocity, float z, float factor,
                      float lerpSpeed, glm::vec2 mouseDelta, const glm::vec3& offset, bool isFirstInput);

  // Shows or hides every mesh renderer below `mesh`, inactive ones included.
  void SetMeshVisible(bool visible);
  // Activates or deactivates each collider's object.
  void SetCollidersEnabled(bool on);
  void SetTrailRenderersEnabled(bool on);

  // State, for the player, the collision handler and tests.
  const glm::vec2& Pos2DNear() const { return _pos2DNear; }
  const glm::vec2& Pos2DNearTarget() const { return _pos2DNearTarget; }
  const glm::vec2& Pos2DFar() const { return _pos2DFar; }
  const glm::vec2& Pos2DFarTarget() const { return _pos2DFarTarget; }
  float TargetAngle() const { return _targetAngle; }
  float CurrentAngle() const { return _currentAngle; }
  bool IsWaitingForFirstInput() const { return _waitForFirstInput; }
  // Pressing, knocked back, or coasting after release, as of the last frame.
  bool IsActive() const { return _wasActive; }
  const glm::vec2& StartMouseOffset() const { return _startMouseOffset; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("near", _nearPath);
    v("far", _farPath);
    v("mesh", _meshPath);
    v("colliders", _colliderPaths);
    v("swordCollisionHandler", _collisionHandlerPath);
  }

 private:
  engine::scene::GameObject* ResolvePath(const std::string& path, const char* field);
  void ResolveReferences();
  void TakeConfig();
  engine::render::Camera* MainCamera();
  glm::vec2 ScreenSize() const;
  bool IsPressing() const;
  flow::LevelState CurrentLevelState() const;
  void GlideHome(float deltaTime);
  void Steer(bool isFirstInput, float deltaTime);
  void UpdateRoll(float deltaTime);

  SwordConfig _config;
  bool _configSet = false;
  engine::scene::Ref<engine::render::Camera> _mainCamera;
  bool _warnedNoCamera = false;
  std::vector<engine::scene::Ref<engine::render::TrailRenderer>> _trailRenderers;

  std::string _nearPath;
  std::string _farPath;
  std::string _meshPath;
  std::vector<std::string> _colliderPaths;
  std::string _collisionHandlerPath;

  glm::vec2 _startMouseOffset{0.0f};
  glm::vec3 _startPosLocal{0.0f};
  glm::quat _startRotationLocal{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 _lastMousePos{0.0f};
  bool _lastMousePosValid = false;
  glm::vec2 _pos2DNear{0.0f};
  glm::vec2 _pos2DNearTarget{0.0f};
  glm::vec2 _pos2DFar{0.0f};
  glm::vec2 _pos2DFarTarget{0.0f};
  glm::vec2 _smoothVelocityNear{0.0f};
  glm::vec2 _smoothVelocityFar{0.0f};
  float _targetAngle = 0.0f;
  float _currentAngle = 0.0f;
  float _angleVelocity = 0.0f;
  bool _wasControlling = false;
  bool _wasActive = false;
  glm::vec2 _lastMouseDeltaGreaterZero{0.0f};
  bool _waitForFirstInput = true;
  core::Timer _timerBackToOriginDelay;
  core::Timer _disableTimer;
  core::Timer _disableTrailTimer;
  core::Timer _enableTimer;
};

}  // namespace game::combat
