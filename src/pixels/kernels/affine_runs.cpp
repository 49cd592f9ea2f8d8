/*
 * Samples a source along straight lines in fixed point, and scans pairs of polygon edges to
 * texture or fill the span between them on each row. The public run functions are instances of one
 * template that differ in sample types, conversion and clipping. The textured scanners turn two
 * edges into a span, let a chooser pick the run for it, then advance the caller's edges in place.
 * The flat fills follow the same pixel centre rule but step their own copies of the edges.
 */
#include "pixels/kernels/affine_runs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "foundation/math/saturate.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// Limits the drift of the fixed-point walk. A step within range is off by less than 1.5/65536, so
// over 250 samples the position strays by less than 0.006 of a sample.
constexpr int32_t kLongestRun = 250;

struct Same {
  template <class T>
  static T Apply(T value) {
    return value;
  }
};

struct Widen {
  static uint16_t Apply(uint8_t value) { return Widen8To16Sample(value); }
};

struct Narrow {
  static uint8_t Apply(uint16_t value) { return Narrow16To8Sample(value); }
};

// A 16.16 position that steps as unsigned words do.
struct FixedWalk {
  // Unsigned words wrap on overflow, where signed addition would be undefined. Negative steps
  // still work, as adding their two's complement subtracts.
  uint32_t x, y, dx, dy;

  // The cast back to signed makes the shift round down: a position of -0.5 gives column -1, not 0,
  // so the clip test sees it as outside.
  int32_t Column() const { return static_cast<int32_t>(x) >> 16; }
  int32_t Row() const { return static_cast<int32_t>(y) >> 16; }
  void Step() {
    x += dx;
    y += dy;
  }
};

template <class Src, class Dst, class Convert, bool kClip>
void AffineRun(float x, float y, float dx, float dy, const void* src, void* dst,
               const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  Dst* out = static_cast<Dst*>(dst);
  // The first half goes through recursion and the loop keeps the second. A count of 600 becomes
  // two halves of 300, each of which splits again, giving four walks of 150 samples.
  while (count > kLongestRun) {
    const int32_t half = count >> 1;
    AffineRun<Src, Dst, Convert, kClip>(x, y, dx, dy, src, out, bounds, half, srcRowBytes);
    count -= half;
    out += half;
    // The new start is computed in double from the float position, not taken from the end of the
    // fixed-point walk, so the drift of one half does not carry into the next.
    x = static_cast<float>(double{x} + double{dx} * half);
    y = static_cast<float>(double{y} + double{dy} * half);
  }
  FixedWalk walk{static_cast<uint32_t>(FloatToFixed16(x)), static_cast<uint32_t>(FloatToFixed16(y)),
                 static_cast<uint32_t>(FloatToFixed16(dx)),
                 static_cast<uint32_t>(FloatToFixed16(dy))};
  const auto* source = static_cast<const Src*>(src);
  const auto at = [&] {
    return Convert::Apply(RowOf(source, walk.Row(), srcRowBytes)[walk.Column()]);
  };
  // The unclipped form does not read `bounds`; keeping the positions within the source is up to
  // the caller.
  if constexpr (!kClip) {
    for (int32_t i = 0; i < count; ++i, walk.Step()) out[i] = at();
  } else {
    const auto inside = [&] {
      return walk.Row() >= 0 && walk.Row() < bounds->rows && walk.Column() >= 0 &&
             walk.Column() < bounds->cols;
    };
    int32_t i = 0;
    // A straight walk that does not wrap meets a rectangle in one stretch at most, so the first
    // sample outside after it ends the work. The index counts skipped samples too, which keeps the
    // written ones in their places and leaves the rest of the destination as it was.
    for (; i < count && !inside(); ++i) walk.Step();
    for (; i < count && inside(); ++i, walk.Step()) out[i] = at();
  }
}

// Where a textured span starts, and how it steps.
struct Span {
  // Both columns are inclusive. The source position belongs to the centre of the left one, and the
  // steps are per column.
  int32_t left;
  int32_t right;
  float u, v, du, dv;
};

