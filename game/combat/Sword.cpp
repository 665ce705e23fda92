/*
 * Moves a blade after the pointer. Each Update turns pointer movement into MouseDelta, decides
 * whether the blade is controlled, coasting or idle, and then steers it, glides it home or leaves
 * it still. Steering keeps two screen points, near and far, that chase their targets at different
 * depths; the sword sits at the near one and looks at the far one. Timers that run on unscaled
 * time then switch colliders, trails and mesh. Awake takes the configuration and references, and
 * Start records the rest pose that gliding returns to.
 */
#include "game/combat/Sword.h"

#include "engine/core/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/combat/SwordMath.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game::combat {

using engine::core::Log;
using engine::input::Input;
using engine::scene::GameObject;
using engine::scene::Transform;
using game::core::TimerState;

namespace {

// Speed limit handed to SmoothDamp for both the screen points and the roll angle.
constexpr float kMaxSmoothSpeed = 10000.0f;
// Movements at or below these squared lengths count as none: the coasting direction keeps the last
// real movement, and the roll keeps its heading instead of spinning on jitter.
constexpr float kMinMouseDeltaSqr = 0.01f;
// About 0.32 pixels of distance still to go, as the value is squared.
constexpr float kMinRollStepSqr = 0.1f;
constexpr float kRadToDeg = 57.29578f;

// The hooks are function-local statics, so they exist whenever a setter first runs. An empty one
// has a default: the press gate lets presses through, the level state comes from LevelManager, and
// no collision handler is found.
Sword::PressGate& PressGateHook() {
  static Sword::PressGate gate;
  return gate;
}
Sword::LevelStateQuery& LevelStateHook() {
  static Sword::LevelStateQuery query;
  return query;
}
Sword::CollisionHandlerLookup& CollisionHandlerHook() {
  static Sword::CollisionHandlerLookup lookup;
  return lookup;
}
// Not owned. Swords copy from it in Awake, so it must stay alive as long as more swords may be
// created.
const SwordConfig* g_sharedConfig = nullptr;

bool IsRunning(const core::Timer& timer) { return timer.State() == TimerState::Running; }

}  // namespace

void Sword::SetPressGate(PressGate gate) { PressGateHook() = std::move(gate); }
void Sword::SetLevelStateQuery(LevelStateQuery query) { LevelStateHook() = std::move(query); }
void Sword::SetCollisionHandlerLookup(CollisionHandlerLookup lookup) { CollisionHandlerHook() = std::move(lookup); }
void Sword::SetSharedConfig(const SwordConfig* config) { g_sharedConfig = config; }

engine::scene::Component* Sword::FindCollisionHandler(GameObject& object) {
  const CollisionHandlerLookup& lookup = CollisionHandlerHook();
  return lookup ? lookup(object) : nullptr;
}

void Sword::ResetStaticsForTests() {
  PressGateHook() = nullptr;
  LevelStateHook() = nullptr;
  CollisionHandlerHook() = nullptr;
  g_sharedConfig = nullptr;
}

// Called before Awake, this wins over the shared and loaded configurations. Called later, it
// changes what Update reads from then on, but what Start has already applied is not redone.
void Sword::SetConfig(const SwordConfig& config) {
  _config = config;
  _configSet = true;
}

// --- creation and first frame -----------------------------------------------------------------

void Sword::Awake() {
  TakeConfig();
  ResolveReferences();
  _mainCamera = engine::render::Camera::Main(world());
}

void Sword::TakeConfig() {
  if (_configSet) return;
  // Set before the attempt, so a failed load is not tried again.
  _configSet = true;
  if (g_sharedConfig) {
    _config = *g_sharedConfig;
    return;
  }
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) {
    Log::Warning("Sword: Awake: no sword configuration and no content to read it from; every value is 0");
    return;
  }
  engine::content::ContentErrors errors;
  SwordConfig::Load(*store, flow::GameManager::Data().PlayerSwordConfig, _config, errors);
  for (const auto& error : errors) Log::Error("Sword: Awake: " + error.ToString());
}

