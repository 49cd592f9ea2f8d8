#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/geometry/rect.h"

namespace gvf {

// Which pixels a merge of two regions keeps, one bit for each class: 1 in neither, 2 only in the
// first, 4 only in the second, 8 in both.
enum class RegionOperation : uint8_t {
  kDifference = 2,
  kXor = 6,
  kIntersection = 8,
  kUnion = 14,
};

enum class EdgeRounding { kFloor = 0, kNearest = 1, kCeiling = 2 };

// A set of pixels; a value that is cheap to copy. A plain region is just its bounds and allocates
// nothing. Any other shares an immutable array of row spans.
//
// The spans are one record for each band of equal rows, from the top of the bounds to their bottom:
// {height, run count, run lengths...}. Runs start at the left of the bounds and alternate outside,
// inside; what follows the last one is inside when their count is odd. The form is canonical (tight
// bounds, no equal neighbours, no spans for a rectangle), so non-empty regions with the same pixels
// compare equal.
class VRegion {
 public:
  VRegion() = default;

  // Implicit, since every rectangle is a region. An empty one is kept as it is.
  VRegion(const GRect& rect) : bounds_(rect) {}

  // The pixels within `bounds` that the operation keeps.
  static VRegion Combine(const VRegion& first, const VRegion& second, const GRect& bounds,
                         RegionOperation operation);

  const GRect& Bounds() const { return bounds_; }
  bool IsEmpty() const { return bounds_.IsEmpty(); }
  bool IsPlain() const { return spans_ == nullptr; }

  // The band records; none for a plain region.
  std::span<const uint32_t> Spans() const { return spans_ ? *spans_ : std::span<const uint32_t>(); }

  // Bytes of the records and one word for their share count.
  size_t SpanArraySize() const { return Spans().size_bytes() + sizeof(uint32_t); }

  void Swap(VRegion& other) noexcept { std::swap(*this, other); }

  bool EqualsRect(const GRect& rect) const { return IsPlain() && bounds_ == rect; }
  bool operator==(const VRegion& other) const;

  // An order for sorting; it says nothing of containment.
  bool operator<(const VRegion& other) const;

  void Offset(GPoint delta) { bounds_ += delta; }
  void OffsetBack(GPoint delta) { bounds_ -= delta; }
  [[nodiscard]] VRegion OffsetCopy(GPoint delta) const { return {bounds_ + delta, spans_}; }

  // Whether any pixel is shared.
  bool Intersects(const GRect& rect) const;
  bool IntersectsRegion(const VRegion& other) const;

  // Whether every pixel is inside, which holds for anything empty.
  bool Contains(const GRect& rect) const;
  bool ContainsRegion(const VRegion& other) const;
  bool ContainsPoint(GPoint point) const;

  void Intersect(const VRegion& other) { *this = GetIntersection(other); }
  void Union(const VRegion& other) { *this = *this + other; }
  void Subtract(const VRegion& other) { *this = *this - other; }
  void Xor(const VRegion& other);

  // A plain region that misses the rectangle is left with inverted bounds, not with zeros.
  void IntersectRect(const GRect& rect);
  void UnionRect(const GRect& rect) { Union(rect); }
  void SubtractRect(const GRect& rect) { Subtract(rect); }
  void XorRect(const GRect& rect) { Xor(rect); }

  [[nodiscard]] VRegion GetIntersection(const VRegion& other) const;
  [[nodiscard]] VRegion GetXor(const VRegion& other) const;
  VRegion operator+(const VRegion& other) const;
  VRegion operator-(const VRegion& other) const;

  // Keeps only the rim: drops each pixel whose four diagonal neighbours at `distance` are inside.
  void Frame(int32_t distance);

  // Scales about the origin. `limit` is the caller's scaled bounds, made at least one pixel large:
  // a plain region becomes it, and a reduced one is clipped to it. Enlarging rounds each edge by
  // `rounding`; reducing takes the factor to within 0.1% and keeps every pixel that is touched.
  // A factor that is not positive empties the region.
  void Scale(double factor, EdgeRounding rounding, GRect limit);

 private:
  friend class VRegionBuilder;

  using SharedSpans = std::shared_ptr<const std::vector<uint32_t>>;

  VRegion(const GRect& bounds, SharedSpans spans) : bounds_(bounds), spans_(std::move(spans)) {}

  GRect bounds_;
  SharedSpans spans_;
};

// Each edge times `factor`, rounded; kNearest takes halves away from zero.
GRect ScaleRectRounded(const GRect& rect, double factor, EdgeRounding rounding);

}  // namespace gvf
