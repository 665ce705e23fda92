#pragma once
// A tween: something that changes over time from the moment it starts (after its delay) for its
// duration, optionally looping, then completes. Tweeners change one value; sequences run tweens and
// callbacks on a timeline. Tweens are created through the factory functions (DoMove, DoFloat,
// Sequence::Create, ...), which hand them to the running TweenRunner; the caller keeps a TweenPtr if
// it wants to control the tween later. A TweenPtr stays safe to use after the tween has been killed:
// it then reads !IsActive() and ignores every control call.
//
// Life and safety rules:
//   - A tween with a target (SetTarget, done by every transform tween) is killed, without completing,
//     once the target is destroyed; its setters never touch a destroyed object.
//   - Callbacks may kill the tween that runs them, kill others, create new tweens or destroy targets.
//   - A tween placed in a sequence is controlled by the sequence; its own Play/Pause/Kill are ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine::anim::tween {

class Sequence;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType {
  Restart,  // each loop starts again from the beginning
  Yoyo,     // every second loop plays backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;
  static constexpr int kInfiniteLoops = -1;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings (chainable; meant to be called right after creation) ---
  Tween& SetEase(Ease ease, float overshootOrAmplitude = Easing::kDefaultOvershoot,
                 float period = Easing::kDefaultPeriod);
  // Eases by a curve over 0..1 (time and value); replaces the named ease.
  Tween& SetEase(AnimationCurve curve);
  // Seconds to wait after the tween is first played before it starts.
  Tween& SetDelay(float seconds);
  // `loops` plays in all; kInfiniteLoops (-1) repeats forever. 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: advances by real (unscaled) time, so slow motion and a paused game do not stop it.
  Tween& SetUpdate(bool unscaledTime);
  // false: the tween stays alive (paused at its end) after completing, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // Ties the tween to an object's life; the tween is killed once the object is destroyed.
  Tween& SetTarget(scene::Object* target);
  template <class T>
  Tween& SetLink(const scene::Ref<T>& target) {
    return SetTarget(target.Get());
  }

  // Called once, when the tween first starts (after its delay).
  Tween& OnStart(Callback callback);
  // Called after every update in which the tween moved.
  Tween& OnUpdate(Callback callback);
  // Called at the end of every loop.
  Tween& OnStepComplete(Callback callback);
  // Called once, when the last loop ends.
  Tween& OnComplete(Callback callback);
  // Called once, when the tween is killed (also by auto-kill after completion, and by target death).
  Tween& OnKill(Callback callback);

  // --- control ---
  void Play();
  void Pause();
  void TogglePause();
  // Stops the tween for good; with `complete` it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end (the end of the current loop for infinite loops) and completes.
  void Complete();
  // Back to the start (values at their start, before the delay), then plays.
  void Restart();
  // Puts the tween at `seconds` after its delay, as if it had played there.
  void Goto(float seconds, bool andPlay = false);

  // --- state ---
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return parent_ != nullptr; }
  bool unscaledTime() const { return unscaled_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  int completedLoops() const { return completedLoops_; }
  // One loop, in seconds.
  virtual float Duration() const = 0;
  // All loops plus the delay; infinite for infinite loops.
  float TotalDuration() const;
  // Seconds since the tween first played, delay included.
  float Elapsed() const { return elapsed_; }
  scene::Object* target() const { return hasTarget_ ? target_.Get() : nullptr; }
  bool hasTarget() const { return hasTarget_; }
  // False once a tween with a target has lost it.
  bool TargetAlive() const { return !hasTarget_ || target_.Get() != nullptr; }

  // Called by the runner once per frame with the frame's time for this tween's update mode.
  void Advance(float seconds);

 protected:
  Tween();
  // Puts the tween at `position` seconds into one loop (0..Duration()), moving forwards or backwards.
  virtual void ApplyPosition(float position, bool forward) = 0;
  // A new loop begins; sequences rewind their tweens for a Restart loop.
  virtual void BeginLoop(bool restart) { (void)restart; }
  // Back to the state before the first update (start values re-applied).
  virtual void Rewind() {}
  // The tween was killed; sequences mark their tweens dead too.
  virtual void OnKilled() {}
  float EasedProgress(float t) const;
  bool killed_ = false;

 private:
  friend class Sequence;
  friend class TweenRunner;

  // Moves to `position` seconds after the delay, running loop and completion callbacks. A Kill or
  // Complete asked for by one of those callbacks waits until this returns.
  void GotoPosition(float position);
  void GotoPositionNow(float position);
  // Stopped, or asked to stop by a callback of the update in progress.
  bool Halted() const { return killed_ || pendingKill_ || pendingComplete_; }
  // Used by a parent sequence: `local` seconds into this tween, delay included.
  void NestedGoto(float local);
  void ApplyLoop(int loop, float inLoop);
  void Call(const Callback& callback);
  bool Stopped() const;

  Ease ease_;
  float overshoot_ = Easing::kDefaultOvershoot;
  float period_ = Easing::kDefaultPeriod;
  std::optional<AnimationCurve> easeCurve_;
  float delay_ = 0.0f;
  int loops_ = 1;
  LoopType loopType_;
  bool unscaled_;
  bool autoKill_;
  bool hasTarget_ = false;
  scene::Ref<scene::Object> target_;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool inCallbackComplete_ = false;
  int depth_ = 0;  // GotoPosition calls in progress on this tween
  bool pendingKill_ = false;
  bool pendingComplete_ = false;
  float elapsed_ = 0.0f;
  float position_ = 0.0f;  // seconds after the delay
  int currentLoop_ = 0;
  int completedLoops_ = 0;
  Sequence* parent_ = nullptr;
};

}  // namespace engine::anim::tween
