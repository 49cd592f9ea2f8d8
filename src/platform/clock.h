#pragma once

#include <cstdint>

namespace gvf::platform {

// Intervals of 100 ns since the start of 1601.
using FileTime = uint64_t;
inline constexpr FileTime kFileTimePerSecond = 10'000'000;
inline constexpr FileTime kFileTimeOf1970 = 11'644'473'600 * kFileTimePerSecond;

// Milliseconds since some moment in the past; wraps.
uint32_t TickCount();

FileTime UniversalTime();
FileTime LocalTime();

// While one lives, the clocks show what it holds and move only when it is changed.
class StFixedClock {
 public:
  explicit StFixedClock(uint32_t initialMilliseconds = 0);
  ~StFixedClock();
  StFixedClock(const StFixedClock&) = delete;
  StFixedClock& operator=(const StFixedClock&) = delete;

  uint32_t milliseconds;
  FileTime time = kFileTimeOf1970;  // Both universal and local.

 private:
  const StFixedClock* previous_;
};

}  // namespace gvf::platform
