#pragma once

// The loop shapes that the routines of this module are built from. Operations are taken by value
// and should capture by value, or a store to a byte plane makes the compiler reload what they hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {

// Access to samples that may be unaligned, or share their memory with another type.
template <class T>
T LoadSample(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
void StoreSample(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

inline const uint8_t* BytesOf(const void* address) { return static_cast<const uint8_t*>(address); }
inline uint8_t* BytesOf(void* address) { return static_cast<uint8_t*>(address); }

// The rows of a plane, which become one long run where they follow each other without a gap.
struct Runs {
  int32_t count;
  ptrdiff_t length;
};

constexpr Runs RunsOf(int32_t rows, int32_t cols, bool gapless) {
  if (rows < 1 || cols < 1) return {0, 0};
  return gapless ? Runs{1, ptrdiff_t{rows} * cols} : Runs{rows, cols};
}

template <class Sample>
constexpr bool IsGapless(int32_t cols, ptrdiff_t rowBytes) {
  return StepInSamples<Sample>(rowBytes) == cols;
}

// dst = operation(src). Planes of one sample type may be the same plane.
template <class Src, class Dst, class Operation>
void TransformPlane(const Src* src, Dst* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, Operation operation) {
  const Runs runs =
      RunsOf(rows, cols, IsGapless<Src>(cols, srcRowBytes) && IsGapless<Dst>(cols, dstRowBytes));
  Vectorized([=] {
    for (int32_t y = 0; y < runs.count; ++y) {
      const Src* in = RowAt(src, y, srcRowBytes);
      Dst* out = RowAt(dst, y, dstRowBytes);
      for (ptrdiff_t x = 0; x < runs.length; ++x) {
        StoreSample<Dst>(out + x, operation(LoadSample<Src>(in + x)));
      }
    }
  });
}

// The same for samples that lie any number of bytes apart.
template <class Src, class Dst, class Operation>
void TransformStrided(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstColBytes,
                      Operation operation) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = BytesOf(src) + y * srcRowBytes;
    uint8_t* out = BytesOf(dst) + y * dstRowBytes;
#pragma GCC unroll 4
    for (ptrdiff_t x = 0; x < cols; ++x) {
      StoreSample<Dst>(out + x * dstColBytes, operation(LoadSample<Src>(in + x * srcColBytes)));
    }
  }
}

// A search that could stop at any sample cannot be vectorised, so these test a block at a time and
// then look into the block that has a match.
inline constexpr ptrdiff_t kSearchBlock = 256;

template <class Matches>
bool AnyMatch(ptrdiff_t begin, ptrdiff_t end, Matches matches) {
  uint8_t any = 0;
  for (ptrdiff_t x = begin; x < end; ++x) any |= matches(x) ? 0xFF : 0;
  return any != 0;
}

// The first index of [begin, end) that matches, or `end`.
template <class Matches>
ptrdiff_t FirstMatch(ptrdiff_t begin, ptrdiff_t end, Matches matches) {
  for (ptrdiff_t x = begin; x < end; x += kSearchBlock) {
    if (!AnyMatch(x, std::min(x + kSearchBlock, end), matches)) continue;
    while (!matches(x)) ++x;
    return x;
  }
  return end;
}

// One past the last index of [begin, end) that matches, or `begin`.
template <class Matches>
ptrdiff_t EndOfMatches(ptrdiff_t begin, ptrdiff_t end, Matches matches) {
  for (ptrdiff_t x = end; x > begin; x -= kSearchBlock) {
    if (!AnyMatch(std::max(x - kSearchBlock, begin), x, matches)) continue;
    while (!matches(x - 1)) --x;
    return x;
  }
  return begin;
}

}  // namespace gvf::routines
