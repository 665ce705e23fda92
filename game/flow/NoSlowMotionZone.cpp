#include "game/flow/NoSlowMotionZone.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"

namespace game::flow {

using engine::physics::Collider;
using engine::scene::GameObject;

namespace {

NoSlowMotionZone::PlayerLookup& Lookup() {
  static NoSlowMotionZone::PlayerLookup lookup;
  return lookup;
}

std::vector<NoSlowMotionZone*>& EnabledZones() {
  static std::vector<NoSlowMotionZone*> zones;
  return zones;
}

}  // namespace

void NoSlowMotionZone::SetPlayerLookup(PlayerLookup lookup) { Lookup() = std::move(lookup); }

GameObject* NoSlowMotionZone::PlayerByLayer(Collider& collider) {
  const int playerLayer = engine::scene::Layers::NameToLayer("Player");
  if (playerLayer < 0) {
    static bool warned = false;
    if (!warned) engine::core::Log::Warning("NoSlowMotionZone: PlayerByLayer: there is no \"Player\" layer");
    warned = true;
    return nullptr;
  }
  // The collision layer: a solid collider of a body collides on the body's layer.
  engine::physics::Rigidbody* body = collider.attachedRigidbody();
  GameObject& owner = body && !collider.isTrigger() ? body->gameObject() : collider.gameObject();
  return owner.layer() == playerLayer ? &owner : nullptr;
}

GameObject* NoSlowMotionZone::Player() const {
  // A collider destroyed inside sends no exit, so the player only counts while one of its colliders
  // that came in is still there.
  const bool anyInside = std::any_of(_playerColliders.begin(), _playerColliders.end(), [](const auto& c) { return c; });
  return anyInside ? _player.Get() : nullptr;
}

bool NoSlowMotionZone::IsInsideAnyZone(const GameObject* player) {
  if (!player) return false;
  const auto& zones = EnabledZones();
  return std::any_of(zones.begin(), zones.end(), [player](const NoSlowMotionZone* z) { return z->Player() == player; });
}

void NoSlowMotionZone::OnEnable() { EnabledZones().push_back(this); }

void NoSlowMotionZone::OnDisable() {
  std::erase(EnabledZones(), this);
  // A disabled zone holds nobody; it learns again from the next enter.
  Forget();
}

void NoSlowMotionZone::Forget() {
  _player = nullptr;
  _playerColliders.clear();
}

void NoSlowMotionZone::OnTriggerEnter(Collider& other) {
  GameObject* player = Lookup() ? Lookup()(other) : PlayerByLayer(other);
  if (!player) return;
  if (_player.Get() != player) Forget();  // a new player object (the old one went with its level)
  _player = player;
  std::erase_if(_playerColliders, [](const auto& c) { return !c; });
  if (std::find(_playerColliders.begin(), _playerColliders.end(), engine::scene::Ref<Collider>(&other)) ==
      _playerColliders.end()) {
    _playerColliders.emplace_back(&other);
  }
}

void NoSlowMotionZone::OnTriggerExit(Collider& other) {
  const auto it = std::find(_playerColliders.begin(), _playerColliders.end(), engine::scene::Ref<Collider>(&other));
  if (it == _playerColliders.end()) return;
  _playerColliders.erase(it);
  std::erase_if(_playerColliders, [](const auto& c) { return !c; });
  if (_playerColliders.empty()) _player = nullptr;
}

}  // namespace game::flow
