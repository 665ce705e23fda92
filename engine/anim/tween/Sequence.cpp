/*
 * Keeps tweens and callbacks in one list sorted by start time and plays the stretch between the
 * last applied position and the new one. The building calls check CanChange or Adopt, then Place
 * the item, which also grows the duration. During play ApplyPosition eases the position and runs
 * the items through UpdateItem, which moves a nested tween or fires a callback. previous_ and
 * resumeAfter_ carry progress from pass to pass; a restarting loop or a rewind resets them.
 */
#include "engine/anim/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween/TweenRunner.h"
#include "engine/core/Log.h"

namespace engine::anim::tween {

Sequence::Sequence() { SetEase(Ease::Linear); }

std::shared_ptr<Sequence> Sequence::Create() {
  auto sequence = std::make_shared<Sequence>();
  TweenRunner::Register(sequence);
  return sequence;
}

bool Sequence::CanChange(const char* operation) const {
  if (killed_ || started_ || parent_) {
    core::Log::Warning(std::string("Sequence: ") + operation +
                       ": the sequence has started, is nested or was killed; build it right after Create()");
    return false;
  }
  return true;
}

// Null is tested first because the later checks read the tween. Setting parent_ marks it as taken:
// another Adopt refuses it, and a nested sequence no longer accepts changes.
bool Sequence::Adopt(const TweenPtr& tween, const char* operation) {
  if (!CanChange(operation)) return false;
  const char* problem = nullptr;
  if (!tween) {
    problem = "no tween given";
  } else if (tween.get() == this) {
    problem = "a sequence cannot contain itself";
  } else if (tween->parent_) {
    problem = "the tween is already in a sequence";
  } else if (tween->killed_) {
    problem = "the tween was killed";
  } else if (tween->started_) {
    problem = "the tween has already started";
  }
  if (problem) {
    core::Log::Warning(std::string("Sequence: ") + operation + ": " + problem + "; skipped");
    return false;
  }
  tween->parent_ = this;
  tween->playing_ = true;
  return true;
}

// upper_bound finds the slot after items with the same start, so equal times keep insertion order:
// with starts 0, 0.5 and 1, a new 0.5 goes third.
void Sequence::Place(Item item) {
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float start, const Item& i) { return start < i.start; });
  duration_ = std::max(duration_, item.start + item.length);
  items_.insert(at, std::move(item));
}

namespace {
float NestedLength(const Tween& tween) {
  if (tween.loops() >= 0) return tween.TotalDuration();
  core::Log::Warning("Sequence: infinite loops inside a sequence play once");
  return tween.delay() + tween.Duration();
}
// Negative, infinite and NaN times become 0; a NaN start would break the ordering Place relies on.
float SafeTime(float seconds) { return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f; }
}  // namespace

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (!Adopt(tween, "Append")) return *this;
  // Noted before Place extends duration_, so a following Join starts together with this tween and
  // not at its end.
  lastTweenStart_ = duration_;
  Place(Item{tween, nullptr, duration_, NestedLength(*tween)});
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  if (!Adopt(tween, "Join")) return *this;
  Place(Item{tween, nullptr, lastTweenStart_, NestedLength(*tween)});
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  if (!Adopt(tween, "Insert")) return *this;
  lastTweenStart_ = SafeTime(atSeconds);
  Place(Item{tween, nullptr, lastTweenStart_, NestedLength(*tween)});
  return *this;
}

// An interval adds length but no item, and lastTweenStart_ stays, so a Join after it still lines
// up with the tween before it.
Sequence& Sequence::AppendInterval(float seconds) {
  if (CanChange("AppendInterval")) duration_ += SafeTime(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanChange("PrependInterval")) return *this;
  const float shift = SafeTime(seconds);
  for (Item& item : items_) item.start += shift;
  duration_ += shift;
  lastTweenStart_ += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  if (CanChange("AppendCallback") && callback) Place(Item{nullptr, std::move(callback), duration_, 0.0f});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback callback) {
  if (CanChange("InsertCallback") && callback) Place(Item{nullptr, std::move(callback), SafeTime(atSeconds), 0.0f});
  return *this;
}

