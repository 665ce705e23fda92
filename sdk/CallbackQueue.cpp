/*
 * Holds callbacks until their real time has come and runs them from the main-thread dispatcher,
 * none in the frame that asked for it. After stores an entry and makes sure a single pump is
 * posted; the pump runs what is due, then posts itself again while entries remain. The queue owns
 * the state, and posted pumps refer to it only weakly.
 */
#include "sdk/CallbackQueue.h"

#include <algorithm>
#include <vector>

#include "engine/task/MainThreadDispatcher.h"
#include "engine/time/Time.h"

namespace sdk {

struct CallbackQueue::State {
  struct Entry {
    double due = 0.0;
    int64_t askedInFrame = 0;
    uint64_t order = 0;
    std::function<void()> callback;
  };
  std::vector<Entry> entries;
  uint64_t nextOrder = 0;
  bool pumpPosted = false;

  static void PostPump(const std::shared_ptr<State>& state) {
    if (state->pumpPosted) return;
    state->pumpPosted = true;
    // The weak pointer lets a pump that outlives the queue find nothing, so the waiting callbacks
    // are dropped.
    std::weak_ptr<State> weak = state;
    engine::task::MainThreadDispatcher::Shared().Post([weak] {
      if (std::shared_ptr<State> alive = weak.lock()) Pump(alive);
    });
  }

  // Runs what is due, earliest first; what a callback asks for waits for a later frame.
  static void Pump(const std::shared_ptr<State>& state) {
    // Cleared first: while it is set PostPump does nothing, so no further pump would follow and
    // waiting entries would stall.
    state->pumpPosted = false;
    for (;;) {
      double now = engine::time::Time::realtimeSinceStartup();
      int64_t frame = engine::time::Time::frameCount();
      auto best = state->entries.end();
      for (auto it = state->entries.begin(); it != state->entries.end(); ++it) {
        // A small tolerance so that an answer due at 0.5 s comes in the frame the clock reaches it.
        if (it->askedInFrame >= frame || it->due > now + 1e-6) continue;
        if (best == state->entries.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) {
          best = it;
        }
      }
      if (best == state->entries.end()) break;
      // Moved out and erased before the call, because the callback may call After, whose push_back
      // can invalidate `best`.
      std::function<void()> callback = std::move(best->callback);
      state->entries.erase(best);
      if (callback) callback();
    }
    if (!state->entries.empty()) PostPump(state);
  }
};

CallbackQueue::CallbackQueue() : state_(std::make_shared<State>()) {}

CallbackQueue::~CallbackQueue() = default;

void CallbackQueue::After(double delaySeconds, std::function<void()> callback) {
  State::Entry entry;
  entry.due = engine::time::Time::realtimeSinceStartup() + std::max(0.0, delaySeconds);
  entry.askedInFrame = engine::time::Time::frameCount();
  entry.order = state_->nextOrder++;
  entry.callback = std::move(callback);
  state_->entries.push_back(std::move(entry));
  State::PostPump(state_);
}

size_t CallbackQueue::pendingCount() const { return state_->entries.size(); }

}  // namespace sdk
