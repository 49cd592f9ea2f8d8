#pragma once

// The shared table of random bytes that all dithering reads.
//
// Dither is read by place: the noise of a sample depends on its column and row in the picture and
// on nothing else, so a picture dithers alike whether it is drawn whole, in bands or in tiles in
// any order, and whatever the process drew before it. A routine learns the place of the first
// sample it is given from its caller, as a `NoisePlace`, and derives the rest from it.
//
// Each row of the picture is cut into runs of columns that start at multiples of the run length.
// A hash of the row and of the run picks where in the table the run's bytes begin, so that
// neighbouring rows and runs read unrelated stretches of the table; within a run, neighbouring
// samples read neighbouring bytes (or groups of bytes, for readers that take more than one a
// sample), all inside the table. A reader may so take a run's noise as one pointer.
//
// The table also has a cursor, which the environment publishes and lets callers move; no dithering
// reads it.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

inline constexpr uint32_t kNoiseTableSize = 16384;
inline constexpr uint32_t kNoiseCycle = 12281;

// All zero until the core starts.
struct NoiseState {
  const uint8_t* base = nullptr;
  const uint8_t* cursor = nullptr;
  const uint8_t* end = nullptr;  // base + cycle
  uint32_t size = 0;
  uint32_t cycle = 0;
  // The bytes of one run of a row: a power of two no larger than what the table holds past the
  // cycle, so that a run that starts anywhere in the cycle stays inside the table.
  uint32_t runBytes = 0;
};

inline NoiseState& SharedNoise() {
  static constinit NoiseState state;
  return state;
}

// Installs the built-in table, the same every time.
void BuildNoiseTable();
// Installs a table and rewinds the cursor. The table must be longer than its cycle.
void SetNoiseTable(const uint8_t* base, uint32_t size, uint32_t cycle);

inline const uint8_t* GetNoiseTableBase() { return SharedNoise().base; }
inline const uint8_t* GetNoiseTableEnd() { return SharedNoise().end; }
// The cycle length of the table.
inline uint32_t GetNoiseTableLength() { return SharedNoise().cycle; }
inline const uint8_t* GetNoiseCursor() { return SharedNoise().cursor; }
// Anything outside [base, end) rewinds the cursor.
void SetNoiseCursor(const uint8_t* cursor);

// Where the first sample that a dithering routine is given lies in the picture. Coordinates wrap,
// so any place, also a negative one, has its noise.
struct NoisePlace {
  int32_t x = 0;
  int32_t y = 0;

  // The place of the sample `dx` columns and `dy` rows further on.
  constexpr NoisePlace Moved(int32_t dx, int32_t dy) const {
    return {static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dx)),
            static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dy))};
  }
};

// The place of a rectangle's first sample.
constexpr NoisePlace NoisePlaceOf(const GRect& rect) { return {rect.left, rect.top}; }

// Spreads the bits of a row and run number over the word.
constexpr uint32_t HashNoiseRun(uint32_t row, uint32_t run) {
  uint32_t h = row * 0x9E3779B9u ^ (run + 0x632BE5ABu) * 0x85EBCA77u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The noise of the sample at `place`, whose reader takes `kBytes` bytes a sample: its first byte.
// The bytes of the samples that follow it up to the end of its run follow in the table.
template <uint32_t kBytes = 1>
const uint8_t* NoiseAt(NoisePlace place) {
  const NoiseState& noise = SharedNoise();
  const uint32_t runSamples = noise.runBytes / kBytes;
  const auto x = static_cast<uint32_t>(place.x);
  const uint32_t run = x / runSamples;
  const uint32_t start = HashNoiseRun(static_cast<uint32_t>(place.y), run) % (noise.cycle / kBytes);
  return noise.base + kBytes * (start + x % runSamples);
}

// How many samples from `place` on, at most `count`, lie in its run.
template <uint32_t kBytes = 1>
int32_t NoiseRunLength(NoisePlace place, int32_t count) {
  const uint32_t runSamples = SharedNoise().runBytes / kBytes;
  const uint32_t left = runSamples - static_cast<uint32_t>(place.x) % runSamples;
  return static_cast<int32_t>(std::min(static_cast<uint32_t>(count), left));
}

// Calls use(first, length, noise) for runs of the `count` samples of a row whose first lies at
// `place`, in order and together covering them all: noise points at the first byte of sample
// `first`, and the samples of one call read consecutive bytes from there, `kBytes` each.
template <uint32_t kBytes = 1, class Use>
void ForEachNoiseRun(NoisePlace place, int32_t count, Use use) {
  for (int32_t first = 0; first < count;) {
    const NoisePlace at = place.Moved(first, 0);
    const int32_t length = NoiseRunLength<kBytes>(at, count - first);
    use(first, length, NoiseAt<kBytes>(at));
    first += length;
  }
}

}  // namespace gvf
