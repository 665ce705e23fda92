/*
 * Blends a shown number from a start value to a target by a timer's progress. SetTargetValue only
 * sets up a run; the number and its text change in Advance, so a new target is not seen before the
 * next call. Reset makes start, current and target equal and writes the text at once.
 */
#include "game/ui/currency/UINumberTextAnimator.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game::ui::currency {

UINumberTextAnimator::UINumberTextAnimator(double initialValue, bool isInteger, float duration, float epsilon) {
  Reset(initialValue, isInteger, duration, epsilon);
}

void UINumberTextAnimator::Reset(double initialValue, bool isInteger, float duration, float epsilon) {
  m_startValue = initialValue;
  currentValue_ = initialValue;
  m_targetValue = initialValue;
  // Running with no duration: the progress reads 1 at once.
  m_timer.Start(0.0f);
  isInteger_ = isInteger;
  duration_ = duration;
  m_epsilon = epsilon;
  text_ = ToText(currentValue_);
}

void UINumberTextAnimator::SetTargetValue(double value) {
  const float difference = static_cast<float>(value) - static_cast<float>(m_targetValue);
  // Only a difference of exactly 0 lies below the smallest positive float, so a change that float
  // can tell apart starts a run.
  if (std::fabs(difference) < std::numeric_limits<float>::denorm_min()) return;
  m_startValue = currentValue_;
  m_targetValue = value;
  m_timer.Start(duration_);
}

bool UINumberTextAnimator::IsDone() const { return std::fabs(currentValue_ - m_targetValue) < m_epsilon; }

float UINumberTextAnimator::Progress() const { return m_timer.Progress(); }

void UINumberTextAnimator::Advance() {
  m_timer.UpdateUnscaledClamped(kMaxStepSeconds);
  const double p = Progress();
  // From 120 to 220 at p 0.25 this gives 55 + 90 = 145.
  currentValue_ = m_targetValue * p + m_startValue * (1.0 - p);
  if (IsDone()) {
    // The start moves to the target too, so later blends stay there whatever the progress.
    currentValue_ = m_targetValue;
    m_startValue = m_targetValue;
  }
  // Rounded after the snap, so even a fractional target shows whole. The rounded value is stored,
  // and a new target counts on from it.
  if (isInteger_) currentValue_ = RoundHalfToEven(currentValue_);
  text_ = ToText(currentValue_);
}

double UINumberTextAnimator::RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1.0;
  // A tie goes to the even neighbour, also below zero: -2.5 has lower -3, which is odd, so the
  // result is -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string UINumberTextAnimator::ToText(double value) {
  if (value == 0.0) return "0";  // no "-0"
  // Plain digits, never an exponent: a counter of a million shows "1000000".
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

}  // namespace game::ui::currency
