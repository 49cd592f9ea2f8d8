// Shrinking and outlining a coverage mask by a distance. To grow a mask, choke its inverse.
//
// The mask and the map, which is work space, have `rows` by `cols` samples. The results cover them
// less DistanceMargin on every side. A size must not be negative.

#pragma once

#include <cstdint>

#include "foundation/math/fixed.h"
#include "pixels/neighborhood/sample_rows.h"

namespace gvf::fx {

struct DistanceJob {
  SampleRows<const uint8_t> mask;
  int32_t rows;
  int32_t cols;
  Fixed size;
};

// The size rounded up to whole pixels, and two more.
int32_t DistanceMargin(Fixed size);

// `choked` is the mask pulled in by the size, with a ramp one pixel wide. `distances`, which may be
// null, rises from the mask's edge to 255 one pixel beyond the size. With `smooth`, partial
// coverage counts as a part of one pixel; without it, as that part of the whole distance.
void ChokeMask16(const DistanceJob& job, bool smooth, SampleRows<uint16_t> map,
                 SampleRows<uint8_t> distances, SampleRows<uint8_t> choked);

// Always smooth. Its coarse weights overshoot from about 25 pixels.
void ChokeMask8(const DistanceJob& job, SampleRows<uint8_t> map, SampleRows<uint8_t> choked);

// Each may be null.
struct SignedDistanceOutputs {
  SampleRows<uint16_t> field;  // In 8.8: 0 far outside, half on the edge, full scale far inside.
  SampleRows<uint8_t> field8;
  SampleRows<uint8_t> band;  // 0 within the size of the edge, 255 a pixel further on.
};

void SignedDistanceMap(const DistanceJob& job, SampleRows<int16_t> map,
                       const SignedDistanceOutputs& outputs);

// Here the coverage itself is the first guess at the field.
void SignedDistanceMapLinear(const DistanceJob& job, SampleRows<int16_t> map,
                             SampleRows<uint16_t> field);

}  // namespace gvf::fx