// Looks below the sword first and then below the root of its hierarchy, so a path may also name a
// part beside the sword. An empty path is a part left out on purpose and is not logged.
GameObject* Sword::ResolvePath(const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  Transform* found = transform().Find(path);
  if (!found) {
    Transform* root = transform().root();
    if (root && root != &transform()) found = root->Find(path);
  }
  if (!found) {
    Log::Warning("Sword: Awake: " + std::string(field) + " \"" + path + "\" is not below " + gameObject().name());
    return nullptr;
  }
  return &found->gameObject();
}

void Sword::ResolveReferences() {
  if (!near) near = ResolvePath(_nearPath, "near");
  if (!far) far = ResolvePath(_farPath, "far");
  if (!mesh) mesh = ResolvePath(_meshPath, "mesh");
  // Colliders set by code replace the whole path list; the two are not mixed.
  if (colliders.empty()) {
    for (const std::string& path : _colliderPaths) {
      GameObject* object = ResolvePath(path, "collider");
      if (!object) continue;
      if (auto* collider = object->GetComponent<engine::physics::Collider>()) {
        colliders.emplace_back(collider);
      } else {
        Log::Warning("Sword: Awake: collider \"" + path + "\" has no collider component");
      }
    }
  }
  if (!swordCollisionHandler) {
    // An empty path means the search starts at the sword itself.
    GameObject* object =
        _collisionHandlerPath.empty() ? &gameObject() : ResolvePath(_collisionHandlerPath, "swordCollisionHandler");
    if (object) swordCollisionHandler = FindCollisionHandler(*object);
  }
}

void Sword::Start() {
  // Must come first: ScreenSize reads the cached camera, and the line below needs its pixel size.
  MainCamera();
  _startMouseOffset = ScreenSize() * 0.5f;
  // The rest pose is local, so GlideHome still returns to the right place if the parent has moved.
  _startPosLocal = transform().localPosition();
  _startRotationLocal = transform().localRotation();
  _wasControlling = false;
  _trailRenderers.clear();
  for (auto* trail : gameObject().GetComponentsInChildren<engine::render::TrailRenderer>(true)) {
    _trailRenderers.emplace_back(trail);
  }
  SetCollidersEnabled(_config.colliderEnabledOnStart);
  if (_config.disableTrailRenderersOnIdle) SetTrailRenderersEnabled(false);
  if (_config.hideSwordAtStart && mesh) SetMeshVisible(false);
  // Never stopped or restarted: with no delay the blade may show from the next update on.
  if (_config.enableDelay == 0.0f) _enableTimer.Start(0.0f);
}

void Sword::OnDisable() {
  // While disabled (a scripted swing) the finger moves on; do not count that as one jump later.
  _lastMousePosValid = false;
}

// --- pointer and planes -----------------------------------------------------------------------

engine::render::Camera* Sword::MainCamera() {
  engine::render::Camera* camera = _mainCamera.Get();
  // A camera that was switched off or destroyed is looked up again, so the sword follows a change
  // of main camera.
  if (camera && camera->isActiveAndEnabled()) return camera;
  camera = engine::render::Camera::Main(world());
  _mainCamera = camera;
  if (!camera && !_warnedNoCamera) {
    Log::Warning("Sword: Update: no main camera; the sword is not placed until there is one");
  }
  // Cleared once a camera is found, so each later loss is logged once and not every frame.
  _warnedNoCamera = camera == nullptr;
  return camera;
}

glm::vec2 Sword::ScreenSize() const {
  if (const engine::render::Camera* camera = _mainCamera.Get()) {
    return {static_cast<float>(camera->pixelWidth), static_cast<float>(camera->pixelHeight)};
  }
  return engine::ui::Canvas::screenSize();
}

bool Sword::IsValidScreenPos(const glm::vec2& screenPos) const {
  const glm::vec2 size = ScreenSize();
  // The upper edges are outside: at a width of 1920, x may be 0 up to just under 1920.
  return screenPos.x >= 0.0f && screenPos.x < size.x && screenPos.y >= 0.0f && screenPos.y < size.y;
}

