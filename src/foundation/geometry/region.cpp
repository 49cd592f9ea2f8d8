/*
 * Implements set operations on pixel regions. The operators first try answers that need only the
 * bounds or an existing region; otherwise Combine walks both operands band by band, and MergeRuns
 * merges each pair of rows into a builder that yields the result. Containment, equality and
 * framing are built on these operations. Span arrays are shared between copies and never altered,
 * so a changing method replaces the value or moves its bounds.
 */
#include "foundation/geometry/region.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "foundation/geometry/region_builder.h"
#include "foundation/geometry/region_iterators.h"

namespace gvf {
namespace {

bool Keeps(RegionOperation operation, bool inFirst, bool inSecond) {
  // The product is the class bit of the pixel: 1 * 4 = 4 when only the second region has it, 2 * 4
  // = 8 when both do.
  const int pixelClass = (inFirst ? 2 : 1) * (inSecond ? 4 : 1);
  return (static_cast<int>(operation) & pixelClass) != 0;
}

// Gives the builder's current row the merge of two rows of equal length.
void MergeRuns(VRegionRunIterator firstRuns, VRegionRunIterator secondRuns,
               RegionOperation operation, VRegionBuilder& builder) {
  RegionRun first, second, pending;
  while ((first.length > 0 || firstRuns.Next(first)) &&
         (second.length > 0 || secondRuns.Next(second))) {
    // Runs alternate from outside, so a row that starts inside first records an outside run of
    // length 0. The final pending run is not added: the number of runs before it already tells its
    // side.
    if (Keeps(operation, first.inside, second.inside) != pending.inside) {
      builder.AddRun(pending.length);
      pending = {!pending.inside, 0};
    }
    // The shorter run is used up and refilled on the next pass, while the longer keeps its
    // remainder.
    const int64_t step = std::min(first.length, second.length);
    first.length -= step;
    second.length -= step;
    pending.length += step;
  }
}

// Whether a non-empty rectangle holds a pixel on the given side of the region.
bool HasPixel(const VRegion& region, const GRect& rect, bool inside) {
  VRegionBandIterator bands(region, rect.top, rect.bottom);
  for (RegionBand band; bands.Next(band);) {
    VRegionRunIterator runs(region, band, rect.left, rect.right);
    for (RegionRun run; runs.Next(run);) {
      if (run.inside == inside) return true;
    }
  }
  return false;
}

// A pixel stays when the pixels one step away on both sides of it are in the region; the pixel
// itself is not consulted.
VRegion Eroded(const VRegion& region, GPoint step) {
  return region.OffsetCopy(step).GetIntersection(region.OffsetCopy(-step));
}

}  // namespace

VRegion VRegion::Combine(const VRegion& first, const VRegion& second, const GRect& bounds,
                         RegionOperation operation) {
  if (bounds.IsEmpty()) return {};
  VRegionBandIterator firstBands(first, bounds.top, bounds.bottom);
  VRegionBandIterator secondBands(second, bounds.top, bounds.bottom);
  VRegionBuilder builder(bounds);

  RegionBand firstBand, secondBand;
  while ((firstBand.height > 0 || firstBands.Next(firstBand)) &&
         (secondBand.height > 0 || secondBands.Next(secondBand))) {
    // Bands of 5 and 3 rows give one merged band of 3, and the 2 rows left meet the second
    // region's next band.
    const int64_t height = std::min(firstBand.height, secondBand.height);
    builder.BeginRow();
    // The run iterators are made anew for each merged band, because the rest of a split band must
    // be read from the left edge again.
    MergeRuns({first, firstBand, bounds.left, bounds.right},
              {second, secondBand, bounds.left, bounds.right}, operation, builder);
    builder.EndRow(height);
    firstBand.height -= height;
    secondBand.height -= height;
  }
  return builder.GetRegion();
}

bool VRegion::operator==(const VRegion& other) const {
  if (bounds_ != other.bounds_) return false;
  // Comparing the pointers first settles two plain regions and two copies of one array without
  // reading any spans.
  return spans_ == other.spans_ || (spans_ && other.spans_ && *spans_ == *other.spans_);
}

bool VRegion::operator<(const VRegion& other) const {
  const auto key = [](const VRegion& region) {
    const GRect& bounds = region.bounds_;
    return std::tuple(bounds.left, bounds.top, bounds.right, bounds.bottom, region.SpanArraySize());
  };
  if (key(*this) != key(other)) return key(*this) < key(other);
  // Equal keys mean equal array sizes, so both regions have spans or neither does, and memcmp
  // stays within both arrays. It orders bytes, not numbers, which is enough for sorting.
  return spans_ && std::memcmp(spans_->data(), other.spans_->data(), Spans().size_bytes()) < 0;
}

bool VRegion::Intersects(const GRect& rect) const {
  return RectsOverlap(bounds_, rect) && (IsPlain() || HasPixel(*this, rect, /*inside=*/true));
}

bool VRegion::IntersectsRegion(const VRegion& other) const {
  return !GetIntersection(other).IsEmpty();
}

bool VRegion::Contains(const GRect& rect) const {
  if (rect.IsEmpty()) return true;
  // The bounds test must come first for a plain region, as it is the whole answer there.
  return bounds_.Contains(rect) && (IsPlain() || !HasPixel(*this, rect, /*inside=*/false));
}

bool VRegion::ContainsRegion(const VRegion& other) const {
  if (other.IsEmpty()) return true;
  // Equality can stand for "nothing was lost" because the canonical form gives the same pixels the
  // same spans.
  return bounds_.Contains(other.bounds_) && GetIntersection(other) == other;
}

bool VRegion::ContainsPoint(GPoint point) const {
  // A point within half-open bounds is below their far edges, so the one-pixel rectangle cannot
  // wrap at INT32_MAX.
  return bounds_.ContainsPoint(point) && Intersects(GRect(0, 0, 1, 1) + point);
}

void VRegion::Xor(const VRegion& other) {
  if (!other.IsEmpty()) *this = GetXor(other);
}

void VRegion::IntersectRect(const GRect& rect) {
  if (IsPlain()) {
    bounds_ &= rect;
  } else {
    Intersect(rect);
  }
}

VRegion VRegion::GetIntersection(const VRegion& other) const {
  const GRect clip = bounds_.Intersect(other.bounds_);
  if (clip.IsEmpty()) return {};
  if (IsPlain() && other.IsPlain()) return clip;
  // The plain side covers the other's bounds, so the other is the answer and its spans are shared.
  // Without the IsPlain test, holes in this region would be lost.
  if (IsPlain() && clip == other.bounds_) return other;
  if (other.IsPlain() && clip == bounds_) return *this;
  return Combine(*this, other, clip, RegionOperation::kIntersection);
}

VRegion VRegion::GetXor(const VRegion& other) const {
  return Combine(*this, other, bounds_.GetUnionWith(other.bounds_), RegionOperation::kXor);
}

VRegion VRegion::operator+(const VRegion& other) const {
  const GRect united = bounds_.GetUnionWith(other.bounds_);
  // A rectangle that equals the united bounds already covers both operands, so no merge is needed.
  if (other.IsEmpty() || EqualsRect(united)) return *this;
  if (IsEmpty() || other.EqualsRect(united)) return other;
  return Combine(*this, other, united, RegionOperation::kUnion);
}

VRegion VRegion::operator-(const VRegion& other) const {
  if (!RectsOverlap(bounds_, other.bounds_)) return *this;
  return Combine(*this, other, bounds_, RegionOperation::kDifference);
}

void VRegion::Frame(int32_t distance) {
  // Eroding along one axis and then the other tests the four diagonal neighbours. For (0, 0, 10,
  // 10) and distance 2 this gives (2, 0, 8, 10), then (2, 2, 8, 8), and subtracting it leaves a
  // rim 2 pixels wide. The sign of the distance does not matter, and 0 leaves nothing.
  Subtract(Eroded(Eroded(*this, {distance, 0}), {0, distance}));
}

}  // namespace gvf
