/*
 * Converts moments between the count of DateTime, file times, seconds, calendar fields and text.
 * Count() brings the full and the compact form to the same 1/256 second units, and FromCount packs
 * a result back into the full form. The current time passes from the platform's clock through
 * FileTimeToDateTime, and text is made by way of DateTimeToCalendar and the locale's patterns.
 */
#include "foundation/time/date_time.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "foundation/math/saturate.h"
#include "platform/locale.h"

namespace gvf {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kUnitsPerCompactUnit = 1 << 15;
// 675 × 128 seconds are 86,400 seconds, so a day is a whole number of compact units.
constexpr int32_t kCompactUnitsPerDay = 675;
constexpr int64_t kUnitsPerMinute = 60 * DateTime::kUnitsPerSecond;

// Two units, because one is not a whole number of file-time intervals.
constexpr int64_t kFileTimePerTwoUnits = 78'125;

using Units = chrono::duration<int64_t, std::ratio<1, DateTime::kUnitsPerSecond>>;
constexpr chrono::sys_days kEpoch = chrono::year(1904) / 1 / 1;
// 1904 lies before 1970, so the seconds added here are negative: -2,082,844,800.
constexpr FileTime kEpochFileTime =
    platform::kFileTimeOf1970 +
    chrono::seconds(kEpoch.time_since_epoch()).count() * platform::kFileTimePerSecond;

template <class T>
int32_t Order(T a, T b) {
  return a < b ? -1 : a == b ? 0 : 1;
}

std::string FormatCalendar(const DateTimeRec& calendar, const std::string& pattern) {
  std::tm fields = {};
  fields.tm_year = calendar.year - 1900;
  fields.tm_mon = calendar.month - 1;
  fields.tm_mday = calendar.day;
  fields.tm_hour = calendar.hour;
  fields.tm_min = calendar.minute;
  fields.tm_sec = calendar.second;
  fields.tm_wday = calendar.dayOfWeek - 1;
  char text[255];
  // strftime answers 0 when the text and its terminator do not fit, so an overlong result comes
  // back empty.
  return {text, std::strftime(text, sizeof text, pattern.c_str(), &fields)};
}

}  // namespace

DateTime DateTime::Today() {
  DateTime now = CurrentDateTime(true);
  // Called for its side effect of turning the value into a compact day; the number itself is not
  // needed.
  now.ToDayNumber();
  return now;
}

int64_t DateTime::Count() const {
  // The low word is signed in the compact form, so that days before the epoch keep their sign.
  if (IsCompact()) return static_cast<int32_t>(low_) * kUnitsPerCompactUnit;
  return (int64_t{high_} << 32) + low_;
}

DateTime DateTime::Negated() const {
  return IsCompact() ? DateTime(kCompact, 0 - low_) : FromCount(-Count());
}

DateTime DateTime::Add(DateTime other) const {
  if (IsCompact() && other.IsCompact()) return {kCompact, low_ + other.low_};
  return FromCount(Count() + other.Count());
}

bool DateTime::ToSeconds(uint32_t& seconds) const {
  // The sign is tested apart because the division would cut -1 / 256 to 0. On failure `seconds`
  // keeps its value, which the other overload relies on for its all ones.
  if (Count() < 0 || Count() / kUnitsPerSecond > UINT32_MAX) return false;
  seconds = static_cast<uint32_t>(Count() / kUnitsPerSecond);
  return true;
}

uint32_t DateTime::ToSeconds() const {
  uint32_t seconds = UINT32_MAX;
  ToSeconds(seconds);
  return seconds;
}

int32_t DateTime::ToDayNumber() {
  // A day and a half before the epoch is -33,177,600 units; the shift gives -1013 compact units
  // and the division -1 day, stored as -675.
  const int32_t days = static_cast<int32_t>(Count() >> 15) / kCompactUnitsPerDay;
  if (!IsCompact()) Set(kCompact, static_cast<uint32_t>(days * kCompactUnitsPerDay));
  return std::abs(days);
}

