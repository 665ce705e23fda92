#pragma once
// Where real time comes from: the wall clock in the window, a virtual clock that the headless runner
// and tests advance by hand so that a run with the same seed is the same run.
namespace engine::time {

class IClock {
 public:
  virtual ~IClock() = default;
  // Seconds since the clock was made.
  virtual double Now() const = 0;
};

class RealClock final : public IClock {
 public:
  RealClock();
  double Now() const override;

 private:
  double origin_;
};

class VirtualClock final : public IClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

// Seconds of the process's monotonic wall clock; for budgets that must be real even in headless runs.
double MonotonicSeconds();

}  // namespace engine::time
