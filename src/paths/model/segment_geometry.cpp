/*
 * Answers bounds, length and contact for one cubic by rounding it to the subpixel grid first.
 * Bounds and contact work on monotone pieces, while length sums the chords of the flattened curve.
 * Contact is settled by the piece ends where possible and otherwise by repeated halving.
 */
#include "paths/model/segment_geometry.h"

#include <algorithm>

#include "foundation/geometry/subpixel.h"
#include "paths/raster/cubic_flattening.h"
#include "paths/raster/mask_geometry.h"

namespace gvf {
namespace {

constexpr int kMaxHalvings = 30;

bool Holds(const VRect& rect, VPoint point) { return point.PinnedTo(rect) == point; }

// For a monotone piece whose ends lie outside the rectangle.
bool MiddleTouches(const FixedCubicSegment& piece, const VRect& rect, int halvingsLeft) {
  // The curve stays within the bounds of its control points, so bounds that miss the rectangle
  // rule the piece out.
  if (!RectsTouch(ControlBounds(piece), rect)) return false;
  if (halvingsLeft == 0) return true;
  const auto [left, right] = HalveCubic(piece);
  const VPoint middle = right[0];
  if (Holds(rect, middle)) return true;
  // The grid cannot divide this piece further, and both its ends are known to be outside.
  if (middle == piece[0] || middle == piece[3]) return false;
  // The middle has just been found outside, so both halves again meet the condition on their ends.
  return MiddleTouches(left, rect, halvingsLeft - 1) ||
         MiddleTouches(right, rect, halvingsLeft - 1);
}

}  // namespace

DoubleRect SegmentBounds(const CubicSegment& segment) {
  DoubleRect bounds = DoubleRect::Empty();
  for (const FixedCubicSegment& piece : MonotonePieces(ToSubpixelSegment(segment))) {
    bounds.Union(FromSubpixelRect(ControlBounds(piece)));
  }
  return bounds;
}

double SegmentLength(const CubicSegment& segment) {
  // In subpixels: 2^27 / 32 is 4,194,304 pixels each way from the origin.
  constexpr int32_t kReach = 1 << 27;
  constexpr VRect kWholePlane(-kReach, -kReach, kReach - 1, kReach - 1);
  double length = 0;
  ForEachFlattenedPiece(ToSubpixelSegment(segment), kWholePlane,
                        [&](std::span<const VPoint> points) {
                          for (size_t i = 1; i < points.size(); ++i) {
                            length += points[i].Distance(points[i - 1]);
                          }
                        });
  return length / kSubpixelsPerPixel;
}

bool SegmentTouchesRect(const CubicSegment& segment, const DoubleRect& rect) {
  if (rect.IsEmpty()) return false;
  const VRect target(ToSubpixel(rect.top), ToSubpixel(rect.left), ToSubpixel(rect.bottom),
                     ToSubpixel(rect.right));
  const MonotonePieces pieces(ToSubpixelSegment(segment));
  return std::any_of(pieces.begin(), pieces.end(), [&](const FixedCubicSegment& piece) {
    return Holds(target, piece[0]) || Holds(target, piece[3]) ||
           MiddleTouches(piece, target, kMaxHalvings);
  });
}

}  // namespace gvf
