#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gvf {

// The 55 words, little-endian; two unused bytes; the position as a 32-bit byte offset.
using SavedRandomState = std::array<uint8_t, 116>;

// A fast lagged generator with a fixed sequence for each seed. Not for secrets.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed) { Seed(seed); }
  explicit SubtractiveRandom(const char* text);

  // The seed's two halves are folded into 16 bits.
  void Seed(int32_t seed);
  void Refill();

  uint16_t Next16() {
    if (position_ == 0) Refill();
    return words_[--position_];
  }
  uint32_t Next32();
  uint32_t NextBit() { return Next16() & 1; }

  // Throws the assertion exception for a bound of 0.
  uint32_t NextBelow(uint32_t bound);

  // A draw fills two bytes at an even address, so the result depends on the buffer's alignment.
  void FillBytes(uint8_t* buffer, int32_t count);

  SavedRandomState SaveState() const;

  // Throws the assertion exception, and changes nothing, unless the bytes begin with a saved state.
  void RestoreState(std::span<const uint8_t> saved);

 private:
  static constexpr size_t kWordCount = 55;

  std::array<uint16_t, kWordCount> words_;
  size_t position_;  // The next draw is the word below it.
};

// The process-wide generator, seeded from the clock.
SubtractiveRandom& SharedRandom();

inline uint16_t RandomNext16() { return SharedRandom().Next16(); }
inline uint32_t RandomBelow(SubtractiveRandom& generator, uint32_t bound) {
  return generator.NextBelow(bound);
}

}  // namespace gvf
