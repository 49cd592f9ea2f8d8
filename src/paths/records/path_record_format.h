// What the reader and the writer of path records agree on.
//
// A record is a 16-bit selector and 24 bytes, all big-endian. A path is a winding-rule record, an
// initial-fill record, and for each sub-path a length record followed by its knot records.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/geometry/double_point.h"
#include "foundation/geometry/rect.h"
#include "paths/model/path_operation.h"

namespace gvf {

inline constexpr int32_t kPathRecordSize = 26;
inline constexpr int32_t kPathRecordBodySize = 24;

enum class PathSelector : int16_t {
  kClosedLength = 0,
  kClosedLinkedKnot = 1,
  kClosedUnlinkedKnot = 2,
  kOpenLength = 3,
  kOpenLinkedKnot = 4,
  kOpenUnlinkedKnot = 5,
  kWindingRule = 6,
  kClipboard = 7,
  kInitialFill = 8,
};

// A length record holds a 16-bit knot count, a component code, a winding code, and a 32-bit count
// for the sub-paths that the first cannot hold.
inline constexpr int32_t kLengthRecordPadding = 14;

// The component code: that the sub-path joins the component before, or the index of a new one's
// operation in this list.
inline constexpr int16_t kJoinsComponentCode = -1;
inline constexpr std::array kOperationOfComponentCode = {
    PathOperation::kExclusiveOr, PathOperation::kUnion, PathOperation::kSubtract,
    PathOperation::kIntersect};

enum class WindingCode : int16_t { kInherited = 0, kEvenOdd = 1, kNonZero = 2 };

// What a length record says besides the count.
struct SubPathHeader {
  bool closed = false;
  bool joinsComponent = false;
  bool nonZeroWinding = false;
  PathOperation operation = PathOperation::kExclusiveOr;
};

// Converts between pixels and stored coordinates, which are fractions of the frame's height or
// width with 24 bits behind the point.
class PathFrame {
 public:
  PathFrame() = default;
  explicit PathFrame(const VRect& frame)
      : scale_(DoublePoint(frame.Size()) * kScaleOfPixel), origin_(frame.TopLeft()) {}

  DoublePoint ToPixels(VPoint stored) const {
    return {stored.v / kFixedUnit * scale_.v + origin_.v,
            stored.h / kFixedUnit * scale_.h + origin_.h};
  }

  // Cuts toward zero and saturates. An axis on which the frame has no extent gives 0.
  VPoint ToStored(DoublePoint point) const {
    const DoublePoint offset = point - origin_;
    return {scale_.v == 0 ? 0 : ToPathFixed(offset.v / scale_.v),
            scale_.h == 0 ? 0 : ToPathFixed(offset.h / scale_.h)};
  }

 private:
  // 30 bits of fraction, in units of 64 frames.
  static constexpr double kFixedUnit = 1 << 30;
  static constexpr double kScaleOfPixel = 64;

  static int32_t ToPathFixed(double value) { return SaturateCast<int32_t>(value * kFixedUnit); }

  DoublePoint scale_;
  DoublePoint origin_;
};

}  // namespace gvf