std::optional<Span> SpanOfRow(const TexturedEdge& a, const TexturedEdge& b, int32_t lastColumn) {
  // The order is decided anew for each row, so edges may be given either way round and may cross
  // on the way down.
  const TexturedEdge& l = b.x < a.x ? b : a;
  const TexturedEdge& r = b.x < a.x ? a : b;
  // A column counts when its centre, at column + 0.5, lies between the edges or on one of them:
  // edges at 2.3 and 5.7 give ceil(1.8) = 2 to floor(5.2) = 5.
  const int32_t left = std::max(SaturateCast<int32_t>(std::ceil(l.x - 0.5f)), 0);
  const int32_t right = std::min(SaturateCast<int32_t>(std::floor(r.x - 0.5f)), lastColumn);
  if (left > right) return std::nullopt;
  // Edges that coincide would divide by zero. They leave a column only when its centre lies
  // exactly on them, and then the offset below is 0 and the slope has no effect.
  const float k = r.x == l.x ? 1.0f : 1.0f / (r.x - l.x);
  const float du = (r.u - l.u) * k;
  const float dv = (r.v - l.v) * k;
  // Moves the source position from the edge to the first centre drawn. This also makes up for
  // columns cut off at 0: an edge at -3 gives an offset of 3.5.
  const float offset = static_cast<float>(left) + 0.5f - l.x;
  return Span{left, right, l.u + du * offset, l.v + dv * offset, du, dv};
}

void Advance(TexturedEdge& edge) {
  edge.x += edge.dx;
  edge.u += edge.du;
  edge.v += edge.dv;
}

// Outcodes of a source position against the bounds.
constexpr int32_t kAbove = 8, kBelow = 4, kLeftOf = 1, kRightOf = 2;

// Each bit stands for one side, so a bit shared by two positions means that both lie beyond the
// same side.
int32_t OutcodeOf(float u, float v, const RunBounds& bounds) {
  return (v < 0 ? kAbove : 0) | (v >= static_cast<float>(bounds.rows) ? kBelow : 0) |
         (u < 0 ? kLeftOf : 0) | (u >= static_cast<float>(bounds.cols) ? kRightOf : 0);
}

template <class Choose>
void ScanSpans(const void* src, void* dst, const RunBounds* bounds, TexturedEdge* edgeA,
               TexturedEdge* edgeB, int32_t lastColumn, int32_t rows, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int32_t sampleShift, Choose choose) {
  auto* row = static_cast<uint8_t*>(dst);
  for (int32_t y = 0; y < rows; ++y, row += dstRowBytes) {
    if (const auto span = SpanOfRow(*edgeA, *edgeB, lastColumn)) {
      if (const AffineRunRoutine run = choose(*span)) {
        // The shift turns a column into bytes: column 10 of 4-byte samples starts 40 bytes in. The
        // added 1 counts the right column.
        run(span->u, span->v, span->du, span->dv, src, row + (ptrdiff_t{span->left} << sampleShift),
            bounds, span->right - span->left + 1, srcRowBytes);
      }
    }
    // The edges advance even when the row had no span or no run, or later rows would use the wrong
    // positions. On return they stand at the row after the last one scanned.
    Advance(*edgeA);
    Advance(*edgeB);
  }
}

template <class Sample>
void FillSpans(double x1, double dx1, double x2, double dx2, Sample* dst, const VRect& clip,
               Sample value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow) {
  const ptrdiff_t rowStep = AlignedStride<Sample>(dstRowBytes);
  // `dst` belongs to row clip.top, so a first row of 12 under a top of 10 starts two strides in.
  // Rows are not clipped here: the caller must keep them within the destination.
  auto* row = reinterpret_cast<uint8_t*>(dst) + ptrdiff_t{firstRow - clip.top} * rowStep;
  for (int32_t y = 0; y < rows; ++y, row += rowStep) {
    // The slopes swap along with the positions, so each edge stays on its own line after a
    // crossing.
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(dx1, dx2);
    }
    // The right column of `clip` can itself be filled, as the count below includes both ends.
    const int32_t left = std::max(SaturateCast<int32_t>(std::ceil(x1 - 0.5)), clip.left);
    const int32_t right = std::min(SaturateCast<int32_t>(std::floor(x2 - 0.5)), clip.right);
    if (left <= right) {
      Sample* first = reinterpret_cast<Sample*>(row) + (left - clip.left);
      const int32_t count = right - left + 1;
      if constexpr (sizeof(Sample) == 1) {
        routines::FillBytes(first, size_t(count), value);
      } else if constexpr (sizeof(Sample) == 2) {
        routines::FillRun16(first, count, value);
      } else {
        routines::FillRun32(first, count, value);
      }
    }
    x1 += dx1;
    x2 += dx2;
  }
}

}  // namespace

