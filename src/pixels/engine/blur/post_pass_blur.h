#pragma once

// Gaussian blur, high pass and unsharp mask of an 8-bit plane: an exact kernel for radii up to two
// pixels, box passes beyond, run in one two-dimensional pass when memory allows and otherwise
// separately through an intermediate plane in bands. Radii are 16.16 pixels; a mask limits the
// effect, and a handle without a plane means none.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"
#include "pixels/engine/blur/post_pass.h"
#include "pixels/engine/buffers/edged_plane_ref.h"

namespace gvf {

void GaussianBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& rect, Fixed radius, bool fewerPasses,
                       const PixelPlaneRef& mask);
void HighPassPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                   Fixed radius, bool fewerPasses, const PixelPlaneRef& mask);
void UnsharpMaskPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                      const VRect& rect, Fixed radius, bool fewerPasses, const PixelPlaneRef& mask,
                      int16_t amount, int16_t threshold);

// `pass` null is the plain blur.
void BlurWithPostPass(const CPostPass* pass, const EdgedPlaneRef& source,
                      const PixelPlaneRef& destination, const VRect& rect, Fixed radius,
                      bool fewerPasses, const PixelPlaneRef& mask);
// The box passes of the current plan, first along one axis into an intermediate plane, then along
// the other into the destination; `margin` is the plan's.
void BlurSeparable(const CPostPass& pass, const EdgedPlaneRef& source,
                   const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                   const PixelPlaneRef& mask);

// The two-dimensional box passes of the current plan, whose margin is `margin`, worked over the
// picture that they read rather than over the band padded by the whole margin: the same bytes, at a
// cost that follows the picture where the margin reaches past it. They pay when the rect lies
// within both planes, the source repeats its edges, and the work comes to half the padded road's or
// less.
bool BoxesOverPicturePay(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, int32_t margin);
void BlurBoxesOverPicture(const CPostPass& pass, const EdgedPlaneRef& source,
                          const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                          const PixelPlaneRef& mask);

// What finishes a band of blurred pixels: the pass's combining rows with the unfiltered source,
// then the mask. Both may be absent.
struct PostPassFinish {
  CPostPass::CombineRow8 combine = nullptr;
  PixelPlaneRef unfiltered;
  PixelPlaneRef mask;
  bool HasWork() const { return combine != nullptr || static_cast<bool>(mask); }
};

// The vertical and the horizontal box passes of the current plan over `rect` of the destination.
// The column passes fall back to narrower bands when their buffers cannot be had.
void BlurColumns(int32_t bandKind, const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                 const VRect& rect, int32_t margin, const PostPassFinish& finish);
void BlurColumnsBuffered(int32_t bandKind, const EdgedPlaneRef& source,
                         const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                         const PostPassFinish& finish);
void BlurColumnsBanded(int32_t bandKind, const EdgedPlaneRef& source,
                       const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                       const PostPassFinish& finish);
void BlurRows(int32_t bandKind, const EdgedPlaneRef& source, const PixelPlaneRef& destination,
              const VRect& rect, int32_t margin, const PostPassFinish& finish);

// Combines and masks a band of the destination that holds blurred pixels.
void FinishPostPass(const VRect& band, const PixelPlaneRef& destination,
                    const PostPassFinish& finish);

// --- The entries of the transform routine table: every exception comes back as a result code.
using BlurEntry = int16_t (*)(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                              const VRect& rect, Fixed radius, bool fewerPasses,
                              const PixelPlaneRef& mask);
using UnsharpEntry = int16_t (*)(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                                 const VRect& rect, Fixed radius, bool fewerPasses,
                                 const PixelPlaneRef& mask, int16_t amount, int16_t threshold);
using MarginEntry = int32_t (*)(Fixed radius, bool fewerPasses);

int16_t GaussianBlurEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& rect, Fixed radius, bool fewerPasses,
                          const PixelPlaneRef& mask);
int16_t HighPassEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                      const VRect& rect, Fixed radius, bool fewerPasses, const PixelPlaneRef& mask);
int16_t UnsharpMaskEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, Fixed radius, bool fewerPasses,
                         const PixelPlaneRef& mask, int16_t amount, int16_t threshold);
int32_t GaussianMarginEntry(Fixed radius, bool fewerPasses);

// --- What the filter commands call: the entries above, their codes raised again as exceptions
// (CheckSupportResult), so that any failure but memory and cancelling arrives as an assertion.
void GaussianBlurThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                              const VRect& rect, Fixed radius, bool fewerPasses,
                              const PixelPlaneRef& mask);
void HighPassThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& rect, Fixed radius, bool fewerPasses,
                          const PixelPlaneRef& mask);
void UnsharpMaskThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                             const VRect& rect, Fixed radius, bool fewerPasses,
                             const PixelPlaneRef& mask, int16_t amount, int16_t threshold);
// The commands' margin is (-m, -m, m, m).
int32_t GaussianMarginThroughTable(Fixed radius, bool fewerPasses);

}  // namespace gvf
