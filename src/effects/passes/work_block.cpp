/*
 * Lays planes over scratch memory and masks, and copies or inverts them through the pixel
 * routines.
 */
#include "effects/passes/work_block.h"

#include "pixels/routines/routine_table.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {

FXPlane StWorkBlock::PlaneAt(int64_t offset, const GRect& bounds, int16_t depth) const {
  CheckLayerFXLogic(offset + PlaneBytes(bounds, depth) <= static_cast<int64_t>(buffer_.Size()));
  // Rows are packed: 100 samples of 16 bits take 200 bytes.
  return {bounds, buffer_.Data() + offset, ptrdiff_t{bounds.Width()} * (depth / 8), depth};
}

FXPlane PlaneOverMask(MaskPlane& mask) {
  return {mask.GetBounds(), mask.GetBaseForOverwrite(), mask.GetRowBytes()};
}

void CopyWorkPlane(const FXPlane& source, const FXPlane& destination) {
  const int32_t sampleBytes = source.depth / 8;
  // The destination must lie within the source, as nothing is clipped here. If the source starts
  // 10 columns further left, part.left is 10, which is 20 bytes into a 16-bit row; copyPlane takes
  // its width in bytes too.
  const GRect part = destination.bounds.RelativeTo(source.bounds.TopLeft());
  kPixelRoutines.copyPlane(source.Rows<uint8_t>()[part.top] + part.left * sampleBytes,
                           destination.Rows<uint8_t>().first, part.Height(),
                           part.Width() * sampleBytes, source.rowBytes, destination.rowBytes);
}

void InvertPlane8(const FXPlane& plane) {
  uint8_t* samples = plane.Rows<uint8_t>().first;
  kPixelRoutines.invertPlane(samples, samples, plane.bounds.Height(), plane.bounds.Width(),
                             plane.rowBytes, plane.rowBytes);
}

}  // namespace gvf::fx
