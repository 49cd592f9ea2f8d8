#include "pixels/transform/engine/plane_skew.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/buffer/vm_accessor.h"

namespace gvf {
namespace {

// Lines moved together, so that a strip of the source fits a small accessor.
constexpr int32_t kStripLines = 64;
// What a sample reads around its position, and the weights of the two it mixes.
constexpr int32_t kTapsBefore = 1;
constexpr int32_t kTapsAfter = 2;
constexpr int32_t kWeightShift = 8;
constexpr int32_t kWeightOne = 1 << kWeightShift;

// One strip of lines seen along the moving axis: `along` counts positions on a line, `across`
// the lines.
struct StripView {
  const uint8_t* base;
  ptrdiff_t alongStep;
  ptrdiff_t acrossStep;
  int32_t first;   // The first position held.
  int32_t length;  // Positions held, at least one.

  uint8_t At(int32_t line, int32_t position) const {
    const int32_t held = std::clamp(position - first, 0, length - 1);
    return base[ptrdiff_t{line} * acrossStep + ptrdiff_t{held} * alongStep];
  }
};

// Between two pixels the weights are whole 1/256ths that sum to one, so that a shear moves a
// line's total without losing or gaining it beyond rounding.
uint8_t Sample(const StripView& view, int32_t line, double position, bool interpolate) {
  if (!interpolate) return view.At(line, FloorToInt32(position + 0.5));
  const int32_t whole = FloorToInt32(position);
  const int32_t after =
      std::clamp(FloorToInt32((position - std::floor(position)) * kWeightOne + 0.5), 0, kWeightOne);
  const int32_t sum =
      (kWeightOne - after) * view.At(line, whole) + after * view.At(line, whole + 1);
  return static_cast<uint8_t>((sum + kWeightOne / 2) >> kWeightShift);
}

// The span of `bounds` along the moving axis, as [first, end).
struct Span {
  int32_t first;
  int32_t end;
};

// Source positions that a strip reads, limited to the source: at least its nearest position.
Span ReadSpan(Span wanted, Span source) {
  const int32_t first = std::clamp(wanted.first, source.first, source.end - 1);
  const int32_t last = std::clamp(wanted.end - 1, source.first, source.end - 1);
  return {first, last + 1};
}

void Skew(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
          SkewGeometry geometry, bool interpolate, bool columnsMove) {
  RequireNonNull(source.get());
  RequireNonNull(destination.get());
  const VRect bounds = source->GetBounds();
  if (rect.IsEmpty() || bounds.IsEmpty()) return;
  const Span lines = columnsMove ? Span{rect.left, rect.right} : Span{rect.top, rect.bottom};
  const Span positions = columnsMove ? Span{rect.top, rect.bottom} : Span{rect.left, rect.right};
  const Span sourceAlong =
      columnsMove ? Span{bounds.top, bounds.bottom} : Span{bounds.left, bounds.right};
  const Span sourceAcross =
      columnsMove ? Span{bounds.left, bounds.right} : Span{bounds.top, bounds.bottom};
  const auto shiftAt = [&](int32_t line) { return geometry.slope * (line - geometry.anchor); };

  for (int32_t stripFirst = lines.first; stripFirst < lines.end; stripFirst += kStripLines) {
    const int32_t stripEnd = std::min(stripFirst + kStripLines, lines.end);
    const double lowShift = std::min(shiftAt(stripFirst), shiftAt(stripEnd - 1));
    const double highShift = std::max(shiftAt(stripFirst), shiftAt(stripEnd - 1));
    const Span along = ReadSpan({positions.first + FloorToInt32(lowShift) - kTapsBefore - 1,
                                 positions.end + CeilToInt32(highShift) + kTapsAfter + 1},
                                sourceAlong);
    const Span across = ReadSpan({stripFirst, stripEnd}, sourceAcross);
    const VRect readRect = columnsMove ? VRect(along.first, across.first, along.end, across.end)
                                       : VRect(across.first, along.first, across.end, along.end);
    CVMAccessor input(source, readRect);
    const ptrdiff_t inRowBytes = input.GetRowBytes();
    const StripView view{input.GetBase(), columnsMove ? inRowBytes : 1,
                         columnsMove ? 1 : inRowBytes, along.first, along.end - along.first};

    const VRect writeRect = columnsMove ? VRect(rect.top, stripFirst, rect.bottom, stripEnd)
                                        : VRect(stripFirst, rect.left, stripEnd, rect.right);
    CVMDirtyPtr output(destination, writeRect);
    uint8_t* out = output.GetWritableBase();
    const ptrdiff_t outRowBytes = output.GetRowBytes();
    for (int32_t line = stripFirst; line < stripEnd; ++line) {
      const int32_t held = std::clamp(line, across.first, across.end - 1) - across.first;
      const double shift = shiftAt(line);
      for (int32_t position = positions.first; position < positions.end; ++position) {
        const ptrdiff_t row = columnsMove ? position - rect.top : line - stripFirst;
        const ptrdiff_t column = columnsMove ? line - stripFirst : position - rect.left;
        out[row * outRowBytes + column] = Sample(view, held, position + shift, interpolate);
      }
    }
    output.WriteBack();
  }
}

}  // namespace

void SkewPlaneVertically(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, SkewGeometry geometry, bool interpolate) {
  Skew(source, destination, rect, geometry, interpolate, /*columnsMove=*/true);
}

void SkewPlaneHorizontally(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& rect, SkewGeometry geometry, bool interpolate) {
  Skew(source, destination, rect, geometry, interpolate, /*columnsMove=*/false);
}

}  // namespace gvf
