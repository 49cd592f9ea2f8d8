// The two passes of a tent blur. 16-bit samples are 8.8; every result is limited to full scale. The
// source starts at its span's first sample and the destination at its own. One routine serves every
// plan, however narrow the source.

#pragma once

#include <cstdint>

#include "foundation/math/fixed.h"
#include "pixels/neighborhood/sample_rows.h"
#include "pixels/neighborhood/tent/tent_plan.h"

namespace gvf {

template <class Source, class Destination>
using TentPass = void(SampleRows<const Source> source, SampleRows<Destination> destination,
                      int32_t lines, const TentPassPlan& plan);

// Along `lines` rows. These truncate.
TentPass<uint8_t, uint8_t> TentRowsInt8;
TentPass<uint8_t, uint16_t> TentRowsH8To16;
TentPass<uint16_t, uint16_t> TentRowsInt16;

// Down `lines` columns, which advance together, a row at a time. This truncates.
TentPass<uint16_t, uint16_t> TentColumnsV16To16;

// These round to nearest.
TentPass<uint8_t, uint16_t> TentRowsDouble;
TentPass<uint16_t, uint16_t> TentColumnsDouble;

// These round, and normalise by the plan's multiplier.
TentPass<uint8_t, uint8_t> TentColumnsInt8;
TentPass<uint16_t, uint8_t> TentColumnsV16To8;

// Full scale less the blurred level, times `factor`.
void TentColumnsV16To8Inverted(SampleRows<const uint16_t> source, SampleRows<uint8_t> destination,
                               int32_t lines, const TentPassPlan& plan, Fixed factor);

}  // namespace gvf
