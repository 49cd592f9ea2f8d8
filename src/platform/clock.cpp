/*
 * Reads ticks and file times from the system, or from the innermost StFixedClock while one is
 * alive.
 */
#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <utility>

namespace gvf::platform {
namespace {

const StFixedClock* fixedClock = nullptr;

}  // namespace

uint32_t TickCount() {
  if (fixedClock) return fixedClock->milliseconds;
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  // Narrowing to 32 bits wraps the count about every 49.7 days, so only differences mean anything.
  return static_cast<uint32_t>(elapsed / std::chrono::milliseconds(1));
}

FileTime UniversalTime() {
  if (fixedClock) return fixedClock->time;
  const auto elapsed = std::chrono::system_clock::now().time_since_epoch();
  return kFileTimeOf1970 + elapsed / std::chrono::nanoseconds(100);
}

FileTime LocalTime() {
  if (fixedClock) return fixedClock->time;
  const time_t now = time(nullptr);
  tm local = {};
  localtime_r(&now, &local);
  return UniversalTime() + local.tm_gmtoff * kFileTimePerSecond;
}

StFixedClock::StFixedClock(uint32_t initialMilliseconds)
    : milliseconds(initialMilliseconds), previous_(std::exchange(fixedClock, this)) {}

// Puts back the clock this one displaced, so nested clocks must end in reverse order.
StFixedClock::~StFixedClock() { fixedClock = previous_; }

}  // namespace gvf::platform
