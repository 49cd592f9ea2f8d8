#pragma once

// Runs one neighbourhood filter kind over an area of a plane, in bands that fit the memory the
// run may use. Afterwards every pixel of the area in the destination holds the kind's result
// (mixed with the source through the mask when one is given); pixels outside the area are
// untouched, and the source is only read unless it is the destination. When memory runs out, the
// area is tried again in narrower strips of whole band columns and, within one band column, in
// bands as low as one row; only a failure of the smallest pieces reaches the caller.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/engine/buffers/edged_plane_ref.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/buffers/output_buffer.h"

namespace gvf {

// Kinds may not ask for more work buffers than this.
inline constexpr int32_t kMaxFilterWorkBuffers = 30;
inline constexpr int16_t kSupportTooManyWorkBuffers = -30300;

// `margin` is the neighbourhood around a pixel, ends included: top and left are 0 or negative.
void RunPlaneFilter(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                    const VRect& area, int32_t kind, const CRect& margin,
                    const PixelPlaneRef& mask);
// With the margin (-radius, -radius, radius, radius).
void RunPlaneFilterWithRadius(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                              const VRect& area, int32_t kind, int32_t radius,
                              const PixelPlaneRef& mask);
// Passes over vertical strips `stripWidth` wide on a grid of columns through `origin`, with the
// remainders at either side.
void RunPlaneFilterInStrips(int32_t origin, const VRect& area, const EdgedPlaneRef& source,
                            const PixelPlaneRef& destination, int32_t kind, const CRect& margin,
                            const PixelPlaneRef& mask, int32_t minimumBandRows, int32_t stripWidth);
// One pass over the whole area in bands of at least `minimumBandRows` rows.
void RunPlaneFilterPass(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& area, int32_t kind, const CRect& margin,
                        const PixelPlaneRef& mask, int32_t minimumBandRows);
// Mixes the band of `output` toward the unfiltered samples of `input` as far as `mask` allows, as
// a masked pass does before it stores its results.
void MixBandThroughMask(CInputBuffer& input, COutputBuffer& output, const PixelPlaneRef& mask,
                        const VRect& band);
// The identity run.
void CopyPlaneRect(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& area);

}  // namespace gvf
