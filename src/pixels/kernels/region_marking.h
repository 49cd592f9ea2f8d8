#pragma once

// A marker plane says which pixels may join a region (candidates), which start one (seeds) and
// which have been taken (filled); other values are walls. The region marker fills every region
// that holds a seed, with a scan-line fill whose stack of segments lives in the caller's scratch
// memory and spills into seeds and a rescan when it is full.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf::kernels {

// The 16-bit markers are the 8-bit ones widened.
template <class Sample>
struct RegionMarkers;
template <>
struct RegionMarkers<uint8_t> {
  static constexpr uint8_t kCandidate = 127;
  static constexpr uint8_t kSeed = 254;
  static constexpr uint8_t kFilled = 255;
  static constexpr uint8_t kHalf = 128;
};
template <>
struct RegionMarkers<uint16_t> {
  static constexpr uint16_t kCandidate = 16320;
  static constexpr uint16_t kSeed = 32639;
  static constexpr uint16_t kFilled = 32768;
  static constexpr uint16_t kHalf = 16384;
};

// A run of columns of one row that is still to be scanned. `direction` (+1 or -1) is the way from
// the row in which it was found; `offset` is the sample offset of (row, left) in the plane.
struct SegmentEntry {
  int32_t row;
  int32_t left;
  int32_t right;
  int32_t direction;
  int32_t offset;
};
static_assert(sizeof(SegmentEntry) == 20);

// Entries sit one after another in the scratch memory, at any alignment.
struct SegmentStack {
  uint8_t* top = nullptr;  // The next free entry.
  int32_t capacity = 0;    // Entries: scratch bytes / 20.
  int32_t count = 0;
  int32_t rows = 0;         // Segments of other rows are not pushed.
  ptrdiff_t rowStride = 0;  // In samples.
  uint8_t overflow = 0;     // Set when the stack spilt; the plane must then be scanned again.
  uint16_t depth = 8;
};

// Needs room for one entry at least.
void InitSegmentStack(SegmentStack& stack, void* scratch, uint32_t scratchBytes, int32_t rows,
                      ptrdiff_t rowBytes, uint16_t depth);

// Pops every pending segment and turns its candidates into seeds, and sets the overflow flag.
template <class Sample>
void FlushSegmentStack(SegmentStack& stack, Sample* plane);

// Fills the region of the seed at (x, y), whose sample is `at`, and unites its pixels' bounds into
// `bounds`, which starts as that pixel.
template <class Sample>
void FillRegionFrom(int32_t x, int32_t y, SegmentStack& stack, int32_t cols, ptrdiff_t rowBytes,
                    Sample* at, CRect& bounds);

// Marks the samples below half whose neighbour above or below (left or right) is at or above half
// by adding half. The marks do not chain.
template <class Sample>
void GrowBoundaryColumns(Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
template <class Sample>
void GrowBoundaryRows(Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);

// Where the source exceeds the threshold (an 8-bit value in both depths), seeds the first candidate
// among the pixel and its right, left, lower and upper neighbours. Answers whether it seeded one.
template <class Sample>
bool SeedFromSource(const Sample* src, Sample* marker, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t markerRowBytes, uint8_t threshold);

// Seeds the candidates of a line (count samples, step samples apart) whose bit is set.
template <class Sample>
void SeedFromBits(Sample* markerLine, const uint8_t* bits, int32_t count, ptrdiff_t step);

// Sets bit i of `bits` where sample i is full, bit i is clear and bits i - 1 to i + 1 of
// `previousBits` are clear. Answers whether it set one.
template <class Sample>
bool MarkIsolatedFull(const Sample* line, const uint8_t* previousBits, uint8_t* bits, int32_t count,
                      ptrdiff_t step);

// Fills every region that holds a seed and answers whether there was one; `bounds` then holds the
// bounds of all of them (bottom and right exclusive) and is otherwise left alone.
template <class Sample>
bool MarkRegions(Sample* marker, int32_t rows, int32_t cols, ptrdiff_t rowBytes, CRect* bounds,
                 void* scratch, uint32_t scratchBytes);

inline constexpr auto& GrowBoundaryColumns8 = GrowBoundaryColumns<uint8_t>;
inline constexpr auto& GrowBoundaryColumns16 = GrowBoundaryColumns<uint16_t>;
inline constexpr auto& GrowBoundaryRows8 = GrowBoundaryRows<uint8_t>;
inline constexpr auto& GrowBoundaryRows16 = GrowBoundaryRows<uint16_t>;
inline constexpr auto& SeedFromSource8 = SeedFromSource<uint8_t>;
inline constexpr auto& SeedFromSource16 = SeedFromSource<uint16_t>;
inline constexpr auto& SeedFromBits8 = SeedFromBits<uint8_t>;
inline constexpr auto& SeedFromBits16 = SeedFromBits<uint16_t>;
inline constexpr auto& MarkIsolatedFull8 = MarkIsolatedFull<uint8_t>;
inline constexpr auto& MarkIsolatedFull16 = MarkIsolatedFull<uint16_t>;
inline constexpr auto& MarkRegions8 = MarkRegions<uint8_t>;
inline constexpr auto& MarkRegions16 = MarkRegions<uint16_t>;
inline constexpr auto& FillRegionFrom8 = FillRegionFrom<uint8_t>;
inline constexpr auto& FillRegionFrom16 = FillRegionFrom<uint16_t>;

}  // namespace gvf::kernels
