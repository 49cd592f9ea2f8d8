#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace gvf {

using platform::FileTime;

// A moment, or a span of time, without a zone: a signed 48-bit count of 1/256 seconds since the
// start of 1904. Whole days can also be held in a compact form, in units of 128 seconds.
class DateTime {
 public:
  static constexpr int64_t kUnitsPerSecond = 256;

  constexpr DateTime() = default;
  constexpr DateTime(int16_t high, uint32_t low) : high_(high), low_(low) {}

  // Wraps at 48 bits.
  static constexpr DateTime FromCount(int64_t count) {
    return {static_cast<int16_t>(count >> 32), static_cast<uint32_t>(count)};
  }
  static constexpr DateTime FromSeconds(uint32_t seconds) {
    return FromCount(seconds * kUnitsPerSecond);
  }

  // The local date, in the compact form.
  static DateTime Today();

  void Set(int16_t high, uint32_t low) { *this = {high, low}; }
  int16_t High() const { return high_; }
  uint32_t Low() const { return low_; }

  bool IsCompact() const { return high_ == kCompact; }
  int64_t Count() const;
  void Normalize() { *this = FromCount(Count()); }

  // A result is compact when all operands are.
  DateTime Negated() const;
  DateTime Add(DateTime other) const;
  DateTime Subtract(DateTime other) const { return Add(other.Negated()); }
  DateTime& operator+=(DateTime other) { return *this = Add(other); }
  DateTime& operator-=(DateTime other) { return *this = Subtract(other); }
  void AddSeconds(int32_t seconds) { *this += FromCount(seconds * kUnitsPerSecond); }

  // A value that is negative or too large gives false, or all ones.
  bool ToSeconds(uint32_t& seconds) const;
  uint32_t ToSeconds() const;

  // The whole days between the epoch and the value, without a sign. A full value becomes compact,
  // cut toward zero to its day.
  int32_t ToDayNumber();

  // -1, 0 or 1. Full values whose low words differ by one are equal: a file time cannot hold every
  // count. Against a full value, a compact day stands for its last moment.
  int32_t Compare(DateTime other) const;

 private:
  static constexpr int16_t kCompact = INT16_MIN;

  int16_t high_ = 0;
  uint32_t low_ = 0;
};

struct DateTimeRec {
  int16_t year = 0;
  int16_t month = 0;  // From 1.
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int16_t dayOfWeek = 0;  // 1 is Sunday.

  bool operator==(const DateTimeRec&) const = default;
};

// Conversions cut toward the epoch.
FileTime DateTimeToFileTime(DateTime value);
DateTime FileTimeToDateTime(FileTime time, bool wholeMinutes);
DateTime DoubleToDateTime(double count);

// For arithmetic on 64-bit times in doubles. DoubleToUInt64 cuts toward zero and saturates.
inline double UInt64AsDouble(uint64_t value) { return static_cast<double>(value); }
inline double WideAsDouble(int64_t value) { return static_cast<double>(value); }
uint64_t DoubleToUInt64(double value);

// Local time.
DateTime CurrentDateTime(bool wholeMinutes);

DateTimeRec DateTimeToCalendar(DateTime value);
DateTime CalendarToDateTime(const DateTimeRec& calendar);

inline constexpr uint32_t kShowTime = 1;
inline constexpr uint32_t kShowDate = 2;
inline constexpr uint32_t kShowSeconds = 4;
enum class DateStyle { kShort = 1, kLong = 2 };

// In the locale's formats: the time, two spaces and the date, as far as `parts` asks for them.
std::string FormatDateTime(DateTime value, uint32_t parts, DateStyle style = DateStyle::kShort);

}  // namespace gvf