glm::vec2 Sword::GetMouseDelta() {
  const glm::vec2 position = Input::mousePosition();
  if (IsValidScreenPos(position) && Input::GetMouseButton(0)) {
    // The first frame of a press only stores the position. Without that, touching down at x 900
    // after lifting at x 200 would count as a movement of 700.
    if (_lastMousePosValid) {
      const glm::vec2 delta = position - _lastMousePos;
      _lastMousePos = position;
      return delta;
    }
    _lastMousePosValid = true;
    _lastMousePos = position;
    return glm::vec2(0.0f);
  }
  _lastMousePosValid = false;
  return glm::vec2(0.0f);
}

glm::vec3 Sword::ConvertTo3DPos(const glm::vec2& pos2D, float z) const {
  const engine::render::Camera* camera = _mainCamera.Get();
  if (!camera) return transform().position();
  // The 2D points count from the screen centre: with a centre of (960, 540), the point (100, 0) is
  // pixel (1060, 540).
  const glm::vec2 screen = pos2D + _startMouseOffset;
  return camera->ScreenToWorldPoint({screen.x, screen.y, z});
}

// Advances one of the two points. The movement, scaled by the point's factor, goes to target, and
// current follows it smoothly; target, current and velocity are the caller's own state and carry
// over between frames.
glm::vec3 Sword::UpdatePos(glm::vec2& target, glm::vec2& current, glm::vec2& velocity, float z, float factor,
                           float lerpSpeed, glm::vec2 mouseDelta, const glm::vec3& offset, bool isFirstInput) {
  const float deltaTime = engine::time::Time::unscaledDeltaTime();
  if (_config.repositionOnInputDown && (Input::GetMouseButtonDown(0) || isFirstInput)) {
    // Both target and current jump to the pointer, so there is nothing left to smooth and the
    // blade appears there at once. mouseDelta is a copy, so clearing it leaves the MouseDelta
    // member as it was for the other point.
    target = current = Input::mousePosition() - _startMouseOffset;
    velocity = glm::vec2(0.0f);
    mouseDelta = glm::vec2(0.0f);
  }
  target += mouseDelta * factor;
  const float limit = _config.maxDistance2D * factor;
  // Movement past the limit is dropped, not stored, so turning back takes effect at once. With
  // maxDistance2D 400 and factor 0.5 the limit is 200, and a target of (300, 0) becomes (200, 0).
  target = SwordMath::ClampMagnitude(target, limit);
  current = SwordMath::ClampMagnitude(current, limit);
  if (_config.shouldUseLerp) {
    // The clamp stops a long frame from overshooting: speed 20 gives 0.32 at 0.016 s, but 2.0 at
    // 0.1 s, which is cut to 1 and lands on the target.
    current += (target - current) * std::clamp(lerpSpeed * deltaTime, 0.0f, 1.0f);
  } else {
    current = engine::core::SmoothDamp(current, target, velocity, _config.smoothTime, kMaxSmoothSpeed, deltaTime);
  }
  current = SwordMath::ClampMagnitude(current, limit);
  return ConvertTo3DPos(current, z) + offset;
}

// --- every frame ------------------------------------------------------------------------------

bool Sword::IsPressing() const {
  const PressGate& gate = PressGateHook();
  return (!gate || gate()) && Input::GetMouseButton(0);
}

flow::LevelState Sword::CurrentLevelState() const {
  if (const LevelStateQuery& query = LevelStateHook()) return query();
  const flow::LevelManager* level = flow::LevelManager::Instance();
  // Without a level the state is Invalid, so Update goes on waiting for the first input.
  return level ? level->State() : flow::LevelState::Invalid;
}