void Sequence::UpdateItem(size_t index, float from, float to, bool forward) {
  Item& item = items_[index];
  if (!item.tween) {
    // Items at `from` itself were handled by the last pass, unless it stopped before reaching them.
    const bool atFrom = from == item.start && resumeAfter_ >= 0 && index > static_cast<size_t>(resumeAfter_);
    // A callback fires when its time lies in (from, to] forwards or [to, from) backwards, so two
    // passes that meet at 0.5 fire a callback there once: 0.4 to 0.5 does, 0.5 to 0.6 does not.
    // The initial `from` of -1 lets time 0 fire.
    const bool crossed = forward ? ((from < item.start || atFrom) && item.start <= to)
                                 : (to <= item.start && item.start < from);
    if (crossed) Call(item.callback);
    return;
  }
  if (to < item.start) {
    // Moved back before this tween: show its start values, once.
    if (item.local > 0.0f) {
      item.tween->NestedGoto(0.0f);
      item.local = 0.0f;
    }
    return;
  }
  const float local = std::min(to - item.start, item.length);
  // Past its end a tween stays at item.length and is skipped here. The initial -1 makes sure
  // position 0 is applied on first reach.
  if (local == item.local) return;
  item.tween->NestedGoto(local);
  item.local = local;
}

void Sequence::ApplyPosition(float position, bool /*forward*/) {
  float to = position;
  // An overshooting ease is held inside the timeline; a length of 0 skips the division.
  if (duration_ > 0.0f) to = std::clamp(EasedProgress(position / duration_) * duration_, 0.0f, duration_);
  const float from = previous_;
  // Forwards, earlier tweens go first so later ones start from their end values; backwards, the
  // other way round, so earlier tweens win.
  if (to >= from) {
    for (size_t i = 0; i < items_.size(); ++i) {
      UpdateItem(i, from, to, true);
      if (Halted()) {
        // A callback asked to stop: remember how far this pass got, so completing carries on from
        // here without running anything twice.
        previous_ = std::max(from, items_[i].start);
        // If callbacks 2, 3 and 4 share one time and 2 halts play, the next forward pass starts at
        // that time and goes on with 3 and 4.
        resumeAfter_ = static_cast<int>(i);
        return;
      }
    }
  } else {
    for (size_t i = items_.size(); i-- > 0;) {
      UpdateItem(i, from, to, false);
      if (Halted()) {
        previous_ = std::min(from, items_[i].start);
        resumeAfter_ = -1;
        return;
      }
    }
  }
  resumeAfter_ = -1;
  previous_ = to;
}

// Runs last to first so the earliest tween writes last: with 0 to 1 followed by 1 to 2 on one
// value, it ends at 0.
void Sequence::RewindItems() {
  for (size_t i = items_.size(); i-- > 0 && !Halted();) {
    Item& item = items_[i];
    if (item.tween && item.local > 0.0f) {
      item.tween->NestedGoto(0.0f);
      item.local = 0.0f;
    }
  }
}

void Sequence::BeginLoop(bool restart) {
  if (!restart) return;
  RewindItems();
  previous_ = -1.0f;  // callbacks at time 0 fire again
  resumeAfter_ = -1;
}

void Sequence::Rewind() {
  RewindItems();
  // Marks the tweens as unreached, so the next play applies even position 0.
  for (Item& item : items_) item.local = -1.0f;
  previous_ = -1.0f;
  resumeAfter_ = -1;
}

// Sets the flags directly and calls OnKilled on each live child, so a nested sequence passes the
// kill on to its own items.
void Sequence::OnKilled() {
  for (Item& item : items_) {
    if (!item.tween || item.tween->killed_) continue;
    item.tween->killed_ = true;
    item.tween->playing_ = false;
    item.tween->OnKilled();
  }
}

}  // namespace engine::anim::tween