// The product is formed in double because a float has too few bits for 16 fraction bits beside a
// large whole part. A 16.16 word holds -32768 to just under 32768, so the cast must saturate
// positions beyond that. As an example, 1.5 becomes 98304.
int32_t FloatToFixed16(float value) {
  constexpr double kOne = 65536;
  return SaturateCast<int32_t>(double{value} * kOne + 0.5);
}

// `bounds` is accepted only to fit the shared routine type, which lets a scanner take any of these
// runs.
void AffineRun8(float x, float y, float dx, float dy, const void* src, void* dst,
                const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint8_t, uint8_t, Same, false>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun8Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint8_t, uint8_t, Same, true>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun8To16(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint8_t, uint16_t, Widen, false>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun8To16Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                        const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint8_t, uint16_t, Widen, true>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun16To8(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint16_t, uint8_t, Narrow, false>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun16To8Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                        const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint16_t, uint8_t, Narrow, true>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun16(float x, float y, float dx, float dy, const void* src, void* dst,
                 const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint16_t, uint16_t, Same, false>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun16Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                     const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint16_t, uint16_t, Same, true>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun32(float x, float y, float dx, float dy, const void* src, void* dst,
                 const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint32_t, uint32_t, Same, false>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}
void AffineRun32Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                     const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes) {
  AffineRun<uint32_t, uint32_t, Same, true>(x, y, dx, dy, src, dst, bounds, count, srcRowBytes);
}

// The chooser ignores the span, so `run` handles every row that has one, and `bounds` is merely
// handed on to it.
void ScanTexturedSpans(AffineRunRoutine run, const void* src, void* dst, const RunBounds* bounds,
                       TexturedEdge* edgeA, TexturedEdge* edgeB, int32_t lastColumn, int32_t rows,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t sampleShift) {
  ScanSpans(src, dst, bounds, edgeA, edgeB, lastColumn, rows, srcRowBytes, dstRowBytes, sampleShift,
            [run](const Span&) { return run; });
}

void ScanTexturedSpansClip(AffineRunRoutine run, AffineRunRoutine clippedRun, const void* src,
                           void* dst, const RunBounds* bounds, TexturedEdge* edgeA,
                           TexturedEdge* edgeB, int32_t lastColumn, int32_t rows,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t sampleShift) {
  ScanSpans(src, dst, bounds, edgeA, edgeB, lastColumn, rows, srcRowBytes, dstRowBytes, sampleShift,
            [&](const Span& span) -> AffineRunRoutine {
              // The last sample lies one step fewer than the count from the first: columns 2 to 5
              // are four samples but three steps.
              const auto length = static_cast<float>(span.right - span.left);
              const int32_t start = OutcodeOf(span.u, span.v, *bounds);
              const int32_t end =
                  OutcodeOf(span.u + span.du * length, span.v + span.dv * length, *bounds);
              // With a shared bit the whole line lies beyond that side, and the null run skips the
              // row. With both codes 0 the line between lies inside as well, since a rectangle is
              // convex. Other pairs may cross the bounds or just pass a corner, which the clipped
              // run settles sample by sample.
              if ((start & end) != 0) return nullptr;
              return (start | end) != 0 ? clippedRun : run;
            });
}

// The edges come by value, so the caller's copies do not move. To go on with a further band, the
// caller has to advance them by `rows` times their slopes.
void FillSpans8(double x1, double dx1, double x2, double dx2, uint8_t* dst, const VRect& clip,
                uint8_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow) {
  FillSpans(x1, dx1, x2, dx2, dst, clip, value, rows, dstRowBytes, firstRow);
}

void FillSpans16(double x1, double dx1, double x2, double dx2, uint16_t* dst, const VRect& clip,
                 uint16_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow) {
  FillSpans(x1, dx1, x2, dx2, dst, clip, value, rows, dstRowBytes, firstRow);
}

void FillSpans32(double x1, double dx1, double x2, double dx2, uint32_t* dst, const VRect& clip,
                 uint32_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow) {
  FillSpans(x1, dx1, x2, dx2, dst, clip, value, rows, dstRowBytes, firstRow);
}

}  // namespace gvf::kernels