void Sword::Update() {
  const float deltaTime = engine::time::Time::unscaledDeltaTime();
  MainCamera();
  // The 2D points are relative to the centre; after a resize they must stay around the centre the
  // camera now projects from, or the sword drifts off by half the change.
  _startMouseOffset = ScreenSize() * 0.5f;
  const bool pressing = IsPressing();

  // The pointer is tracked even while knocked back, so the hand-back does not jump by everything
  // the finger did in the meantime; the movement itself is dropped then.
  const glm::vec2 rawDelta = GetMouseDelta();
  if (IsInputEnabled) {
    MouseDelta = rawDelta * _config.sensitivity;
    if (glm::dot(MouseDelta, MouseDelta) > kMinMouseDeltaSqr) _lastMouseDeltaGreaterZero = MouseDelta;
  }

  // A knock-back counts as control, so the blade keeps being steered by the MouseDelta that was
  // set for it, with no finger down.
  const bool controlling = pressing || !IsInputEnabled;
  // True only in the frame control ends, by lifting the finger or by input coming back with no
  // press. Starting the timer in later idle frames would make the coast endless.
  if (!pressing && IsInputEnabled && _wasControlling) _timerBackToOriginDelay.Start(_config.backToOriginDelay);
  // A new touch or a knock-back ends the coast; coasting on would overwrite their movement.
  if (controlling) _timerBackToOriginDelay.Stop();
  _timerBackToOriginDelay.UpdateUnscaled();
  const bool coasting = IsRunning(_timerBackToOriginDelay);
  // The last real movement is repeated each frame, so the blade carries on in the direction of the
  // swipe until the timer ends.
  if (coasting) MouseDelta = _lastMouseDeltaGreaterZero;

  bool isFirstInput = false;
  // A press made before the level reaches UserInput does not end the wait, but holding it until
  // then does, as controlling is tested each frame.
  if (_waitForFirstInput && controlling && CurrentLevelState() == flow::LevelState::UserInput) {
    _waitForFirstInput = false;
    SetCollidersEnabled(true);
    if (_config.hideSwordAtStart && mesh && !_config.hideSwordOnIdle) SetMeshVisible(true);
    isFirstInput = true;
  }

  const bool active = controlling || coasting;
  // Before the first input the sword stays where it is. With backToOriginEnabled off, an idle
  // sword is still steered, which lets the smoothing finish its way to the target.
  if ((!active && _config.backToOriginEnabled) || _waitForFirstInput) {
    if (_config.backToOriginEnabled && !_waitForFirstInput) GlideHome(deltaTime);
  } else {
    Steer(isFirstInput, deltaTime);
  }

  if (active || _waitForFirstInput) {
    _disableTimer.Stop();
    _disableTrailTimer.Stop();
  } else {
    // Started only from Disabled, so that an idle frame does not restart a countdown already
    // running or finished. Activity stops both timers, which lets the next idle spell count from
    // the beginning.
    if (_disableTimer.State() == TimerState::Disabled) _disableTimer.Start(_config.disableDelay);
    if (_disableTrailTimer.State() == TimerState::Disabled) _disableTrailTimer.Start(_config.disableTrailDelay);
    _disableTimer.UpdateUnscaled();
    _disableTrailTimer.UpdateUnscaled();
  }

  if (_config.enableDelay > 0.0f) {
    if (!active) {
      // A touch shorter than enableDelay never shows the blade, because the count is dropped as
      // soon as the sword is idle.
      _enableTimer.Stop();
    } else if (_enableTimer.State() == TimerState::Disabled) {
      _enableTimer.Start(_config.enableDelay);
    }
  } else if (_enableTimer.State() == TimerState::Disabled) {
    _enableTimer.Start(0.0f);  // the delay was set to 0 after the first frame
  }
  _enableTimer.UpdateUnscaled();

  const bool recentlyActive = active || IsRunning(_disableTimer);
  // Until the first input the colliders keep colliderEnabledOnStart.
  if (_config.disableCollidersOnIdle && !_waitForFirstInput) SetCollidersEnabled(recentlyActive);
  if (_config.disableTrailRenderersOnIdle) SetTrailRenderersEnabled(active || IsRunning(_disableTrailTimer));
  // The disable delay keeps the mesh visible for a while after activity ends, and the enable delay
  // holds it back at the start.
  if (_config.hideSwordOnIdle) SetMeshVisible(recentlyActive && !_waitForFirstInput && _enableTimer.Elapsed());

  // Stored last, since the release test above needs the value from the previous frame.
  _wasControlling = controlling;
  _wasActive = active;
}

void Sword::GlideHome(float deltaTime) {
  // Each frame covers a share of what is left, so the return slows as it nears home: a share of
  // 0.25 leaves 75% of the distance, then about 56%.
  const float t = std::clamp(_config.backToOriginLerpSpeed * deltaTime, 0.0f, 1.0f);
  Transform& self = transform();
  self.SetLocalPosition(glm::mix(self.localPosition(), _startPosLocal, t));
  self.SetLocalRotation(glm::slerp(self.localRotation(), _startRotationLocal, t));
}

