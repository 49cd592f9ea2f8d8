// Reading planes into plain areas and writing them back, tile by tile.

#include <bit>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/buffer/vm_accessor.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
namespace {

// What the samples of an area are: see AreaView.
enum class SampleForm { kBits, kBytes, kLevels16, kFloats };

// The order of the tests decides between readings of the same depth. Depth 16 with a sample step
// of 2 is interleaved bytes, but with a step of 1 it is 16-bit levels; depth 32 is likewise bytes
// with a step of 4 and floats with a step of 1. Depth 24 passes with a step of 3 and otherwise
// throws.
SampleForm SampleFormOf(int16_t depth, int32_t sampleStep) {
  if (depth == 1) return SampleForm::kBits;
  if (depth == 8 || depth == 8 * sampleStep) return SampleForm::kBytes;
  if (depth == 16) return SampleForm::kLevels16;
  if (depth == 32) return SampleForm::kFloats;
  ThrowAssertionFailed("depth of an area");
}

// The conversions of one sample form, each written once over the table's routines. Steps are in
// bytes.
template <class Sample>
struct AreaSamples;

// Bytes need no conversion, so both directions are the strided copy. The plane's side is packed
// and has a column step of 1; the area's side brings its own column step, as in the other two
// specialisations.
template <>
struct AreaSamples<uint8_t> {
  static void FromBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstColBytes) {
    kPixelRoutines.copyPlaneStrided(src, dst, rows, cols, srcRowBytes, dstRowBytes, 1, dstColBytes);
  }
  static void ToBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstRowBytes) {
    kPixelRoutines.copyPlaneStrided(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes, 1);
  }
  static uint8_t FromByte(uint8_t value) { return value; }
  static constexpr auto& kFill = kPixelRoutines.fillPlaneStrided;
  static constexpr auto& kSpread = kPixelRoutines.copyPlaneStrided;
};

template <>
struct AreaSamples<uint16_t> {
  static void FromBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstColBytes) {
    kPixelRoutines.convert8To16Strided(src, reinterpret_cast<uint16_t*>(dst), rows, cols,
                                       srcRowBytes, dstRowBytes, 1, dstColBytes);
  }
  static void ToBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstRowBytes) {
    kPixelRoutines.convert16To8Strided(reinterpret_cast<const uint16_t*>(src), dst, rows, cols,
                                       srcRowBytes, dstRowBytes, srcColBytes, 1);
  }
  // A constant tile is filled with this value instead of being converted pixel by pixel, so it has
  // to agree with convert8To16Strided, or tile borders would show in the area.
  static uint16_t FromByte(uint8_t value) { return ConvertSample<uint16_t>(value); }
  static constexpr auto& kFill = kPixelRoutines.fillPlaneStrided16;
  static constexpr auto& kSpread = kPixelRoutines.copyPlaneStrided16;
};

template <>
struct AreaSamples<float> {
  static void FromBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstColBytes) {
    kPixelRoutines.convert8ToFloatStrided(src, reinterpret_cast<float*>(dst), rows, cols,
                                          srcRowBytes, dstRowBytes, 1, dstColBytes);
  }
  static void ToBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstRowBytes) {
    kPixelRoutines.convertFloatTo8Strided(reinterpret_cast<const float*>(src), dst, rows, cols,
                                          srcRowBytes, dstRowBytes, srcColBytes, 1);
  }
  // The fill is handed the bit pattern of the float, not its numeric value: 1.0f goes in as
  // 0x3F800000, where an ordinary conversion would give the integer 1.
  static uint32_t FromByte(uint8_t value) {
    return std::bit_cast<uint32_t>(ConvertSample<float>(value));
  }
  static constexpr auto& kFill = kPixelRoutines.fillPlaneStrided32;
  static constexpr auto& kSpread = kPixelRoutines.copyPlaneStrided32;
};

