/*
 * Cuts a clipped rectangle along a tile grid and, if asked to, gives each piece a progress range
 * in proportion to its area. The next corner is the whole state of the walk; the range opened for
 * a piece stays open until the following Next or EndStep.
 */
#include "foundation/geometry/tile_area_walker.h"

#include <utility>

#include "foundation/progress/progress_scope.h"

namespace gvf {
namespace {

// The first grid line after `position`, or `limit` if that comes sooner.
int32_t TileEnd(int64_t position, int64_t gridOrigin, int32_t tileSize, int32_t limit) {
  if (tileSize < 1) return limit;
  // With origin -10 and size 100, position 50 gives 50 - 60 + 100 = 90. The remainder needs a
  // position not before the origin, which clipping to the bounds ensures.
  const int64_t end = position - (position - gridOrigin) % tileSize + tileSize;
  return static_cast<int32_t>(std::min<int64_t>(end, limit));
}

}  // namespace

TileAreaWalker::TileAreaWalker(const VRect& bounds, VPoint tileSize, const VRect& rect,
                               bool progress)
    : area_(bounds & rect),
      gridOrigin_(bounds.TopLeft()),
      tileSize_(tileSize),
      nextCorner_(area_.TopLeft()),
      progress_(progress && HasProgressScope()),
      remainingArea_(static_cast<double>(area_.Area())) {}

bool TileAreaWalker::Next(VRect& piece) {
  EndStep();
  if (!area_.ContainsPoint(nextCorner_)) return false;

  const auto [top, left] = nextCorner_;
  piece = {top, left, TileEnd(top, gridOrigin_.v, tileSize_.v, area_.bottom),
           TileEnd(left, gridOrigin_.h, tileSize_.h, area_.right)};
  nextCorner_ =
      piece.right < area_.right ? VPoint(top, piece.right) : VPoint(piece.bottom, area_.left);

  if (progress_) {
    const auto pieceArea = static_cast<double>(piece.Area());
    // The share is of what remains, not of the whole: areas 50, 100 and 50 give 1/4, 2/3 and 1.
    PushProgressRange(pieceArea / remainingArea_);
    remainingArea_ -= pieceArea;
    rangeOpen_ = true;
  }
  return true;
}

void TileAreaWalker::EndStep() {
  // The flag is cleared before the pop, so a pop that throws is not repeated.
  if (std::exchange(rangeOpen_, false)) PopProgressRange();
}

}  // namespace gvf