void Sword::Steer(bool isFirstInput, float deltaTime) {
  const glm::vec3 nearPoint =
      UpdatePos(_pos2DNearTarget, _pos2DNear, _smoothVelocityNear, _config.nearPositionZ, _config.factorNear,
                _config.lerpSpeedNear, MouseDelta, _config.swordOffsetNear, isFirstInput);
  const glm::vec3 farPoint =
      UpdatePos(_pos2DFarTarget, _pos2DFar, _smoothVelocityFar, _config.farPositionZ, _config.factorFar,
                _config.lerpSpeedFar, MouseDelta, _config.swordOffsetFar, isFirstInput);
  // Without a camera the 2D points still advance, but the sword and its markers are not moved, as
  // no world position can be worked out.
  const bool placed = _mainCamera.Get() != nullptr;
  Transform& self = transform();
  if (placed) {
    const glm::quat aim = SwordMath::LookRotation(farPoint - nearPoint, {0.0f, 1.0f, 0.0f}, self.rotation());
    self.SetPositionAndRotation(nearPoint, aim);
  }

  const glm::vec2 stillToGo = _pos2DNearTarget - _pos2DNear;
  // The roll points the way the near point still has to travel: (3, 3) gives 45 degrees. Close to
  // the target the old heading is kept.
  if (glm::dot(stillToGo, stillToGo) > kMinRollStepSqr) _targetAngle = std::atan2(stillToGo.y, stillToGo.x) * kRadToDeg;
  UpdateRoll(deltaTime);

  if (placed) {
    // Placed after the sword, because markers below it in the hierarchy are carried along when it
    // moves.
    if (GameObject* marker = near.Get()) marker->transform().SetPosition(nearPoint);
    if (GameObject* marker = far.Get()) marker->transform().SetPosition(farPoint);
  }
}

void Sword::UpdateRoll(float deltaTime) {
  GameObject* blade = mesh.Get();
  if (!blade) return;
  // The smoothing aims at the current angle plus this difference, not at _targetAngle itself,
  // because atan2 jumps between 180 and -180 when the heading crosses the left side.
  const float delta = SwordMath::DeltaAngle(_currentAngle, _targetAngle);
  if (_config.shouldUseLerp) {
    _currentAngle += delta * std::clamp(_config.angleLerpSpeed * deltaTime, 0.0f, 1.0f);
  } else {
    _currentAngle = engine::core::SmoothDamp(_currentAngle, _currentAngle + delta, _angleVelocity, _config.angleSmoothTime,
                                          kMaxSmoothSpeed, deltaTime);
  }
  Transform& bladeTransform = blade->transform();
  // Only z is replaced; x and y are read after Steer has turned the sword, so the blade keeps its
  // new aim.
  const glm::vec3 euler = bladeTransform.eulerAngles();
  bladeTransform.SetRotation(engine::scene::EulerToQuat({euler.x, euler.y, _currentAngle}));
}

// --- the blade's parts ------------------------------------------------------------------------

void Sword::SetMeshVisible(bool visible) {
  GameObject* blade = mesh.Get();
  if (!blade) return;
  // Inactive children are included, so a part switched on later already has the right state.
  for (auto* renderer : blade->GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
    if (renderer->enabled() != visible) renderer->SetEnabled(visible);
  }
}

void Sword::SetCollidersEnabled(bool on) {
  for (const auto& collider : colliders) {
    if (engine::physics::Collider* c = collider.Get(); c && c->gameObject().activeSelf() != on) {
      // Switches the collider's whole game object, so anything else on it or below it goes on and
      // off as well.
      c->gameObject().SetActive(on);
    }
  }
}

void Sword::SetTrailRenderersEnabled(bool on) {
  for (const auto& trail : _trailRenderers) {
    // A trail destroyed since Start leaves its Ref empty and is skipped.
    if (engine::render::TrailRenderer* t = trail.Get(); t && t->enabled() != on) t->SetEnabled(on);
  }
}

}  // namespace game::combat
