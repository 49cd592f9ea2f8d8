/*
 * Resizes planes and bitmaps by picking one source sample for each destination pixel, without
 * blending. ForEachPick walks the destination row by row, with one SourceIndex for the rows and
 * another for the columns, and hands each pair of places to a lambda that copies, converts or
 * tests the sample. The interleaving functions make one such pass for each plane.
 */
#include "pixels/routines/scaling/nearest.h"

#include <array>
#include <initializer_list>

#include "pixels/routines/bit_access.h"
#include "pixels/routines/row_loops.h"

namespace gvf::routines {
namespace {

// The source indices of one axis, without a division.
class SourceIndex {
 public:
  // The error is denominator - 1 minus the remainder of (i * numerator + phase) / denominator, so
  // it stays within 0..denominator - 1 between steps. A phase below the denominator lets the index
  // start at 0.
  explicit SourceIndex(const SamplingStep& step)
      : step_(step), error_(step.denominator - step.phase - 1) {}

  ptrdiff_t Get() const { return index_; }

  void Advance() {
    index_ += step_.whole;
    error_ -= step_.numerator;
    // One correction is enough because the numerator is less than the denominator. With whole 0,
    // numerator 3, phase 2 and denominator 5, the error runs 2, 4, 1, 3, 0 and the index 0, 1, 1,
    // 2, 2. The product i * numerator is never formed, so it cannot overflow.
    if (error_ < 0) {
      error_ += step_.denominator;
      ++index_;
    }
  }

 private:
  SamplingStep step_;
  int32_t error_;
  ptrdiff_t index_ = 0;
};

struct Place {
  ptrdiff_t row;
  ptrdiff_t col;
};

// Calls visit(source, destination) for every destination pixel, row by row.
template <class Visit>
void ForEachPick(int32_t rows, int32_t cols, const SamplingSteps& steps, Visit visit) {
  SourceIndex row(steps.rows);
  for (int32_t y = 0; y < rows; ++y, row.Advance()) {
    // The columns start afresh in each row. The advance after the last pixel may step past the
    // source, but that index is never visited.
    SourceIndex col(steps.cols);
    for (int32_t x = 0; x < cols; ++x, col.Advance())
      visit(Place{row.Get(), col.Get()}, Place{y, x});
  }
}

template <class Void>
auto* AddressOf(const BasicPlaneDescriptor<Void>& plane, Place place) {
  return BytesOf(plane.data) + place.row * plane.rowBytes + place.col * plane.colBytes;
}

bool IsSet(const ConstBitmapDescriptor& bitmap, Place place) {
  return BitAt(bitmap.Row(place.row), bitmap.BitOf(place.col));
}

void SetBit(const BitmapDescriptor& bitmap, Place place, bool value) {
  SetBitAt(bitmap.Row(place.row), bitmap.BitOf(place.col), value);
}

void Interleave(std::initializer_list<ConstPlaneDescriptor> planes, PlaneDescriptor dst,
                const SamplingSteps& steps) {
  for (const ConstPlaneDescriptor& plane : planes) {
    ScaleNearest8(plane, dst, steps);
    // dst is a copy, so moving its start leaves the caller's descriptor alone. Its column step
    // stays the size of a whole pixel, so each plane fills the next byte of every pixel.
    dst.data = BytesOf(dst.data) + 1;
  }
}

}  // namespace

template <class From, class To>
void ScaleNearest(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst,
                  const SamplingSteps& steps) {
  ForEachPick(dst.rows, dst.cols, steps, [src, dst](Place from, Place to) {
    StoreSample(AddressOf(dst, to), ConvertSample<To>(LoadSample<From>(AddressOf(src, from))));
  });
}
template decltype(ScaleNearest<uint8_t, uint8_t>) ScaleNearest<uint8_t, uint8_t>;
template decltype(ScaleNearest<uint16_t, uint16_t>) ScaleNearest<uint16_t, uint16_t>;
template decltype(ScaleNearest<uint32_t, uint32_t>) ScaleNearest<uint32_t, uint32_t>;
template decltype(ScaleNearest<uint64_t, uint64_t>) ScaleNearest<uint64_t, uint64_t>;
template decltype(ScaleNearest<uint16_t, uint8_t>) ScaleNearest<uint16_t, uint8_t>;
template decltype(ScaleNearest<float, uint8_t>) ScaleNearest<float, uint8_t>;
template decltype(ScaleNearest<float, uint16_t>) ScaleNearest<float, uint16_t>;

void ScaleNearestInterleave3(const ConstPlaneDescriptor& src0, const ConstPlaneDescriptor& src1,
                             const ConstPlaneDescriptor& src2, const PlaneDescriptor& dst,
                             const SamplingSteps& steps) {
  Interleave({src0, src1, src2}, dst, steps);
}

void ScaleNearestInterleave4(const ConstPlaneDescriptor& src0, const ConstPlaneDescriptor& src1,
                             const ConstPlaneDescriptor& src2, const ConstPlaneDescriptor& src3,
                             const PlaneDescriptor& dst, const SamplingSteps& steps) {
  Interleave({src0, src1, src2, src3}, dst, steps);
}

void ScaleNearestBits(const ConstBitmapDescriptor& src, const BitmapDescriptor& dst,
                      const SamplingSteps& steps) {
  // Both values are written, so earlier contents of the destination's bits do not matter.
  ForEachPick(dst.rows, dst.cols, steps,
              [src, dst](Place from, Place to) { SetBit(dst, to, IsSet(src, from)); });
}

void ScaleNearestBitsTo8(const ConstBitmapDescriptor& src, const PlaneDescriptor& dst,
                         const SamplingSteps& steps) {
  ForEachPick(dst.rows, dst.cols, steps, [src, dst](Place from, Place to) {
    *AddressOf(dst, to) = IsSet(src, from) ? 0 : kFull8;
  });
}

void ScaleNearestBitsToPixels16(const ConstBitmapDescriptor& src, uint16_t* dst, int32_t rows,
                                int32_t cols, const SamplingSteps& steps) {
  ForEachPick(rows, cols, steps, [=](Place from, Place to) {
    const uint16_t gray = IsSet(src, from) ? 0 : kFull16;
    // Each pixel takes four samples and rows follow one another directly, so pixel (1, 2) of a
    // 10-column image starts at sample 4 * 12 = 48. The first sample is 0 whatever the bit.
    StoreSample(dst + 4 * (to.row * cols + to.col), std::array<uint16_t, 4>{0, gray, gray, gray});
  });
}

void ScaleNearestRangeToBits(const ConstPlaneDescriptor& src, const BitmapDescriptor& dst,
                             const SamplingSteps& steps, uint8_t low, uint8_t high) {
  ForEachPick(dst.rows, dst.cols, steps, [=](Place from, Place to) {
    const uint8_t value = *AddressOf(src, from);
    // Both bounds are inside the range, and low > high clears every bit. Bits are never set here,
    // so the caller must set them first; successive calls on one bitmap keep only the pixels that
    // pass every range.
    if (value < low || value > high) SetBit(dst, to, false);
  });
}

}  // namespace gvf::routines
