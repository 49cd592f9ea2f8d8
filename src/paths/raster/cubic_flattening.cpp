/*
 * Turns cubic curves into polylines by cutting them where they turn back and then halving each
 * piece until it is flat. MonotonePieces does the cutting, and FlattenCubic writes one piece's
 * points through the caller's cursor. The cutting has to come first, because the flattening takes
 * the box between a piece's two ends for the bounds of the whole piece.
 */
#include "paths/raster/cubic_flattening.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/math/wide.h"
#include "paths/raster/mask_geometry.h"

namespace gvf {
namespace {

// At most 64 calls reach the last level and each writes two points, which makes the 128 that a
// caller has to leave room for.
constexpr int kFlatteningDepth = 7;
static_assert(kMaxFlattenedPoints == 1 << kFlatteningDepth);

VRect RectBetween(VPoint a, VPoint b) { return VRectIncludingPoint({a.v, a.h, a.v, a.h}, b); }

// Judged on whole pixels: both inner points lie within about one of the chord.
bool IsFlat(const FixedCubicSegment& piece) {
  const VPoint start = PixelOf(piece[0]);
  const VPoint end = PixelOf(piece[3]);
  const VPoint chord = end - start;
  const int32_t rise = std::abs(chord.v);
  const int32_t run = std::abs(chord.h);
  // The cross products below are a leg's distance from the chord times the chord's length, so this
  // bound allows about one pixel without a root. A chord of 3 by 4 gives 4 + 3 / 2 = 5.
  const int32_t roughLength = std::max(rise, run) + std::min(rise, run) / 2;
  const auto isNearChord = [&](VPoint leg) {
    return std::abs(WideMultiply(leg.v, chord.h) - WideMultiply(leg.h, chord.v)) <= roughLength;
  };
  return isNearChord(PixelOf(piece[1]) - start) && isNearChord(end - PixelOf(piece[2]));
}

// `clip` is null for a piece that is known to lie inside it.
void Flatten(const FixedCubicSegment& piece, const VRect* clip, int depth, VPoint*& cursor) {
  const VRect box = RectBetween(piece[0], piece[3]);
  // A box clear of the clip holds the chord as well, so the end point alone will do.
  if ((clip && !RectsTouch(box, *clip)) || IsFlat(piece)) {
    *cursor++ = piece[3];
    return;
  }
  if (clip && clip->Contains(box)) clip = nullptr;

  const auto [left, right] = HalveCubic(piece);
  if (--depth > 0) {
    Flatten(left, clip, depth, cursor);
    Flatten(right, clip, depth, cursor);
  } else {
    *cursor++ = left[3];
    *cursor++ = right[3];
  }
}

}  // namespace

FixedCubicSegment ToSubpixelSegment(const CubicSegment& segment) {
  FixedCubicSegment points;
  std::transform(segment.begin(), segment.end(), points.begin(), ToSubpixelPoint);
  return points;
}

VRect ControlBounds(const FixedCubicSegment& segment) {
  return RectBetween(segment[0], segment[1]) | RectBetween(segment[2], segment[3]);
}

CubicHalves<VPoint> HalveCubic(const FixedCubicSegment& segment) {
  CubicHalves<VPoint> halves = {segment, segment};
  const auto mean = [](Wide sum, int shift) {
    return static_cast<int32_t>((sum + (1 << (shift - 1))) >> shift);
  };
  // Each point is rounded once, from full sums, so errors do not add up: 0, 0, 10, 10 becomes 0,
  // 0, 3, 5 and 5, 8, 10, 10.
  for (const auto axis : {&VPoint::v, &VPoint::h}) {
    const Wide first = Wide{segment[0].*axis} + segment[1].*axis;
    const Wide middle = Wide{segment[1].*axis} + segment[2].*axis;
    const Wide last = Wide{segment[2].*axis} + segment[3].*axis;
    halves.left[1].*axis = mean(first, 1);
    halves.left[2].*axis = mean(first + middle, 2);
    halves.left[3].*axis = halves.right[0].*axis = mean(first + 2 * middle + last, 3);
    halves.right[1].*axis = mean(middle + last, 2);
    halves.right[2].*axis = mean(last, 1);
  }
  return halves;
}

MonotonePieces::MonotonePieces(const FixedCubicSegment& segment) {
  std::array<VPoint, 1 + 3 * kMaxMonotonePieces> vertical;
  std::array<VPoint, 1 + 3 * kMaxMonotonePieces * kMaxMonotonePieces> both;
  const size_t verticalCount = SplitAtVerticalExtrema(segment, vertical);
  count_ = SplitAtHorizontalExtrema(std::span(vertical).first(1 + 3 * verticalCount), both);
  // Neighbours share an end, so piece i starts at point 3 * i.
  for (size_t i = 0; i < count_; ++i) std::copy_n(&both[3 * i], 4, pieces_[i].begin());
}

void FlattenCubic(const FixedCubicSegment& piece, const VRect& clip, VPoint*& cursor) {
  Flatten(piece, &clip, kFlatteningDepth, cursor);
}

}  // namespace gvf
