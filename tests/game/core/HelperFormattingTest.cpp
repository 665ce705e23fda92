// Number, time and text formatting of HelperFunctions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/core/HelperFunctions.h"

namespace {

using game::core::HelperFunctions;
using game::core::TimeSpan;
using TimeFormat = game::core::HelperFunctions::TimeFormat;

// Restores the English culture after a test that changes it.
class CultureGuard {
 public:
  // Culture is shared by all formatting calls, so a leftover change would alter the separators
  // that other tests expect. Doing this in a destructor covers an early exit from the test as
  // well.
  ~CultureGuard() { HelperFunctions::SetNumberCulture({}); }
};

struct LongCase {
  int64_t number;
  const char* expected;
};
// GoogleTest finds this operator through the type's namespace and uses it to print the parameter
// when a case fails. Without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const LongCase& c) { return out << c.number << " -> " << c.expected; }

class HelperFormatLongNumber : public ::testing::TestWithParam<LongCase> {};

TEST_P(HelperFormatLongNumber, GroupsThousandsWithoutDecimals) {
  EXPECT_EQ(HelperFunctions::FormatLongNumber(GetParam().number), GetParam().expected);
}

// 999 and 1000 lie on either side of the first separator, and -999 shows that none is put right
// after the sign. INT64_MIN has no positive counterpart in 64 bits, so simply negating the number
// before grouping its digits would overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, HelperFormatLongNumber,
                         ::testing::Values(LongCase{1234567, "1,234,567"}, LongCase{0, "0"}, LongCase{999, "999"},
                                           LongCase{1000, "1,000"}, LongCase{100000, "100,000"},
                                           LongCase{-1234, "-1,234"}, LongCase{-999, "-999"},
                                           LongCase{INT64_MAX, "9,223,372,036,854,775,807"},
                                           LongCase{INT64_MIN, "-9,223,372,036,854,775,808"}));

TEST(HelperNumberCulture, SeparatorsFollowTheCultureButPercentStaysInvariant) {
  // Must stand before the culture is changed, so that the restore happens however the test ends.
  CultureGuard guard;
  // The first text groups thousands and the second marks decimals, the reverse of the English
  // pair.
  HelperFunctions::SetNumberCulture({".", ","});
  EXPECT_EQ(HelperFunctions::FormatLongNumber(1234567), "1.234.567");
  EXPECT_EQ(HelperFunctions::FormatDouble(1.5), "1,50");
  EXPECT_EQ(HelperFunctions::FormatDouble(2.999), "3");
  EXPECT_EQ(HelperFunctions::FormatIdleGameGold(1234567), "1,2M");
  EXPECT_EQ(HelperFunctions::FormatIdleGameGold(999.5), "999,50");
  // 12.5 is a fraction and gives 1250 percent. The comma here is the invariant thousands
  // separator, not the decimal comma set above.
  EXPECT_EQ(HelperFunctions::FormatFloatPercentage(12.5f), "1,250 %");
}

struct GoldCase {
  double number;
  // Matters for amounts below 1000: false gives two fixed decimals, true gives just the digits
  // needed, so 999.5 becomes "999.50" or "999.5".
  bool noExtraZeroes;
  const char* expected;
};
// The flag is printed too, because the same number occurs with both settings and the message must
// tell them apart.
std::ostream& operator<<(std::ostream& out, const GoldCase& c) {
  return out << c.number << (c.noExtraZeroes ? " (no extra zeroes)" : "") << " -> " << c.expected;
}

class HelperFormatIdleGameGold : public ::testing::TestWithParam<GoldCase> {};

TEST_P(HelperFormatIdleGameGold, Abbreviates) {
  EXPECT_EQ(HelperFunctions::FormatIdleGameGold(GetParam().number, GetParam().noExtraZeroes), GetParam().expected);
}

