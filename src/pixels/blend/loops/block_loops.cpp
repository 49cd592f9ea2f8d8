/*
 * Lets a loop that needs a source plane and a mask plane run on a block that lacks either.
 * TryMaskedLoop wraps both in a StripSource, which yields the real plane or a short row of the
 * constant, and calls the loop on one vertical strip after another. It refuses before touching a
 * pixel, so the caller can still walk the block another way.
 */
#include "pixels/blend/loops/block_loops.h"

#include <algorithm>
#include <array>

namespace gvf::blend {
namespace {

// A constant colour or weight stands in for a plane as one row of this length with a row step of 0.
constexpr int32_t kStripWidth = 1024;

class StripSource {
 public:
  // With a real plane the row stays unfilled, because At does not read it then.
  StripSource(const void* plane, ptrdiff_t rowBytes, uint8_t fallback)
      : plane_(static_cast<const uint8_t*>(plane)), rowBytes_(plane ? rowBytes : 0) {
    if (plane == nullptr) row_.fill(fallback);
  }

  const uint8_t* At(ptrdiff_t left) const { return plane_ ? plane_ + left : row_.data(); }
  ptrdiff_t RowBytes() const { return rowBytes_; }

 private:
  const uint8_t* plane_;
  ptrdiff_t rowBytes_;
  std::array<uint8_t, kStripWidth> row_;
};

}  // namespace

// The loop takes a single weight per pixel, so a mask combined with an opacity below 255 is
// refused; either alone will do.
bool TryMaskedLoop(const BlendLoopParams& block, MaskedLoop<uint8_t> loop) {
  const bool weightsAreAtHand = block.mask == nullptr || block.opacity == 255;
  if (!block.HasWork() || !IsContiguous<uint8_t>(block) || !weightsAreAtHand) return false;
  kCoreSuite.idleRelay();

  const StripSource src(block.src, block.srcRowBytes, block.color);
  const StripSource weights(block.mask, block.maskRowBytes, block.opacity);
  // A constant row has 1024 samples, so the strips may be no wider: 2500 columns of one colour
  // take calls of 1024, 1024 and 452. With two real planes one call does the whole width.
  const ptrdiff_t width = block.src && block.mask ? block.cols : kStripWidth;
  for (ptrdiff_t left = 0; left < block.cols; left += width) {
    loop(src.At(left), static_cast<uint8_t*>(block.dst) + left, weights.At(left), block.rows,
         std::min(width, block.cols - left), src.RowBytes(), block.dstRowBytes, weights.RowBytes());
  }
  return true;
}

}  // namespace gvf::blend
