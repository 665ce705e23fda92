#pragma once
// Plays every live tween once per frame, after LateUpdate. The app makes one, calls Init with the
// game's defaults at start-up and adds it to the frame loop; tween factories find it through
// Current(). Tests may make their own and call Update directly.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/tween/Tween.h"
#include "engine/anim/tween/TweenDefaults.h"
#include "engine/loop/FrameSystem.h"

namespace engine::anim::tween {

class TweenRunner final : public loop::FrameSystem {
 public:
  // Becomes Current() when there is none yet.
  TweenRunner();
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Sets the defaults for new tweens and makes this the runner new tweens play on.
  void Init(const TweenDefaults& defaults = {});

  static TweenRunner* Current();
  // Hands a new tween to the current runner (the factories call this); without a runner the tween
  // is logged and never plays.
  static void Register(const TweenPtr& tween);
  void Add(const TweenPtr& tween);

  // FrameSystem: scaled and unscaled frame time from engine::time::Time.
  void AfterLateUpdate() override;
  // Advances every playing tween: scaled ones by `scaledSeconds`, unscaled ones by `unscaledSeconds`.
  // Tweens made during the update start on the next one.
  void Update(float scaledSeconds, float unscaledSeconds);

  // Kills the tweens whose target is `target`; returns how many. With `complete` they jump to their
  // end first.
  int Kill(const scene::Object* target, bool complete = false);
  void KillAll(bool complete = false);
  int Pause(const scene::Object* target);
  int Play(const scene::Object* target);
  bool IsTweening(const scene::Object* target) const;
  // Live tweens at the top level (tweens inside sequences count with their sequence).
  size_t ActiveCount() const;

 private:
  void Prune();

  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> added_;  // made during an update
  bool updating_ = false;
  bool warnedCapacity_ = false;
};

}  // namespace engine::anim::tween
