/*
 * Computes how much of a rectangle fits in one scratch block, keeping its top-left corner and
 * returning small rectangles whole.
 */
#include "pixels/storage/tile/scratch_piece.h"

#include <algorithm>

#include "pixels/routines/environment/environment.h"

namespace gvf {
namespace {

// The side of the square of one plane that fills a scratch block.
constexpr int32_t kSquareSide = 384;
static_assert(kSquareSide * kSquareSide == ScratchBlockSize());

GRect PieceOfSize(const GRect& rect, int32_t width, int32_t height) {
  return {rect.left, rect.top, SaturatedSum(rect.left, width), SaturatedSum(rect.top, height)};
}

}  // namespace

GRect ScratchPieceOfRect(const GRect& rect) {
  if (rect.Area() < ScratchBlockSize()) return rect;
  const int32_t width = std::min(rect.Width(), kSquareSide);
  // The rows fill the block whatever the width: 300 columns give 147456 / 300 = 491 rows.
  return PieceOfSize(rect, width, ScratchBlockSize() / width);
}

GRect ScratchPieceForPlanes(const GRect& rect, int planeCount) {
  if (planeCount <= 0 || rect.Area() <= ScratchBlockSize() / planeCount) return rect;
  // Four planes at full width would leave 96 rows; half the width gives a square of 192.
  const int32_t width = std::min(rect.Width(), planeCount <= 3 ? kSquareSide : kSquareSide / 2);
  return PieceOfSize(rect, width,
                     std::min(rect.Height(), ScratchBlockSize() / (width * planeCount)));
}

}  // namespace gvf
