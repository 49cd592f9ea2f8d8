/*
 * Runs one kernel kind over a rectangle of a plane, with the reach of the kernel as the radius.
 * Parameters go into the shared kFilterKernels first and the run follows at once, since another
 * call that sets the same kind in between would change the result. SharpenPlane and
 * RunBoxKindOfPass store no parameters themselves.
 */
#include "pixels/engine/blur/plane_filters.h"

#include <cstdlib>
#include <vector>

#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/filter_kinds.h"

namespace gvf {

namespace {

// Sample differences -32768 .. 32768.
constexpr int32_t kDifferenceSpan = 32768;
constexpr double kThresholdReach = 2.5;

// The meaning of a, b and c depends on the kind: the radius is the third value for kKindMinMax but
// the first for kKindMedian.
void SetParameters(int32_t kind, intptr_t a, intptr_t b, intptr_t c) {
  kFilterKernels.setKernelParameters(static_cast<uint8_t>(kind), a, b, c);
}

}  // namespace

void TraceContourPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& rect, int16_t upper, int16_t lower, const uint8_t* map,
                       const PixelPlaneRef& mask) {
  // Only the address of the map is handed over, so the map must stay alive until the run returns.
  SetParameters(kKindTraceContour, upper, lower, reinterpret_cast<intptr_t>(map));
  RunPlaneFilterWithRadius(source, destination, rect, kKindTraceContour, 1, mask);
}

void MinimumOrMaximumPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& rect, int32_t radius, uint8_t maximum, uint8_t shape,
                           const PixelPlaneRef& mask) {
  if (radius == 0) return CopyPlaneRect(source, destination, rect);
  SetParameters(kKindMinMax, maximum, shape, radius);
  RunPlaneFilterWithRadius(source, destination, rect, kKindMinMax, radius, mask);
}

void MedianPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                 int32_t radius, const PixelPlaneRef& mask) {
  if (radius == 0) return CopyPlaneRect(source, destination, rect);
  // The parameters and the run must name the same kind, so it is chosen once for both.
  const int32_t kind = radius == 1 ? kKindMedian3x3 : kKindMedian;
  SetParameters(kind, radius, 0, 0);
  RunPlaneFilterWithRadius(source, destination, rect, kind, radius, mask);
}

void BoxBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                  int32_t radius, const PixelPlaneRef& mask) {
  if (radius == 0) return CopyPlaneRect(source, destination, rect);
  SetParameters(kKindBoxes, radius, 0, 0);
  // The box kind works from a plan as well as its parameter, so the plan has to be made before the
  // run.
  kFilterKernels.planSingleBox(radius);
  RunPlaneFilterWithRadius(source, destination, rect, kKindBoxes, radius, mask);
}

void SelectiveBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& rect, Fixed radius, int32_t threshold,
                        const PixelPlaneRef& mask) {
  // Rounds 16.16 to whole pixels: 1.5 gives 2, while 0.4 gives 0 and so a plain copy.
  const int32_t r = (radius + kFixedOne / 2) >> kFixedBits;
  if (r == 0 || threshold <= 0) return CopyPlaneRect(source, destination, rect);
  std::vector<float> weights(2 * kDifferenceSpan + 1);
  for (int32_t d = -kDifferenceSpan; d <= kDifferenceSpan; ++d) {
    // With a threshold of 10 the weight reaches 0 at a difference of 25, and a difference of 5
    // weighs 0.8. The early return keeps the divisor above 0.
    const double w = 1 - std::abs(d) / (kThresholdReach * threshold);
    weights[d + kDifferenceSpan] = w < 0 ? 0.0F : static_cast<float>(w);
  }
  // The kernels index the table by signed difference, from its middle.
  SetParameters(kKindSelectiveBlur, r, threshold,
                reinterpret_cast<intptr_t>(weights.data() + kDifferenceSpan));
  RunPlaneFilterWithRadius(source, destination, rect, kKindSelectiveBlur, r, mask);
}

void SharpenPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                  const PixelPlaneRef& mask) {
  RunPlaneFilterWithRadius(source, destination, rect, kKindSharpen, 1, mask);
}

// The caller runs pass.SetUp first and gives the margin of its box plan as the radius.
void RunBoxKindOfPass(const CPostPass& pass, const EdgedPlaneRef& source,
                      const PixelPlaneRef& destination, const VRect& rect, int32_t radius,
                      const PixelPlaneRef& mask) {
  RunPlaneFilterWithRadius(source, destination, rect, pass.boxKind, radius, mask);
}

}  // namespace gvf
