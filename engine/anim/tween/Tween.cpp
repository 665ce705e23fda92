/*
 * Holds the state and timing rules shared by tweens. Time comes in through Advance, or through
 * NestedGoto for a tween inside a sequence, and goes on to GotoPosition, which works out the loop,
 * shows the value through ApplyPosition and runs the callbacks. While that runs, depth_ is above
 * zero, so Kill and Complete only leave pending flags that GotoPosition acts on at its end.
 * elapsed_ includes the delay; position_ does not.
 */
#include "engine/anim/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/anim/tween/TweenDefaults.h"
#include "engine/core/Log.h"

namespace engine::anim::tween {

// The defaults are copied here, so changing them later leaves existing tweens as they are.
Tween::Tween()
    : ease_(TweenDefaults::Current().defaultEase),
      loopType_(TweenDefaults::Current().defaultLoopType),
      unscaled_(TweenDefaults::Current().defaultUnscaledTime),
      autoKill_(TweenDefaults::Current().defaultAutoKill) {}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  ease_ = ease == Ease::Unset ? TweenDefaults::Current().defaultEase : ease;
  overshoot_ = overshootOrAmplitude;
  period_ = period;
  // Drops any curve, since EasedProgress prefers a curve over the named ease; the latest SetEase
  // wins.
  easeCurve_.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  easeCurve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes kInfiniteLoops, so -5 also repeats forever.
  loops_ = loops < 0 ? kInfiniteLoops : std::max(loops, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetTarget(scene::Object* target) {
  // Kept apart from the reference so that a lost target can be told from never having had one;
  // null unties the tween.
  hasTarget_ = target != nullptr;
  target_ = scene::Ref<scene::Object>(target);
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

// With a delay of 1, a duration of 2 and 3 loops this gives 7.
float Tween::TotalDuration() const {
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return delay_ + Duration() * static_cast<float>(loops_);
}

float Tween::EasedProgress(float t) const {
  if (easeCurve_) return easeCurve_->Evaluate(std::clamp(t, 0.0f, 1.0f));
  return Easing::Evaluate(ease_, t, overshoot_, period_);
}

void Tween::Call(const Callback& callback) {
  if (!callback) return;
  // The callback may kill this tween, drop the last outside handle or replace itself: keep both alive.
  auto self = weak_from_this().lock();
  Callback keep = callback;
  // An exception must not leave here: it would skip the --depth_ in GotoPosition, and later kills
  // would stay pending.
  try {
    keep();
  } catch (const std::exception& e) {
    core::Log::Error(std::string("Tween: callback threw: ") + e.what());
  } catch (...) {
    core::Log::Error("Tween: callback threw an unknown exception");
  }
}

bool Tween::Stopped() const { return killed_ || !playing_; }

void Tween::Play() {
  if (killed_ || parent_) return;
  if (completed_) return;  // a completed tween is restarted, not resumed
  playing_ = true;
}

void Tween::Pause() {
  if (killed_ || parent_) return;
  playing_ = false;
}

void Tween::TogglePause() { IsPlaying() ? Pause() : Play(); }

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (parent_) {
    core::Log::Warning("Tween: Kill: ignored for a tween inside a sequence; kill the sequence instead");
    return;
  }
  if (depth_ > 0) {
    pendingKill_ = true;
    // Once a completing kill was asked for, a later plain Kill() does not cancel it.
    pendingComplete_ = pendingComplete_ || complete;
    return;
  }
  // Complete() may run OnStart while depth_ is 0; the flag keeps a Kill(true) in that callback
  // from completing again.
  if (complete && !completed_ && !inCallbackComplete_) {
    inCallbackComplete_ = true;
    Complete();
    inCallbackComplete_ = false;
    if (killed_) return;  // completing auto-killed it
  }
  // Set before OnKill runs, so a Kill from inside that callback returns at once.
  killed_ = true;
  playing_ = false;
  OnKilled();
  Call(onKill_);
}

void Tween::Complete() {
  if (killed_ || completed_ || parent_) return;
  if (depth_ > 0) {
    pendingComplete_ = true;
    return;
  }
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (!started_) {
    started_ = true;
    Call(onStart_);
    if (killed_) return;
  }
  if (loops_ >= 0) {
    elapsed_ = TotalDuration();
    GotoPosition(elapsed_ - delay_);
    return;
  }
  // Infinite loops complete at the end of the loop they are in.
  ApplyLoop(currentLoop_, Duration());
  if (killed_) return;
  completed_ = true;
  playing_ = false;
  Call(onStepComplete_);
  if (killed_) return;
  Call(onComplete_);
  if (!killed_ && autoKill_) Kill(false);
}

// started_ stays set, so OnStart does not run again, but the delay is waited out once more.
void Tween::Restart() {
  if (killed_ || parent_) return;
  Rewind();
  elapsed_ = 0.0f;
  position_ = 0.0f;
  currentLoop_ = 0;
  completedLoops_ = 0;
  completed_ = false;
  playing_ = true;
}

void Tween::Goto(float seconds, bool andPlay) {
  if (killed_ || parent_) return;
  if (!std::isfinite(seconds)) seconds = 0.0f;
  seconds = std::max(seconds, 0.0f);
  if (loops_ >= 0) seconds = std::min(seconds, TotalDuration() - delay_);
  if (!started_) {
    started_ = true;
    Call(onStart_);
    if (killed_) return;
  }
  elapsed_ = delay_ + seconds;
  // Set before the move, because reaching the end may clear it.
  playing_ = andPlay;
  GotoPosition(seconds);
}

void Tween::Advance(float seconds) {
  if (Stopped() || completed_) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  // Negative or non-finite time adds nothing. Time past the delay carries over: a delay of 0.5 and
  // 0.6 elapsed gives position 0.1.
  if (std::isfinite(seconds) && seconds > 0.0f) elapsed_ += seconds;
  if (elapsed_ < delay_) return;
  if (!started_) {
    started_ = true;
    Call(onStart_);
    if (killed_) return;
  }
  GotoPosition(elapsed_ - delay_);
}

void Tween::NestedGoto(float local) {
  float position = local - delay_;
  if (position < 0.0f) {
    if (!started_) return;  // not reached yet: leave the values alone
    // The sequence went back before this tween's start, so show its first position.
    position = 0.0f;
  }
  if (!started_) {
    started_ = true;
    Call(onStart_);
  }
  GotoPosition(position);
}

// Odd Yoyo loops are mirrored: with a duration of 2, 0.5 into loop 1 shows position 1.5.
void Tween::ApplyLoop(int loop, float inLoop) {
  const bool forward = !(loopType_ == LoopType::Yoyo && loop % 2 == 1);
  const float duration = Duration();
  ApplyPosition(forward ? inLoop : duration - inLoop, forward);
}

void Tween::GotoPosition(float position) {
  ++depth_;
  GotoPositionNow(position);
  --depth_;
  if (depth_ > 0 || (!pendingKill_ && !pendingComplete_)) return;
  const bool kill = pendingKill_;
  const bool complete = pendingComplete_;
  // Cleared first, because Complete() can enter GotoPosition again, where a stale flag would halt
  // the update.
  pendingKill_ = false;
  pendingComplete_ = false;
  // Completing comes before killing, so Kill(true) asked for in a callback still jumps to the end.
  if (complete) Complete();
  if (kill) Kill(false);
}

// Finds the loop and the place in it. With a duration of 2 and 4 loops, position 5 is loop 2 at 1
// second; position 8 is the end of loop 3, not the start of a fifth.
void Tween::GotoPositionNow(float position) {
  const float duration = Duration();
  const bool finite = loops_ >= 0;
  position = std::max(position, 0.0f);
  bool done;
  int loop;
  float inLoop;
  // Avoids dividing by zero below; even with infinite loops a zero-length tween is done at once.
  if (duration <= 0.0f) {
    done = true;
    loop = finite ? loops_ - 1 : 0;
    inLoop = 0.0f;
  } else {
    const double full = finite ? static_cast<double>(duration) * loops_ : std::numeric_limits<double>::infinity();
    done = finite && position >= full;
    if (done) {
      loop = loops_ - 1;
      inLoop = duration;
    } else {
      const double loops = std::floor(static_cast<double>(position) / duration);
      // The cap keeps the cast within int on very long runs.
      loop = static_cast<int>(std::min(loops, 1.0e9));
      inLoop = std::clamp(static_cast<float>(position - loops * duration), 0.0f, duration);
    }
  }
  if (duration <= 0.0f) {
    // Nothing to loop over: a zero-length tween shows its end at once.
    currentLoop_ = loop;
  } else if (loop < currentLoop_) {
    currentLoop_ = loop;  // moved backwards (Goto): no loop callbacks
  }
  int wrapped = 0;
  // Finishes each loop passed since the last update, showing its end before the next begins. Going
  // from loop 0 to loop 2 runs OnStepComplete twice.
  while (currentLoop_ < loop) {
    ApplyLoop(currentLoop_, duration);
    if (Halted()) return;
    completedLoops_ = currentLoop_ + 1;
    Call(onStepComplete_);
    if (Halted()) return;
    ++currentLoop_;
    if (++wrapped > 64) currentLoop_ = loop;  // a tiny loop in a long frame: skip ahead
    BeginLoop(loopType_ == LoopType::Restart);
  }
  ApplyLoop(loop, inLoop);
  if (Halted()) return;
  position_ = position;
  completedLoops_ = done ? std::max(loops_, 1) : loop;
  Call(onUpdate_);
  if (Halted()) return;
  if (!done) {
    // Moving back from the end lets the tween complete again.
    completed_ = false;
    return;
  }
  // Already completed: staying at the end must not repeat the completion callbacks.
  if (completed_) return;
  completed_ = true;
  Call(onStepComplete_);
  if (Halted()) return;
  Call(onComplete_);
  // A nested tween is neither killed nor stopped here, as its sequence controls it.
  if (Halted() || parent_) return;
  if (autoKill_) {
    // depth_ is still above zero, so this only marks the kill; GotoPosition carries it out.
    Kill(false);
  } else {
    playing_ = false;
  }
}

}  // namespace engine::anim::tween