// The samples of an area, addressed in its own coordinates.
class AreaLayout {
 public:
  // `sampleStep` is the distance between neighbouring samples of one channel, counted in samples,
  // and `step` is a further factor on the column offset in At. The form must be the one
  // SampleFormOf gives for the same depth and sample step.
  AreaLayout(const AreaView& area, int32_t sampleStep, int32_t step, SampleForm form)
      : area_(area), step_(step), form_(form) {
    sampleBytes_ = form == SampleForm::kLevels16 ? 2 : form == SampleForm::kFloats ? 4 : 1;
    sampleStride_ = sampleStep;
  }

  const VRect& Rect() const { return area_.rect; }
  SampleForm Form() const { return form_; }
  ptrdiff_t RowBytes() const { return area_.rowBytes; }
  // Stride counts samples and StrideBytes counts bytes. Three interleaved byte channels give 3 for
  // both, while single floats give 1 and 4.
  ptrdiff_t StrideBytes() const { return sampleStride_ * sampleBytes_; }
  ptrdiff_t Stride() const { return sampleStride_; }
  int32_t SampleBytes() const { return sampleBytes_; }

  // The column offset is worked out in bits and then cut to bytes: at depth 24, two columns on is
  // 48 bits, or 6 bytes. The differences are widened before the multiplication so that large areas
  // do not overflow 32 bits.
  uint8_t* At(int32_t v, int32_t h) const {
    return area_.base + ptrdiff_t{v - area_.rect.top} * area_.rowBytes +
           ((ptrdiff_t{h - area_.rect.left} * area_.depth) >> 3) * step_;
  }
  // For bit areas: the byte of the row that holds column h, and the bit within it.
  uint8_t* BitRowAt(int32_t v, int32_t h) const {
    // Ten columns from the left edge lie in byte 1 of the row, since 10 >> 3 is 1.
    return area_.base + ptrdiff_t{v - area_.rect.top} * area_.rowBytes +
           ((h - area_.rect.left) >> 3);
  }
  int32_t BitOffsetAt(int32_t h) const { return BitOffsetOf(h - area_.rect.left, 1); }

  // Whether the channel can move the samples itself: bytes along rows, one pixel a sample step.
  bool ReachesChannelDirectly(bool transposed) const {
    // Depth 24 with a sample step of 3 qualifies. Depth 8 with a sample step of 3 is also bytes,
    // but goes through an accessor and the strided routines.
    return form_ == SampleForm::kBytes && !transposed && step_ == 1 &&
           area_.depth == 8 * sampleStride_;
  }

 private:
  // The view is copied, but its base still points into the caller's memory, which has to outlive
  // the layout.
  AreaView area_;
  int32_t step_;
  SampleForm form_;
  int32_t sampleBytes_;
  ptrdiff_t sampleStride_;
};

// Calls `work` with the sample type of the form.
template <class Work>
void WithSampleType(SampleForm form, Work work) {
  // The argument passed to `work` is a tag whose type matters and whose value is ignored; the
  // callers pick it up as the template parameter of their lambda.
  switch (form) {
    case SampleForm::kLevels16:
      return work(uint16_t{});
    case SampleForm::kFloats:
      return work(float{});
    // Bit areas do not get here: they allow no edge completion, and the piece functions handle
    // them before choosing a sample type.
    default:
      return work(uint8_t{});
  }
}

void FillAreaRect(const AreaLayout& layout, const VRect& rect, uint8_t value) {
  // Strips around the covered part are often empty, for instance when the area ends inside the
  // plane.
  if (rect.IsEmpty()) return;
  WithSampleType(layout.Form(), [&]<class Sample>(Sample) {
    // The row step is passed in bytes but the column step in samples, unlike the spread below,
    // which takes both in samples.
    AreaSamples<Sample>::kFill(layout.At(rect.top, rect.left), rect.Height(), rect.Width(),
                               layout.RowBytes(), layout.Stride(),
                               AreaSamples<Sample>::FromByte(value));
  });
}