// From 1000 up, the whole units are cut off and one rounded digit of the rest follows. 1234567 is
// 1 million with 234567 left, about 2.3 tenths, giving "1.2M". A digit of 0 is dropped, as in
// "2K". The digit is held at 9 instead of carrying, so 999999 gives "999.9K" and not "1000K". T is
// the largest unit, hence "1000T". A negative amount that rounds to zero loses its sign.
INSTANTIATE_TEST_SUITE_P(Numbers, HelperFormatIdleGameGold,
                         ::testing::Values(GoldCase{1234567, false, "1.2M"},
                                           GoldCase{1999999, false, "1.9M"},  // the rounded digit 10 is held at 9
                                           GoldCase{2000, false, "2K"}, GoldCase{999.5, false, "999.50"},
                                           GoldCase{999.5, true, "999.5"}, GoldCase{1000, false, "1K"},
                                           GoldCase{1250, false, "1.2K"},  // 2.5 rounds to the even 2
                                           GoldCase{1350, false, "1.4K"},  // 3.5 rounds to the even 4
                                           GoldCase{1234567890, false, "1.2B"}, GoldCase{5.5e12, false, "5.5T"},
                                           GoldCase{1e15, false, "1000T"}, GoldCase{999999, false, "999.9K"},
                                           GoldCase{0, false, "0.00"}, GoldCase{0, true, "0"},
                                           GoldCase{12.5, false, "12.50"}, GoldCase{-12.25, true, "-12.25"},
                                           GoldCase{0.0001, true, "0.0001"}, GoldCase{0.00001, true, "1E-05"},
                                           GoldCase{123.456, true, "123.456"}, GoldCase{2.675, false, "2.68"},
                                           GoldCase{0.004, false, "0.00"},
                                           // Negative amounts keep their sign and are abbreviated by size.
                                           GoldCase{-1234567, false, "-1.2M"}, GoldCase{-2000, false, "-2K"},
                                           GoldCase{-1999999, false, "-1.9M"}, GoldCase{-1500, false, "-1.5K"},
                                           GoldCase{-999.5, false, "-999.50"}, GoldCase{-0.001, false, "0.00"}));

struct TextCase {
  double number;
  const char* expected;
};
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.number << " -> " << c.expected; }

class HelperFormatDouble : public ::testing::TestWithParam<TextCase> {};

TEST_P(HelperFormatDouble, TwoDecimalsOrTheRoundedWholeNumber) {
  EXPECT_EQ(HelperFunctions::FormatDouble(GetParam().number), GetParam().expected);
}

// Halves go away from zero: 0.125 gives "0.13". 1.005 is stored slightly below its written value
// yet must give "1.01", so rounding has to follow the decimal digits and not the exact binary
// value. -0.001 rounds to zero and drops its sign.
INSTANTIATE_TEST_SUITE_P(Numbers, HelperFormatDouble,
                         ::testing::Values(TextCase{2.999, "3"},  // rounds to 3.00: the whole number is 3, not 2
                                           TextCase{2.0, "2"}, TextCase{2.5, "2.50"}, TextCase{1.005, "1.01"},
                                           TextCase{0.125, "0.13"}, TextCase{1234.567, "1234.57"},
                                           TextCase{-2.999, "-3"}, TextCase{-1.25, "-1.25"}, TextCase{-0.001, "0"},
                                           TextCase{0.0, "0"}, TextCase{99.996, "100"}));

struct PercentCase {
  // A fraction, not a percent figure: 1.0 stands for 100 %.
  float percentage;
  const char* expected;
};
std::ostream& operator<<(std::ostream& out, const PercentCase& c) {
  return out << c.percentage << " -> " << c.expected;
}

class HelperFormatFloatPercentage : public ::testing::TestWithParam<PercentCase> {};

TEST_P(HelperFormatFloatPercentage, WholePercentInTheInvariantCulture) {
  EXPECT_EQ(HelperFunctions::FormatFloatPercentage(GetParam().percentage), GetParam().expected);
}

// The fraction is multiplied by 100 and rounded to a whole percent. 0.125f is exact in binary, so
// it gives a true half, 12.5. The result keeps a space before the sign and groups thousands.
INSTANTIATE_TEST_SUITE_P(Numbers, HelperFormatFloatPercentage,
                         ::testing::Values(PercentCase{0.25f, "25 %"}, PercentCase{0.0f, "0 %"},
                                           PercentCase{1.0f, "100 %"},
                                           PercentCase{0.125f, "13 %"},  // an exact half goes away from zero
                                           PercentCase{0.994f, "99 %"},
                                           PercentCase{0.005f, "0 %"},  // stored as 0.00499999988
                                           PercentCase{-0.25f, "-25 %"}, PercentCase{12.345f, "1,235 %"}));

struct TimeCase {
  int64_t ms;
  TimeFormat format;
  const char* expected;
};
std::ostream& operator<<(std::ostream& out, const TimeCase& c) {
  return out << c.ms << " ms, format " << static_cast<int>(c.format) << " -> " << c.expected;
}

class HelperFormatTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(HelperFormatTime, ShowsTheSpanComponents) {
  EXPECT_EQ(HelperFunctions::FormatTime(GetParam().ms, GetParam().format), GetParam().expected);
}