int32_t DateTime::Compare(DateTime other) const {
  if (IsCompact() == other.IsCompact()) {
    // The tolerance holds only within one high word: (1, 0) still comes after (0, 0xFFFFFFFF).
    if (high_ == other.high_ && std::abs(Count() - other.Count()) == 1) return 0;
    return Order(Count(), other.Count());
  }
  if (other.IsCompact()) return -other.Compare(*this);
  // The compact day is on the left here, after the swap above if need be. Values of different
  // forms never compare equal.
  return Count() + kCompactUnitsPerDay * kUnitsPerCompactUnit <= other.Count() ? -1 : 1;
}

FileTime DateTimeToFileTime(DateTime value) {
  const int64_t count = value.Count();
  // A unit is 39,062.5 intervals. Multiplying by 78,125 first could overflow 64 bits, so the half
  // is added apart. Count 1 becomes 39,062 intervals and comes back as count 0, hence the
  // tolerance in Compare.
  return kEpochFileTime + count * (kFileTimePerTwoUnits / 2) + (count >> 1);
}

DateTime FileTimeToDateTime(FileTime time, bool wholeMinutes) {
  const auto sinceEpoch = static_cast<int64_t>(time - kEpochFileTime);
  const int64_t count = sinceEpoch / kFileTimePerTwoUnits * 2 +
                        sinceEpoch % kFileTimePerTwoUnits * 2 / kFileTimePerTwoUnits;
  return DateTime::FromCount(wholeMinutes ? count - count % kUnitsPerMinute : count);
}

DateTime DoubleToDateTime(double count) {
  return DateTime::FromCount(SaturateCast<int64_t>(count));
}

uint64_t DoubleToUInt64(double value) { return SaturateCast<uint64_t>(value); }

DateTime CurrentDateTime(bool wholeMinutes) {
  return FileTimeToDateTime(platform::LocalTime(), wholeMinutes);
}

DateTimeRec DateTimeToCalendar(DateTime value) {
  // Rounding down rather than toward zero puts count -1 at 23:59:59 on 31 December 1903.
  const auto moment = kEpoch + chrono::floor<chrono::seconds>(Units(value.Count()));
  const chrono::sys_days day = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss time(moment - day);
  const auto field = [](int64_t number) { return static_cast<int16_t>(number); };
  return {field(int{date.year()}),
          field(unsigned{date.month()}),
          field(unsigned{date.day()}),
          field(time.hours().count()),
          field(time.minutes().count()),
          field(time.seconds().count()),
          field(chrono::weekday(day).c_encoding() + 1)};
}

DateTime CalendarToDateTime(const DateTimeRec& calendar) {
  const chrono::year_month_day date = chrono::year(calendar.year) / calendar.month / calendar.day;
  // An impossible date gives the epoch itself. The time fields are not checked but added as
  // durations, so hour 25 means 1:00 on the next day; the weekday is ignored.
  if (!date.ok()) return {};
  const Units sinceEpoch = chrono::sys_days(date) - kEpoch + chrono::hours(calendar.hour) +
                           chrono::minutes(calendar.minute) + chrono::seconds(calendar.second);
  return DateTime::FromCount(sinceEpoch.count());
}

std::string FormatDateTime(DateTime value, uint32_t parts, DateStyle style) {
  const platform::LocaleSettings& locale = platform::SystemLocale();
  const DateTimeRec calendar = DateTimeToCalendar(value);
  std::string text;
  if ((parts & kShowTime) != 0) {
    const bool withSeconds = (parts & kShowSeconds) != 0;
    text = FormatCalendar(calendar, withSeconds ? locale.timeWithSecondsFormat : locale.timeFormat);
    if ((parts & kShowDate) != 0) text += "  ";
  }
  if ((parts & kShowDate) != 0) {
    const bool isLong = style == DateStyle::kLong;
    text += FormatCalendar(calendar, isLong ? locale.longDateFormat : locale.shortDateFormat);
  }
  return text;
}

}  // namespace gvf
