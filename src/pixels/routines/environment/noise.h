#pragma once

// The shared table of random bytes that all dithering reads, and the cursor into it. Every reader
// moves the cursor on, so dithered pixels depend on the order of the calls; a core start rewinds
// it.
//
// The cursor stays within [base, base + cycle]. The table is longer than the cycle, so that a
// reader may take kNoiseSpare consecutive bytes wherever the cursor stands.

#include <algorithm>
#include <cstdint>

namespace gvf {

inline constexpr uint32_t kNoiseTableSize = 16384;
inline constexpr uint32_t kNoiseCycle = 12281;
inline constexpr uint32_t kNoiseSpare = kNoiseTableSize - kNoiseCycle;

// All zero until the core starts.
struct NoiseState {
  const uint8_t* base = nullptr;
  const uint8_t* cursor = nullptr;
  const uint8_t* end = nullptr;  // base + cycle
  uint32_t size = 0;
  uint32_t cycle = 0;
};

inline NoiseState& SharedNoise() {
  static constinit NoiseState state;
  return state;
}

// Installs the built-in table, the same every time.
void BuildNoiseTable();
// Installs a table and rewinds the cursor.
void SetNoiseTable(const uint8_t* base, uint32_t size, uint32_t cycle);

inline const uint8_t* GetNoiseTableBase() { return SharedNoise().base; }
inline const uint8_t* GetNoiseTableEnd() { return SharedNoise().end; }
// The cycle: what a reader subtracts from its cursor once that has passed the end.
inline uint32_t GetNoiseTableLength() { return SharedNoise().cycle; }
inline const uint8_t* GetNoiseCursor() { return SharedNoise().cursor; }
// Anything outside [base, end) rewinds the cursor.
void SetNoiseCursor(const uint8_t* cursor);
// Puts back a cursor that GetNoiseCursor gave, so that the same noise can be read again. Unlike
// SetNoiseCursor it keeps one that stands at the end, where the readers that wrap only once past it
// leave it; anything else outside [base, end] rewinds the cursor.
void RestoreNoiseCursor(const uint8_t* cursor);

// Takes one noise byte for each of a row's `count` samples and moves the cursor past them. Calls
// use(first, length, noise) for samples first .. first + length - 1: once, unless the row is so
// long that it would run off the table.
template <class Use>
void ConsumeNoiseRow(int32_t count, Use use) {
  NoiseState& noise = SharedNoise();
  for (int32_t first = 0; first < count;) {
    const auto room = static_cast<int32_t>(noise.base + noise.size - noise.cursor);
    const int32_t length = std::min(count - first, room);
    use(first, length, noise.cursor);
    first += length;
    noise.cursor += length;
    if (noise.cursor > noise.end) noise.cursor -= noise.cycle;
  }
}

}  // namespace gvf