// Copies samples within the area; a step of 0 repeats a sample or a row.
void SpreadAreaSamples(const AreaLayout& layout, const uint8_t* src, uint8_t* dst, int32_t rows,
                       int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t srcStride) {
  if (rows < 1 || cols < 1) return;
  WithSampleType(layout.Form(), [&]<class Sample>(Sample) {
    // Row steps are divided down to samples, so the row bytes must be a multiple of the sample
    // size: 8 bytes of 16-bit levels are a step of 4. A source step of 0 stays 0.
    const ptrdiff_t size = sizeof(Sample);
    AreaSamples<Sample>::kSpread(src, dst, rows, cols, srcRowBytes / size, layout.RowBytes() / size,
                                 srcStride, layout.Stride());
  });
}

// The part of one axis that a read takes from the plane, and where it lands.
struct AxisSpans {
  // The covered span is a place in the area, the source span the pixels that go there. Both have
  // the same length, so one shift leads from source to covered.
  int32_t coveredStart, coveredEnd;
  int32_t sourceStart, sourceEnd;
};

// Finds the overlap of area and plane on one axis. Without an overlap, replicating still needs one
// pixel to spread from, so the nearest plane pixel is placed at the end of the area that faces the
// plane. The other modes, and an empty plane, give no span.
std::optional<AxisSpans> SpansOnAxis(int32_t areaStart, int32_t areaEnd, int32_t boundsStart,
                                     int32_t boundsEnd, int16_t edgeMode) {
  const int32_t start = std::max(areaStart, boundsStart);
  const int32_t end = std::min(areaEnd, boundsEnd);
  if (start < end) return AxisSpans{start, end, start, end};
  if (edgeMode != kAreaEdgeReplicate || boundsStart >= boundsEnd) return std::nullopt;
  // For an area of 450 to 520 over a plane of -30 to 400, pixel 399 lands at 450.
  if (areaStart >= boundsEnd) return AxisSpans{areaStart, areaStart + 1, boundsEnd - 1, boundsEnd};
  // For an area of -200 to -40 before the same plane, pixel -30 lands at -41, the area's last
  // position.
  return AxisSpans{areaEnd - 1, areaEnd, boundsStart, boundsStart + 1};
}

// Completes the area around the covered part `covered`, first left and right of it over its rows,
// then above and below it over the full width.
void CompleteEdges(const AreaLayout& layout, const VRect& covered, int16_t edgeMode) {
  const VRect& area = layout.Rect();
  // The four strips do not overlap. An area of (-5, -5, 60, 45) over a plane of 50 by 40 has 5
  // columns on the left and 10 on the right over 40 rows, and 5 rows of the full 65 columns both
  // above and below.
  const VRect left(covered.top, area.left, covered.bottom, covered.left);
  const VRect right(covered.top, covered.right, covered.bottom, area.right);
  const VRect above(area.top, area.left, covered.top, area.right);
  const VRect below(covered.bottom, area.left, area.bottom, area.right);
  if (edgeMode >= 0) {
    const auto value = static_cast<uint8_t>(edgeMode);
    for (const VRect& strip : {left, right, above, below}) FillAreaRect(layout, strip, value);
    return;
  }
  // A column step of 0 repeats the first covered sample of a row across the strip, while the row
  // step moves on to the next row's own sample.
  SpreadAreaSamples(layout, layout.At(left.top, covered.left), layout.At(left.top, left.left),
                    left.Height(), left.Width(), layout.RowBytes(), 0);
  SpreadAreaSamples(layout, layout.At(right.top, covered.right - 1),
                    layout.At(right.top, right.left), right.Height(), right.Width(),
                    layout.RowBytes(), 0);
  // A row step of 0 repeats the first covered row upwards. That row must already be complete on
  // the left and right, because the corners are copied from its ends.
  SpreadAreaSamples(layout, layout.At(covered.top, area.left), layout.At(above.top, area.left),
                    above.Height(), above.Width(), 0, layout.Stride());
  SpreadAreaSamples(layout, layout.At(covered.bottom - 1, area.left),
                    layout.At(below.top, area.left), below.Height(), below.Width(), 0,
                    layout.Stride());
}

