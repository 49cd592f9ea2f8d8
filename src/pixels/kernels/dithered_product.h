#pragma once

// The arithmetic of the dithering paint kernels, and their access to the shared noise table.
//
// A kernel moves a sample toward a target by the product of the distance and a weight, rounded by a
// noise byte instead of to nearest, so that a flat weight leaves no banding. Noise is read in two
// ways: by position, from a row's own pointer, or in sequence, one byte per painted sample. Either
// way a row that runs off the end of the table continues a cycle earlier, as the cursor itself
// would, so no row reads outside the table, however long.

#include <cstdint>

#include "pixels/routines/environment/noise.h"

namespace gvf::kernels {

// About a * w / 255, dithered by n: exactly a when w is 255, whatever n.
constexpr uint8_t DitheredProduct(uint32_t a, uint32_t w, uint32_t n) {
  const uint32_t x = a * w * 257;
  const uint32_t t = (x + (x >> 16) + 128) >> 8;
  return static_cast<uint8_t>((t + n) >> 8);
}

// d moved toward v by the dithered product of their distance and w.
constexpr uint8_t DitherToward(uint8_t d, uint8_t v, uint8_t w, uint8_t n) {
  return v >= d ? d + DitheredProduct(v - d, w, n) : d - DitheredProduct(d - v, w, n);
}

// s * w / 255, rounded to nearest, for bytes.
constexpr uint8_t ScaleByte(uint32_t s, uint32_t w) {
  const uint32_t y = s * w + 128;
  return static_cast<uint8_t>((y + (y >> 8)) >> 8);
}

// Offset `offset` from the table base, brought back a cycle at a time until it lies in the table.
inline uint32_t WrapNoiseOffset(uint64_t offset) {
  const NoiseState& noise = SharedNoise();
  if (offset < noise.size) return static_cast<uint32_t>(offset);
  return static_cast<uint32_t>((offset - noise.size) % noise.cycle + (noise.size - noise.cycle));
}

// Moves the cursor to `offset` from the base, with the end test that the kernels make once a row.
inline void StoreNoiseOffset(uint64_t offset) {
  NoiseState& noise = SharedNoise();
  uint32_t wrapped = WrapNoiseOffset(offset);
  if (wrapped >= noise.cycle) wrapped -= noise.cycle;
  noise.cursor = noise.base + wrapped;
}

// The noise of a row read by position. The pointer is the cursor with its two low bits replaced by
// those of the row's mask address, so that mask words and noise words line up; the bits are taken
// relative to the table's base, so results do not depend on where the table lies.
class PositionalNoise {
 public:
  // From the cursor as it stands.
  PositionalNoise() : PositionalNoise(CursorOffset()) {}
  // Aligned to the row `mask` of a mask.
  explicit PositionalNoise(const void* mask)
      : PositionalNoise((CursorOffset() & ~3u) |
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mask) & 3)) {}

  uint8_t operator[](int32_t i) const { return table_[WrapNoiseOffset(uint64_t{first_} + i)]; }
  // Whether the row's `count` bytes lie in the table as they stand.
  bool Fits(int32_t count) const { return uint64_t{first_} + count <= SharedNoise().size; }
  const uint8_t* Direct() const { return table_ + first_; }

  // What follows a row of `count` samples: the cursor moves past them and four more.
  void Finish(int32_t count) const { StoreNoiseOffset(uint64_t{first_} + count + 4); }

 private:
  explicit PositionalNoise(uint32_t first) : table_(SharedNoise().base), first_(first) {}
  static uint32_t CursorOffset() {
    return static_cast<uint32_t>(SharedNoise().cursor - SharedNoise().base);
  }

  const uint8_t* table_;
  uint32_t first_;
};

// Noise read one byte at a time from the cursor.
class SequentialNoise {
 public:
  SequentialNoise() : offset_(static_cast<uint32_t>(SharedNoise().cursor - SharedNoise().base)) {}

  uint8_t Next() {
    const NoiseState& noise = SharedNoise();
    if (offset_ >= noise.size) offset_ -= noise.cycle;
    return noise.base[offset_++];
  }
  // Next(), with the cursor stored and tested against the end after the byte.
  uint8_t NextAndStore() {
    const uint8_t byte = Next();
    Finish();
    return byte;
  }
  // Stores the cursor back with the end test.
  void Finish() {
    StoreNoiseOffset(offset_);
    offset_ = static_cast<uint32_t>(SharedNoise().cursor - SharedNoise().base);
  }

 private:
  uint32_t offset_;
};

// The byte at the cursor; the cursor moves on by one and wraps at the end.
inline uint8_t NextNoiseByte() { return SequentialNoise().NextAndStore(); }

}  // namespace gvf::kernels
