/*
 * Blends one plane of bytes into another under a mask. Dissolve is handled by a loop of its own,
 * because its pattern needs the position in the image; for other modes a loop is looked up and
 * given only sizes, pointers and steps. A single value takes the same path as a plane.
 */
#include "pixels/blend/by_mode/planar_blend.h"

#include "pixels/blend/arithmetic/dissolve.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/blend/loops/plane_walk.h"

namespace gvf {
namespace {

using blend::StridedPlane;

// Copies a sample whole where the pattern and the mask select it and leaves the rest, so no values
// are mixed.
void DissolvePlane(const GRect& rect, StridedPlane<const uint8_t> src, StridedPlane<uint8_t> dst,
                   StridedPlane<const uint8_t> mask) {
  for (int32_t y = 0; y < rect.Height(); ++y) {
    const blend::DissolveRow dissolve(rect.top + y);
    for (int32_t x = 0; x < rect.Width(); ++x) {
      if (dissolve.TakesSource(rect.left + x, mask.At(y, x))) dst.At(y, x) = src.At(y, x);
    }
  }
}

// With a source plane and full opacity the drivers take no shortcut that changes a result.
BlockLoop PlaneLoopOf(BlendMode mode) {
  using enum BlendMode;
  switch (mode) {
    case kHue:
    case kSaturation:
    case kColor:
    case kLuminosity:
    case kClear:
    case kDesaturate:
    case kSaturate:
    case kMaskedCopy:
    case kBehind:
    case kHardMix:
      // A null loop tells the caller to leave the destination as it is.
      return nullptr;
    default:
      return BuildBlendRoutineSet(mode, 1).drivers[0];
  }
}

}  // namespace

void BlendPlaneByMode(const GRect& rect, const uint8_t* src, ptrdiff_t srcRowBytes,
                      ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstRowBytes, ptrdiff_t dstStep,
                      const uint8_t* mask, ptrdiff_t maskRowBytes, ptrdiff_t maskStep,
                      BlendMode mode) {
  // Must come first: the loops below get the height and width but not `rect.left` and `rect.top`.
  if (mode == BlendMode::kDissolve) {
    DissolvePlane(rect, {src, srcRowBytes, srcStep}, {dst, dstRowBytes, dstStep},
                  {mask, maskRowBytes, maskStep});
  } else if (const BlockLoop loop = PlaneLoopOf(mode)) {
    loop({.rows = rect.Height(),
          .cols = rect.Width(),
          .src = src,
          .srcRowBytes = srcRowBytes,
          .srcColBytes = srcStep,
          .dst = dst,
          .dstRowBytes = dstRowBytes,
          .dstColBytes = dstStep,
          .mask = mask,
          .maskRowBytes = maskRowBytes,
          .maskColBytes = maskStep});
  }
}

// Steps of 0 make each position read the one parameter, which lives until the call returns.
void BlendValueByMode(const GRect& rect, uint8_t value, const uint8_t* mask, ptrdiff_t maskRowBytes,
                      ptrdiff_t maskStep, uint8_t* dst, ptrdiff_t dstRowBytes, ptrdiff_t dstStep,
                      BlendMode mode) {
  BlendPlaneByMode(rect, &value, 0, 0, dst, dstRowBytes, dstStep, mask, maskRowBytes, maskStep,
                   mode);
}

}  // namespace gvf
