#pragma once

// The stretch passes of the transform engine: each source row (column) is stretched onto its
// destination row (column) to cover a span whose offset and length change linearly over the rows.
// Rotation shears with them; the distortion's skew passes run on them.

#include <cstdint>
#include <vector>

#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlaneRef;

// The value at the centre of each of `count` rows, interpolated from start to end and rounded.
std::vector<int32_t> MakeLinearLine(double start, double end, int32_t count);
// `total` samples cut into `runs` nearly equal runs.
std::vector<uint32_t> MakeRunLine(int32_t runs, int32_t total);

// Offsets and lengths are in destination samples, at the first and at the last row.
struct StretchSpan {
  double offsetFirst;
  double offsetLast;
  double lengthFirst;
  double lengthLast;
};

void StretchRowsPass(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                     const VRect& sourceRect, const VRect& destinationRect, const StretchSpan& span,
                     int32_t kind, int16_t edge, bool allowBox);
void StretchColumnsPass(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& sourceRect, const VRect& destinationRect,
                        const StretchSpan& span, int32_t kind, int16_t edge, bool allowBox);

// The lengths are the factors times the source rect's width (height): a factor of 1 keeps the size.
void StretchRowsLinear(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& sourceRect, const VRect& destinationRect, double offsetFirst,
                       double offsetLast, double factorFirst, double factorLast, int32_t kind,
                       int16_t edge);
void StretchColumnsLinear(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& sourceRect, const VRect& destinationRect, double offsetFirst,
                          double offsetLast, double factorFirst, double factorLast, int32_t kind,
                          int16_t edge);

}  // namespace gvf
