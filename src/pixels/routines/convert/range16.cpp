/*
 * Maps 16-bit samples to another range in place. Whole planes go through TransformPlane, and
 * samples with gaps between them go through TransformRun, one row at a time. Rescaling by
 * arbitrary maxima prepares its division once and carries it in the lambda, which both paths can
 * use.
 */
#include "pixels/routines/convert/range16.h"

#include <algorithm>

#include "pixels/routines/invariant_division.h"
#include "pixels/routines/row_loops.h"

namespace gvf::routines {
namespace {

auto Rescaler(uint16_t oldMax, uint16_t newMax) {
  return [=, magic = ComputeDivisionMagic(oldMax)](uint16_t value) -> uint16_t {
    // The product must be unsigned: 65535 * 65535 + 32767 fits in 32 bits, but not in an int.
    // Adding half of oldMax rounds to nearest: 1 of 3 scaled to 32768 gives 32769 / 3 = 10923.
    const uint32_t scaled = magic.Divide(uint32_t{value} * newMax + oldMax / 2);
    // Above oldMax the quotient may not even fit in 16 bits, so it is discarded.
    return value > oldMax ? newMax : scaled;
  };
}

template <class Operation>
void TransformRun(uint16_t* samples, ptrdiff_t stride, int32_t count, Operation operation) {
  const ptrdiff_t colBytes = stride * ptrdiff_t{sizeof(uint16_t)};
  TransformStrided<uint16_t, uint16_t>(samples, samples, 1, count, 0, 0, colBytes, colBytes,
                                       operation);
}

}  // namespace

void Rescale16(uint16_t* samples, uint16_t oldMax, uint16_t newMax, int32_t rows, int32_t cols,
               ptrdiff_t rowBytes) {
  // The sum in the lambda is an int, so 65535 gives 65536 / 2 = 32768 instead of wrapping to 0.
  if (oldMax == UINT16_MAX && newMax == kFull16) {
    // What every 16-bit file needs. For these two maxima the division comes to a halving.
    return TransformPlane(samples, samples, rows, cols, rowBytes, rowBytes,
                          [](uint16_t value) -> uint16_t { return (value + 1) >> 1; });
  }
  TransformPlane(samples, samples, rows, cols, rowBytes, rowBytes, Rescaler(oldMax, newMax));
}

void Rescale16Strided(uint16_t* samples, uint16_t oldMax, uint16_t newMax, int32_t rows,
                      int32_t cols, ptrdiff_t stride, ptrdiff_t rowBytes) {
  if (stride == 1) return Rescale16(samples, oldMax, newMax, rows, cols, rowBytes);
  // Made before the loop, so that the divisor is prepared once and not for each row.
  const auto rescale = Rescaler(oldMax, newMax);
  for (int32_t y = 0; y < rows; ++y)
    TransformRun(RowAt(samples, y, rowBytes), stride, cols, rescale);
}

void Pin16(uint16_t* samples, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  TransformPlane(samples, samples, rows, cols, rowBytes, rowBytes,
                 [](uint16_t value) { return PinSample16(value); });
}

void ConvertUnsigned16ToSigned(uint16_t* samples, int16_t stride, int32_t count) {
  // 32768 would map to 32768, one more than a signed sample can hold, and is pinned to 32767.
  // Smaller values map exactly: 100 becomes -32568.
  TransformRun(samples, stride, count,
               [](uint16_t value) { return std::min(2 * value - kFull16, INT16_MAX); });
}

void ConvertSigned16ToUnsigned(uint16_t* samples, int16_t stride, int32_t count) {
  // Adding 1 before the shift undoes that pin: 32767 gives 16384 + 16384 = 32768. It does not
  // disturb the even values: -32568 gives -16284 + 16384 = 100.
  TransformRun(samples, stride, count,
               [](uint16_t word) { return ((static_cast<int16_t>(word) + 1) >> 1) + kHalf16; });
}

// This rounds down, so 65535 becomes 32767, where Rescale16 to 32768 would give 32768.
void Halve16(uint16_t* samples, int16_t stride, int32_t count) {
  TransformRun(samples, stride, count, [](uint16_t value) { return value >> 1; });
}

}  // namespace gvf::routines
