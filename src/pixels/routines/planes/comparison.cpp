/*
 * Tests whether a plane holds one value throughout, and whether two planes hold the same bytes.
 * The constant tests all end in IsConstantPlane, which reads the four corners first and scans the
 * runs only if those agree. PlanesEqual stands apart and compares raw bytes.
 */
#include "pixels/routines/planes/comparison.h"

#include <cstring>

#include "pixels/routines/row_loops.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

// Most planes that are not constant give themselves away here, at the cost of four reads.
template <class Sample>
bool CornersEqual(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                  Sample value) {
  const Sample* last = RowAt(plane, rows - 1, rowBytes);
  return plane[0] == value && plane[cols - 1] == value && last[0] == value &&
         last[cols - 1] == value;
}

template <class Sample>
bool RunsEqual(const Sample* plane, Runs runs, ptrdiff_t rowBytes, Sample value) {
  return Vectorized([=] {
    for (int32_t y = 0; y < runs.count; ++y) {
      const Sample* run = RowAt(plane, y, rowBytes);
      const auto differs = [=](ptrdiff_t x) { return run[x] != value; };
      // FirstMatch answers the end of the range when nothing matches. A float NaN is unequal even
      // to itself, so it counts as differing.
      if (FirstMatch(0, runs.length, differs) != runs.length) return false;
    }
    return true;
  });
}

}  // namespace

bool IsConstantBytes(const uint8_t* bytes, int32_t count, uint8_t value) {
  return IsConstantPlane(bytes, 1, count, count, value);
}

template <class Sample>
bool IsConstantPlane(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                     Sample value) {
  // An empty plane has no corners to read.
  if (rows < 1 || cols < 1) return true;
  return CornersEqual(plane, rows, cols, rowBytes, value) &&
         RunsEqual(plane, RunsOf(rows, cols, IsGapless<Sample>(cols, rowBytes)), rowBytes, value);
}
// The template bodies are not in the header, so callers can link only to the types instantiated
// here.
template decltype(IsConstantPlane<uint8_t>) IsConstantPlane<uint8_t>;
template decltype(IsConstantPlane<uint16_t>) IsConstantPlane<uint16_t>;
template decltype(IsConstantPlane<float>) IsConstantPlane<float>;

uint16_t ConstantOfBytes(const uint8_t* bytes, int32_t count) {
  return ConstantOfPlane(bytes, 1, count, count);
}

template <class Sample, class Result>
Result CommonValueOf(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  if (rows < 1 || cols < 1) return 0;
  // Result is wider than an integer Sample, so -1 cannot be mistaken for one: for bytes it becomes
  // 65535, which is kMixedBytes.
  return IsConstantPlane(plane, rows, cols, rowBytes, *plane) ? *plane : static_cast<Result>(-1);
}
template decltype(CommonValueOf<uint8_t, uint16_t>) CommonValueOf<uint8_t, uint16_t>;
template decltype(CommonValueOf<uint16_t, int32_t>) CommonValueOf<uint16_t, int32_t>;
template decltype(CommonValueOf<float, float>) CommonValueOf<float, float>;

bool PlanesEqual(const void* a, const void* b, int32_t rows, int32_t cols, ptrdiff_t aRowBytes,
                 ptrdiff_t bRowBytes) {
  // cols counts bytes. Rows join into one memcmp only if neither plane has gaps, since one length
  // serves both.
  const Runs runs = RunsOf(rows, cols, aRowBytes == cols && bRowBytes == cols);
  for (int32_t y = 0; y < runs.count; ++y) {
    if (std::memcmp(BytesOf(a) + y * aRowBytes, BytesOf(b) + y * bRowBytes, runs.length) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace gvf::routines
