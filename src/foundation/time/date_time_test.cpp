/*
 * Checks DateTime conversions, arithmetic, comparison and formatting, with the C library's
 * gmtime_r as the reference for calendar fields. Random moments go from file time to count to
 * calendar and back, while the other tests use fixed values at the edges of each rule.
 */
#include "foundation/time/date_time.h"

#include <gtest/gtest.h>
#include <time.h>

#include "tests/support/random.h"

namespace gvf {
namespace {

constexpr int64_t kSecondsFrom1904To1970 = 2'082'844'800;
constexpr int64_t kDay = 86'400 * 256;

TEST(DateTime, AgreesWithTheCLibraryOnBothSidesOfTheEpoch) {
  EXPECT_EQ(DateTimeToCalendar({}), (DateTimeRec{1904, 1, 1, 0, 0, 0, 6}));
  Random random;
  for (int i = 0; i < 2000; ++i) {
    // Widening before the multiplication lets the seconds reach 10,000,000,000 either way, about
    // 317 years on each side of 1970.
    const time_t seconds = int64_t{random.Int(-2'000'000'000, 2'000'000'000)} * 5;
    tm expected = {};
    gmtime_r(&seconds, &expected);
    const FileTime fileTime = platform::kFileTimeOf1970 + seconds * platform::kFileTimePerSecond;
    const DateTime value = FileTimeToDateTime(fileTime, false);
    ASSERT_EQ(value.Count(), (seconds + kSecondsFrom1904To1970) * 256);
    // The way back is exact because whole seconds have even counts, which are whole numbers of
    // file-time intervals.
    ASSERT_EQ(DateTimeToFileTime(value), fileTime);

    const DateTimeRec calendar = DateTimeToCalendar(value);
    ASSERT_EQ(std::tuple(calendar.year, calendar.month, calendar.day, calendar.hour,
                         calendar.minute, calendar.second, calendar.dayOfWeek),
              std::tuple(expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                         expected.tm_hour, expected.tm_min, expected.tm_sec, expected.tm_wday + 1));
    ASSERT_EQ(CalendarToDateTime(calendar).Count(), value.Count());
  }
}

TEST(DateTime, CutsTheClockToMinutesAndDays) {
  platform::StFixedClock clock;
  // 119 seconds past midnight are one whole minute and 59 seconds, so the cut to minutes must
  // leave 60.
  clock.time = DateTimeToFileTime(DateTime::FromSeconds(3 * 86'400 + 119));
  EXPECT_EQ(CurrentDateTime(false).ToSeconds(), 3 * 86'400 + 119);
  EXPECT_EQ(CurrentDateTime(true).ToSeconds(), 3 * 86'400 + 60);
  EXPECT_TRUE(DateTime::Today().IsCompact());
  EXPECT_EQ(DateTime::Today().Low(), 3 * 675);

  DateTime before = DateTime::FromCount(-kDay * 3 / 2);
  // The day number has no sign; the count checked next shows that the day lies before the epoch.
  EXPECT_EQ(before.ToDayNumber(), 1);
  EXPECT_EQ(before.Count(), -kDay);
}

TEST(DateTime, AddsAndComparesInBothForms) {
  const DateTime minusOne = DateTime(0, 1).Negated();
  EXPECT_EQ(std::pair(minusOne.High(), minusOne.Low()), std::pair(int16_t{-1}, UINT32_MAX));
  EXPECT_EQ(minusOne.ToSeconds(), UINT32_MAX);
  EXPECT_EQ(DateTime(0, UINT32_MAX).Add({0, 2}).High(), 1);
  EXPECT_EQ(DoubleToDateTime(-256.5).Count(), -256);

  EXPECT_EQ(DateTime(0, 5).Compare({0, 6}), 0);
  EXPECT_EQ(DateTime(0, 5).Compare({0, 7}), -1);
  // These counts also differ by one, but their high words differ, so they are ordered.
  EXPECT_EQ(DateTime(1, 0).Compare({0, UINT32_MAX}), 1);

  DateTime day = DateTime::FromCount(kDay);
  day.ToDayNumber();
  EXPECT_TRUE(day.Add(day).IsCompact());
  // One day less two is minus one day, which comes out right only if the compact low word is read
  // as signed.
  EXPECT_EQ(day.Subtract(day.Add(day)).Count(), -kDay);
  EXPECT_EQ(day.Compare(DateTime::FromCount(2 * kDay)), -1);
  // This moment falls within the compact day and so comes before it, as the day stands for its
  // end.
  EXPECT_EQ(DateTime::FromCount(2 * kDay - 1).Compare(day), -1);
}

TEST(DateTime, FormatsThePartsAskedFor) {
  // The weekday is left at 0 here; the long date below still says Sunday because formatting works
  // it out from the count.
  const DateTime value = CalendarToDateTime({2004, 2, 29, 13, 5, 9});
  EXPECT_EQ(FormatDateTime(value, kShowTime | kShowDate), "1:05 PM  2/29/2004");
  EXPECT_EQ(FormatDateTime(value, kShowTime | kShowSeconds), "1:05:09 PM");
  EXPECT_EQ(FormatDateTime(value, kShowDate, DateStyle::kLong), "Sunday, February 29, 2004");
  EXPECT_EQ(FormatDateTime(value, 0), "");
}

}  // namespace
}  // namespace gvf
