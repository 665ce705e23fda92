#pragma once
// A number that runs from one value to another over a fixed time, for counters on screen: the coin
// and key displays, and the win and bonus windows. The owner calls Advance once per frame; the run
// goes on unscaled time, at most about 1/60 s per call, so on slow frames it takes longer in real
// time instead of jumping.
//
//   UINumberTextAnimator counter(120, /*isInteger=*/true, /*duration=*/1.0f, /*epsilon=*/0.001f);
//   counter.SetTargetValue(220);        // counts up from what it shows now
//   counter.Advance();  label = counter.Text();
#include <string>

#include "game/core/Timer.h"

namespace game::ui::currency {

class UINumberTextAnimator {
 public:
  // Per-call cap of the time a run advances, seconds.
  static constexpr float kMaxStepSeconds = 0.01666666f;

  UINumberTextAnimator() = default;
  UINumberTextAnimator(double initialValue, bool isInteger, float duration, float epsilon);

  // Start, current and target become `initialValue`; nothing runs (progress reads 1).
  void Reset(double initialValue, bool isInteger, float duration, float epsilon);

  double TargetValue() const { return m_targetValue; }
  // A new target starts a run of Duration from the value shown now. A target that equals the current
  // one at float precision is ignored, so re-setting the same balance never restarts the count.
  void SetTargetValue(double value);

  double CurrentValue() const { return currentValue_; }
  bool IsInteger() const { return isInteger_; }
  float Duration() const { return duration_; }
  const std::string& Text() const { return text_; }

  // The current value lies within epsilon of the target.
  bool IsDone() const;
  // 1 when nothing runs (or the run takes no time), else the share of the run's time spent.
  float Progress() const;

  // One frame of the run; rewrites Text.
  void Advance();

  // The value as the counter shows it: whole numbers without decimals, others as short as they go.
  static std::string ToText(double value);
  // Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
  static double RoundHalfToEven(double value);

 private:
  std::string text_;
  double m_targetValue = 0.0;
  double currentValue_ = 0.0;
  bool isInteger_ = false;
  float duration_ = 0.0f;
  float m_epsilon = 0.0f;
  double m_startValue = 0.0;
  core::Timer m_timer;  // disabled until a reset or a target
};

}  // namespace game::ui::currency