// 90,061,000 ms is 1 day, 1 hour, 1 minute and 1 second. Each format prints components, not
// totals, so MinutesSeconds gives "01:01" and not 1501 minutes. Rounding 3,599,999 ms up would
// show a full hour, so the rest below a second is cut. In a negative span each component carries
// its own sign: -61 s is -1 minute and -1 second.
INSTANTIATE_TEST_SUITE_P(
    Spans, HelperFormatTime,
    ::testing::Values(TimeCase{90'061'000, TimeFormat::HoursMinutesSeconds, "01:01:01"},  // the day is dropped
                      TimeCase{90'061'000, TimeFormat::MinutesSeconds, "01:01"},
                      TimeCase{90'061'000, TimeFormat::Seconds, "01"},
                      TimeCase{0, TimeFormat::HoursMinutesSeconds, "00:00:00"},
                      TimeCase{3'599'999, TimeFormat::HoursMinutesSeconds, "00:59:59"},  // milliseconds cut off
                      TimeCase{754'000, TimeFormat::MinutesSeconds, "12:34"},
                      TimeCase{-61'000, TimeFormat::MinutesSeconds, "-01:-01"}));

// A value without a pattern yields an empty string and not an error, so a caller gets blank text.
TEST(HelperFormatTime, UnknownFormatGivesEmptyText) {
  EXPECT_EQ(HelperFunctions::FormatTime(1000, static_cast<TimeFormat>(7)), "");
}

// One span with the text expected from each fixed pattern and from the automatic choice.
struct SpanCase {
  TimeSpan span;
  const char* ddhhmmss;
  const char* hhmmss;
  const char* mmss;
  const char* ss;
  const char* automatic;
};

class HelperFormatTimeSpan : public ::testing::TestWithParam<SpanCase> {};

// The automatic form starts at the largest component that is not zero: days, then hours, then
// minutes, and otherwise seconds alone. It therefore equals one of the four fixed patterns in each
// case.
TEST_P(HelperFormatTimeSpan, EachPatternAndTheAutomaticChoice) {
  const SpanCase& c = GetParam();
  EXPECT_EQ(HelperFunctions::FormatTimeSpanDDHHMMSS(c.span), c.ddhhmmss);
  EXPECT_EQ(HelperFunctions::FormatTimeSpanHHMMSS(c.span), c.hhmmss);
  EXPECT_EQ(HelperFunctions::FormatTimeSpanMMSS(c.span), c.mmss);
  EXPECT_EQ(HelperFunctions::FormatTimeSpanSS(c.span), c.ss);
  EXPECT_EQ(HelperFunctions::FormatTimeSpanAuto(c.span), c.automatic);
}

// Arguments are days, hours, minutes and seconds. A zero below the leading component stays, as in
// "05:00:09". Two digits are a minimum width, so 123 days print in full, while the shorter
// patterns drop the days without a trace and show zeros. An empty span ends up as "00".
INSTANTIATE_TEST_SUITE_P(
    Spans, HelperFormatTimeSpan,
    ::testing::Values(SpanCase{TimeSpan(1, 1, 1, 1), "01:01:01:01", "01:01:01", "01:01", "01", "01:01:01:01"},
                      SpanCase{TimeSpan(0, 5, 0, 9), "00:05:00:09", "05:00:09", "00:09", "09", "05:00:09"},
                      SpanCase{TimeSpan(0, 0, 3, 7), "00:00:03:07", "00:03:07", "03:07", "07", "03:07"},
                      SpanCase{TimeSpan(0, 0, 0, 42), "00:00:00:42", "00:00:42", "00:42", "42", "42"},
                      SpanCase{TimeSpan(123, 0, 0, 0), "123:00:00:00", "00:00:00", "00:00", "00", "123:00:00:00"},
                      SpanCase{TimeSpan::FromMilliseconds(0), "00:00:00:00", "00:00:00", "00:00", "00", "00"}));

struct WhiteSpaceCase {
  const char* input;
  const char* expected;
};

class HelperRemoveWhiteSpace : public ::testing::TestWithParam<WhiteSpaceCase> {};

// White space goes from the middle of the text as well as from both ends, so this is more than a
// trim. Text made of nothing else becomes empty.
TEST_P(HelperRemoveWhiteSpace, RemovesEveryRun) {
  EXPECT_EQ(HelperFunctions::RemoveWhiteSpace(GetParam().input), GetParam().expected);
}

// The Unicode spaces take two or three bytes in UTF-8, so whole characters must be recognised, not
// single bytes. U+2003 and U+200B share their first two bytes, yet the first is removed and the
// second stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelperRemoveWhiteSpace,
    ::testing::Values(WhiteSpaceCase{" ab12 cd\t34\r\n", "ab12cd34"}, WhiteSpaceCase{"", ""},
                      WhiteSpaceCase{"   \t\v\f ", ""}, WhiteSpaceCase{"no-space", "no-space"},
                      WhiteSpaceCase{"a\u00A0b\u2003c\u3000d\u2028e", "abcde"},     // Unicode spaces in UTF-8
                      WhiteSpaceCase{"caf\u00E9 \u00FCber", "caf\u00E9\u00FCber"},  // other letters stay
                      WhiteSpaceCase{"a\u200Bb", "a\u200Bb"}));  // a zero-width space is not white space

}  // namespace