// Where the samples of a plane piece lie in the area: its first, and the steps from one plane row
// and one plane column to the next.
struct PieceInArea {
  uint8_t* first;
  ptrdiff_t rowStep;
  ptrdiff_t columnStep;
};

// When transposed, going down one plane row moves one sample to the right in the area, and going
// one plane column to the right moves down a row. A byte area with 200 bytes a row then has a row
// step of 1 and a column step of 200.
PieceInArea PlacePiece(const AreaLayout& layout, VPoint areaCorner, bool transposed) {
  if (transposed) {
    return {layout.At(areaCorner.v, areaCorner.h), layout.StrideBytes(), layout.RowBytes()};
  }
  return {layout.At(areaCorner.v, areaCorner.h), layout.RowBytes(), layout.StrideBytes()};
}

// The exchange undoes itself, so the same function also leads from area coordinates back to the
// plane.
VRect ToArea(const VRect& planeRect, bool transposed) {
  return transposed ? VRect(planeRect.left, planeRect.top, planeRect.right, planeRect.bottom)
                    : planeRect;
}

void ReadPiece(const PixelPlane& plane, const AreaLayout& layout, const VRect& piece, VPoint shift,
               bool transposed) {
  // The shift is in area coordinates, so it is added after the exchange. It is nonzero when a
  // replicated pixel is taken from beyond the area.
  const VRect target = ToArea(piece, transposed) + shift;
  if (layout.Form() != SampleForm::kBits) {
    // A constant piece is filled without opening its pixels. Bit areas skip this because the fills
    // write whole samples.
    if (const auto value = plane.IsConstantIn(piece, /*scanPages=*/false)) {
      return FillAreaRect(layout, target, *value);
    }
  }
  if (layout.ReachesChannelDirectly(transposed)) {
    plane.Channel().ReadPixels(SwapRectAxes(piece), layout.At(target.top, target.left),
                               layout.RowBytes(), layout.Stride());
    return;
  }
  CVMAccessor accessor(plane, piece);
  const uint8_t* pixels = accessor.GetBase();
  const ptrdiff_t pixelRowBytes = accessor.GetRowBytes();
  if (layout.Form() == SampleForm::kBits) {
    return kPixelRoutines.thresholdToBits8(
        pixels, layout.BitRowAt(target.top, target.left), piece.Height(), piece.Width(),
        layout.BitOffsetAt(target.left), pixelRowBytes, layout.RowBytes());
  }
  // The piece is walked in plane order in either orientation; the two steps alone decide whether
  // it lands upright or transposed.
  const PieceInArea place = PlacePiece(layout, target.TopLeft(), transposed);
  WithSampleType(layout.Form(), [&]<class Sample>(Sample) {
    AreaSamples<Sample>::FromBytes(pixels, place.first, piece.Height(), piece.Width(),
                                   pixelRowBytes, place.rowStep, place.columnStep);
  });
}

// Takes no shift, because a write is clipped to the plane and the coordinates of both sides then
// agree apart from the exchange.
void WritePiece(const AreaLayout& layout, PixelPlane& plane, const VRect& piece, bool transposed) {
  const VRect source = ToArea(piece, transposed);
  if (layout.ReachesChannelDirectly(transposed)) {
    return plane.Channel().WritePixels(SwapRectAxes(piece), layout.At(source.top, source.left),
                                       layout.RowBytes(), layout.Stride());
  }
  CVMDirtyPtr accessor(plane, piece);
  uint8_t* pixels = accessor.GetWritableBase();
  const ptrdiff_t pixelRowBytes = accessor.GetRowBytes();
  if (layout.Form() == SampleForm::kBits) {
    kPixelRoutines.expandBitsTo8(layout.BitRowAt(source.top, source.left), pixels, piece.Height(),
                                 piece.Width(), layout.BitOffsetAt(source.left), layout.RowBytes(),
                                 pixelRowBytes);
  } else {
    const PieceInArea place = PlacePiece(layout, source.TopLeft(), transposed);
    WithSampleType(layout.Form(), [&]<class Sample>(Sample) {
      AreaSamples<Sample>::ToBytes(place.first, pixels, piece.Height(), piece.Width(),
                                   place.rowStep, place.columnStep, pixelRowBytes);
    });
  }
  // Comes after the conversion, once the piece's new pixels are in place.
  accessor.WriteBack();
}

}  // namespace

