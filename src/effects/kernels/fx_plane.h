// The work planes of the effect passes. Their operations change a plane in place and take whole
// rows, including what lies between the width and the row bytes.

#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"
#include "pixels/neighborhood/sample_rows.h"
#include "pixels/routines/row_loops.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::fx {

// Over memory that someone else owns: 8-bit coverage, 16-bit values in 8.8, or 32-bit heights.
struct FXPlane {
  GRect bounds;  // In the layer's coordinates.
  void* samples = nullptr;
  ptrdiff_t rowBytes = 0;
  int16_t depth = 8;

  template <class Sample>
  SampleRows<Sample> Rows() const {
    return {static_cast<Sample*>(samples), rowBytes};
  }

  int32_t SamplesPerRow() const { return static_cast<int32_t>(rowBytes / (depth / 8)); }
};

// Replaces every sample of a 16-bit plane by map(sample).
template <class Map>
void MapPlane16(const FXPlane& plane, Map map) {
  auto* samples = static_cast<uint16_t*>(plane.samples);
  routines::TransformPlane(samples, samples, plane.bounds.Height(), plane.SamplesPerRow(),
                           plane.rowBytes, plane.rowBytes, map);
}

// Replaces every sample by the twice as wide map(sample). The memory must have room for them.
template <class From, class To, class Map>
void WidenPlane(FXPlane& plane, Map map) {
  // From the end, each block into memory that it does not share with what is still to be read.
  constexpr ptrdiff_t kBlock = 1024;
  From block[kBlock];
  for (ptrdiff_t end = ptrdiff_t{plane.bounds.Height()} * plane.SamplesPerRow(); end > 0;) {
    const ptrdiff_t count = std::min(end, kBlock);
    end -= count;
    std::memcpy(block, static_cast<From*>(plane.samples) + end, count * sizeof(From));
    routines::TransformPlane(block, static_cast<To*>(plane.samples) + end, 1, count, 0, 0, map);
  }
  plane.rowBytes *= 2;
  plane.depth = 8 * sizeof(To);
}

void WidenPlane8To16(FXPlane& plane);

// A factor of the heights, in which this is 1.
inline constexpr int32_t kUnitDepth = 1024;
void WidenPlane16To32(FXPlane& plane, int32_t depthFactor = kUnitDepth);

void InvertPlane16(const FXPlane& plane);

// Limited to full scale.
void ScalePlane16(const FXPlane& plane, Fixed factor);

// By the high byte, interpolated by the low one.
void MapPlaneThroughTable(const FXPlane& plane, const WordTable& table);

void CopyHighBytes16(SampleRows<const uint16_t> source, SampleRows<uint8_t> destination,
                     int32_t rows, int32_t cols);

}  // namespace gvf::fx
