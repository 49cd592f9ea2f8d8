/*
 * Writes a described plane sample by sample, either with one constant or with what a callback
 * returns for each row and column.
 */
#pragma once

#include <cstdint>

#include "pixels/routines/plane_descriptor.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {

template <class Sample>
void FillDescribedPlane(const PlaneDescriptor& plane, Sample value) {
  FillStrided(plane.data, plane.rows, plane.cols, plane.rowBytes,
              StepInSamples<Sample>(plane.colBytes), value);
}

// The first rows by cols samples of the plane become sampleAt(row, col).
template <class Sample, class SampleAt>
void GeneratePlane(const PlaneDescriptor& plane, int32_t rows, int32_t cols, SampleAt sampleAt) {
  for (int32_t y = 0; y < rows; ++y) {
    // The cast neither rounds nor clamps, so sampleAt has to return a value that is final for
    // Sample.
    for (int32_t x = 0; x < cols; ++x) plane.At<Sample>(y, x) = static_cast<Sample>(sampleAt(y, x));
  }
}

}  // namespace gvf::routines