// Reads in area coordinates: the plane's bounds are exchanged first if needed, the spans of both
// axes give the covered part, the tiles fill it, and the edges are completed from it.
void ReadArea(const PixelPlane& plane, const AreaView& area, int32_t sampleStep, int16_t edgeMode,
              int32_t step, bool transposed, bool progress) {
  const SampleForm form = SampleFormOf(area.depth, sampleStep);
  // A bit area takes no edge rule and no exchange of axes. This is checked before the empty
  // rectangle returns, so a wrong combination throws even when there is nothing to read.
  if (form == SampleForm::kBits) Require(!transposed && edgeMode == kAreaEdgeLeave);
  if (area.rect.IsEmpty()) return;
  const AreaLayout layout(area, sampleStep, step, form);
  const VRect bounds = ToArea(plane.GetBounds(), transposed);

  const auto rows =
      SpansOnAxis(area.rect.top, area.rect.bottom, bounds.top, bounds.bottom, edgeMode);
  const auto columns =
      SpansOnAxis(area.rect.left, area.rect.right, bounds.left, bounds.right, edgeMode);
  // One missing axis is enough for the area to miss the plane. A fill then covers the whole area;
  // otherwise its memory stays as it was, also when replicating from an empty plane.
  if (!rows || !columns) {
    if (edgeMode >= 0) FillAreaRect(layout, area.rect, static_cast<uint8_t>(edgeMode));
    return;
  }
  const VRect covered(rows->coveredStart, columns->coveredStart, rows->coveredEnd,
                      columns->coveredEnd);
  const VRect source(rows->sourceStart, columns->sourceStart, rows->sourceEnd, columns->sourceEnd);
  // An area of columns 450 to 520 beside a plane that ends at 400 has covered column 450 and
  // source column 399, so the shift is 51 columns.
  const VPoint shift = covered.TopLeft() - source.TopLeft();

  // The walker wants plane coordinates, so the source is exchanged back. Its own progress is off
  // because the loop ticks for itself.
  TileAreaWalker walker = plane.TileWalker(ToArea(source, transposed), /*progress=*/false);
  for (VRect piece; walker.Next(piece);) {
    if (progress) TickProgress();
    ReadPiece(plane, layout, piece, shift, transposed);
  }
  // Has to follow the tiles, since replicating copies samples they have just written.
  if (covered != area.rect && edgeMode != kAreaEdgeLeave) CompleteEdges(layout, covered, edgeMode);
  if (progress) TickProgress();
}

void WriteArea(const AreaView& area, PixelPlane& plane, int32_t sampleStep, int32_t step,
               bool transposed, bool progress) {
  const SampleForm form = SampleFormOf(area.depth, sampleStep);
  if (form == SampleForm::kBits) Require(!transposed);
  // Samples of the area that lie outside the plane are ignored, so no edge mode is needed here.
  const VRect inside = ToArea(plane.GetBounds(), transposed) & area.rect;
  if (inside.IsEmpty()) return;
  const AreaLayout layout(area, sampleStep, step, form);

  TileAreaWalker walker = plane.TileWalker(ToArea(inside, transposed), /*progress=*/false);
  for (VRect piece; walker.Next(piece);) {
    if (progress) TickProgress();
    WritePiece(layout, plane, piece, transposed);
  }
  if (progress) TickProgress();
}

}  // namespace gvf
