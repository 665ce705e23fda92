#pragma once
// The level's view of a player object that rides the path with SplineMovement. The game manager
// gives the level one of these for the player it made.
#include <algorithm>

#include "engine/scene/Ref.h"
#include "game/flow/ILevelPlayer.h"
#include "game/player/SplineMovement.h"

namespace game::flow {

class PathRiderPlayer final : public ILevelPlayer {
 public:
  explicit PathRiderPlayer(player::SplineMovement* movement = nullptr) : movement_(movement) {}

  bool HasReachedEnd() const override { return movement_ && movement_->HasReachedEnd(); }
  float PathSpeed() const override { return movement_ ? movement_->Speed() : 0.0f; }
  void SetGameplayEnabled(bool enabled) override {
    if (movement_) movement_->SetEnabled(enabled);
  }
  void SetToDefaultSpeedOrGreater() override {
    if (movement_) movement_->SetSpeed(std::max(movement_->Speed(), movement_->DefaultSpeed()));
  }
  player::SplineMovement* movement() const { return movement_.Get(); }

 private:
  engine::scene::Ref<player::SplineMovement> movement_;
};

}  // namespace game::flow
