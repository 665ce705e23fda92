#pragma once
// C++20 coroutine tasks for the game's sequences (start-up, level loads, timed effects).
//
//   task::Task<void> RunInit() {
//     co_await task::WaitUntil([this] { return consentDone; });
//     co_await task::WaitForSecondsRealtime(1.0f);
//     int value = co_await Compute();   // a nested Task<int>
//   }
//
// A task starts when it is handed to a TaskScheduler (usually through Component::StartCoroutine),
// runs up to its first wait, and is resumed by the scheduler once per frame when its wait is over.
// Nested tasks run inside their parent and share its TaskRoot, so stopping the root stops them all.
//
// GCC 12 may destroy the temporaries of a co_await expression twice. A predicate whose captures own
// something (a shared_ptr, a string) must therefore be built as a named awaiter first:
//   task::WaitCondition loaded = task::WaitUntil([load] { return load->done; });
//   co_await loaded;
// Captures of plain pointers and values (`[this]`) are safe inline.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine::task {

// Shared state of one top-level task and every task nested in it.
struct TaskRoot {
  std::coroutine_handle<> current;  // innermost suspended coroutine
  std::function<bool()> ready;      // the wait it is suspended on
  bool done = false;
  bool cancelled = false;
};

namespace detail {
void ReportUnhandledException(std::exception_ptr error);

struct PromiseBase {
  std::shared_ptr<TaskRoot> root;
  std::coroutine_handle<> continuation;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& promise = h.promise();
      if (promise.continuation) return promise.continuation;
      if (promise.root) promise.root->done = true;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { ReportUnhandledException(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct Promise<void> : PromiseBase {
  void return_void() noexcept {}
};
}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return handle_ && handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a task runs it inside the awaiting one; the result is T (a default T if it failed).
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().root = parent.promise().root;
    handle_.promise().continuation = parent;
    return handle_;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) {
      if (handle_ && handle_.promise().value) return std::move(*handle_.promise().value);
      return T{};
    }
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Suspends until `ready()` is true, checked once per frame by the scheduler.
class WaitCondition {
 public:
  explicit WaitCondition(std::function<bool()> ready) : ready_(std::move(ready)) {}
  bool await_ready() const { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    TaskRoot& root = *h.promise().root;
    root.current = h;
    root.ready = std::move(ready_);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> ready_;
};

// Resumes in a later frame.
WaitCondition NextFrame();
// Resumes once `seconds` of scaled game time have passed (stands still while time scale is 0).
WaitCondition WaitForSeconds(float seconds);
// Resumes once `seconds` of real time have passed, whatever the time scale.
WaitCondition WaitForSecondsRealtime(float seconds);
// Resumes in the first frame in which `predicate()` is true (checked from the next frame on).
WaitCondition WaitUntil(std::function<bool()> predicate);

}  // namespace engine::task
