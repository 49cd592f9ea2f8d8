/*
 * Prepares a channel and writes it in two passes over its pixels. Each Prepare method hands
 * Measure a function that fills a plane; Measure settles the compression and the stored length,
 * and counts the packed rows if there is a table. The length can thus be written ahead of the
 * data, for which WriteRows asks the same function again, strip by strip. No pixels are kept in
 * between, so a layer or document that was prepared must outlive the writing and stay unchanged
 * until then.
 */
#include "format/layers/layer_channel_data.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "format/file/file_header.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/tile/mask_plane.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int32_t kMaxStripBytes = 0x100000;

// Whole rows of tiles, where the width allows.
int32_t StripHeight(const GRect& bounds) {
  if (bounds.Area() <= kMaxStripBytes) return bounds.Height();
  const int32_t rows = std::max(kMaxStripBytes / bounds.Width(), 1);
  const int32_t tileRows = TiledChannel::GetTileSize().y;
  // A strip that ended inside a row of tiles would have those tiles read twice. At a width of 5000
  // the limit allows 209 rows; if tiles were 64 rows high, that would become 192. A strip lower
  // than one tile is left as it is.
  return rows < tileRows ? rows : rows - rows % tileRows;
}

void ReadUserMask(const CLayer& layer, bool renderVectorMask, MaskPlane& plane) {
  if (layer.HasLayerMask()) return layer.ReadLayerMask(plane);
  // Stays as it is where there is neither a layer mask nor a vector mask to render, as for a bare
  // adjustment layer.
  plane.SetConstant(255);
  if (IsVectorMaskRendered(layer, renderVectorMask)) layer.RenderVectorMask(plane);
}

void ReadMattedComposite(const CImage& document, int32_t channel, MaskPlane& plane) {
  struct Matte {
    uint8_t value;
    MatteLoop<uint8_t> apply;
  };
  const MatteKind kind = document.GetColorSpace()->GetMatteKind(channel, MatteKind::kWhite);
  if (kind == MatteKind::kNone) return document.GetCompositeChannel(plane, channel);
  const Matte matte = kind == MatteKind::kBlack  ? Matte{0, kBlendLoops.premultiplyBlack8}
                      : kind == MatteKind::kGray ? Matte{128, kBlendLoops.premultiplyGray8}
                                                 : Matte{255, kBlendLoops.premultiplyWhite8};

  const GRect& bounds = plane.GetBounds();
  StScratchMaskPlane transparency(bounds);
  document.GetCompositeChannel(transparency, kTransparencyIndex);
  // Nothing of the colours would show, so they are not even fetched.
  if (transparency.IsConstantValue(0)) return plane.SetConstant(matte.value);
  document.GetCompositeChannel(plane, channel);
  // Opaque pixels are the same with or without a matte.
  if (transparency.IsConstantValue(255)) return;

  uint8_t* colors = plane.GetBase();
  // Works in place: the colours are both source and destination. A transparency of 0 leaves the
  // matte's value and 255 the colour itself.
  matte.apply(colors, colors, transparency.GetBaseKeepConstant(), bounds.Height(), bounds.Width(),
              plane.GetRowBytes(), plane.GetRowBytes(), transparency.GetRowBytes());
}

}  // namespace

// A layer mask goes first: both would need the same channel, so the vector mask is rendered only
// where there is none.
bool IsVectorMaskRendered(const CLayer& layer, bool renderVectorMask) {
  return renderVectorMask && layer.HasActiveVectorMask() && !layer.HasLayerMask();
}

// An adjustment layer counts even without a mask. Its bounds are then empty, and its channel has
// the length of the compression word alone.
bool NeedsUserMask(const CLayer& layer, bool renderVectorMask) {
  return layer.HasLayerMask() || IsVectorMaskRendered(layer, renderVectorMask) ||
         (renderVectorMask && layer.GetLayerType() == LayerType::kAdjustment);
}

GRect GetUserMaskBounds(const CLayer& layer, bool renderVectorMask) {
  if (layer.HasLayerMask()) return layer.GetLayerMaskBounds();
  if (!IsVectorMaskRendered(layer, renderVectorMask)) return {};

  VRect pathBounds;
  bool inverted = false;
  layer.GetVectorMask()->GetIntegerBounds(pathBounds, inverted);
  // A path may be far larger than any channel can be, or than any reader of the document looks
  // at. What lies more than the document's own width or height beyond it is left to the default
  // colour, so that the mask costs at most a few times the document.
  const GRect document = layer.GetDocumentBounds();
  // Taken in 64 bits, so that the sums cannot overflow. A document 1000 wide and 500 high at the
  // origin reaches from -1000 to 2000 across and from -500 to 1000 down.
  const GRect reach = GRect::FromEdges(
      int64_t{document.left} - document.Width(), int64_t{document.top} - document.Height(),
      int64_t{document.right} + document.Width(), int64_t{document.bottom} + document.Height());
  GRect bounds = SwapRectAxes(pathBounds);
  const bool fitsChannel = bounds.Width() <= kMaxImageSide && bounds.Height() <= kMaxImageSide;
  // Cutting only shrinks the bounds, so a path that fits a channel still fits after it. A larger
  // one might not fit when cut to the reach, which is three documents wide and high, and is cut to
  // the document itself.
  bounds &= fitsChannel ? reach : document;
  return bounds.IsEmpty() ? GRect() : bounds;
}

// Rendered vector masks may lie partly outside the document; the area grows to take them in. Layer
// masks do not count here.
GRect GetVectorMaskReadArea(const CImage& document) {
  GRect area = document.GetBounds();
  for (const CLayer* layer : document.GetLayers()) {
    if (IsVectorMaskRendered(*layer, true)) area.UnionWith(GetUserMaskBounds(*layer, true));
  }
  return area;
}

GRect GetRecordBounds(const CLayer& layer, bool renderVectorMask) {
  if (!layer.HasPixels()) return {};
  if (layer.GetLayerType() != LayerType::kAdjustment) return layer.GetBounds();
  // An adjustment layer takes the bounds of its mask as its own, so its record is empty if it has
  // none.
  return GetUserMaskBounds(layer, renderVectorMask);
}

GRect GetStoredChannelBounds(const CLayer& layer, int32_t id, bool renderVectorMask) {
  if (IsMaskChannel(id))
    return GetUserMaskBounds(layer, renderVectorMask && id == kUserMaskChannel);
  return GetRecordBounds(layer, renderVectorMask);
}

// A lower bound found without reading a pixel. At 3 by 100, raw rows take 300 bytes and packed
// ones at least (2 + 2) * 100 = 400 with their counts, so the result is 302 with the compression
// word.
int64_t LayerChannelData::LeastStoredLength(const GRect& bounds, ChannelCompression compression) {
  if (bounds.IsEmpty()) return kCompressionWordSize;
  // The sizes lie among the rows, and no length is settled for this kind before writing.
  if (compression == ChannelCompression::kPackBitsInlineCounts) return kUnknownLength;
  int64_t dataLength = bounds.Area();
  if (compression == ChannelCompression::kPackBits) {
    // Rows are packed in pieces that no code spans, and no piece packs smaller than one of a single
    // byte; raw rows are taken where packed ones would not be smaller.
    uint32_t leastRow = 0;
    kPixelRoutines.packBitsConstantRowSizes(&leastRow, 1, bounds.Width());
    const int64_t leastPacked = (int64_t{leastRow} + int64_t{sizeof(uint16_t)}) * bounds.Height();
    dataLength = std::min(dataLength, leastPacked);
  }
  return kCompressionWordSize + dataLength;
}

void LayerChannelData::Read(SReadStream& stream) {
  id_ = stream.ReadInt16();
  storedLength_ = stream.ReadUInt32();
}

void LayerChannelData::WriteInfo(SWriteStream& stream) const {
  stream.WriteInt16(static_cast<int16_t>(id_));
  // The cast keeps the bits, and Read takes them back as unsigned: 3000000000 is still 3000000000.
  stream.WriteInt32(static_cast<int32_t>(storedLength_));
}

void LayerChannelData::Prepare(const CLayer& layer, int32_t id, ChannelCompression compression,
                               LProgressScope& progress, bool renderVectorMask, bool leaveOut) {
  RequireNonNull(layer.GetImage());
  id_ = id;
  Source source;
  if (IsMaskChannel(id)) {
    const bool render = renderVectorMask && id == kUserMaskChannel;
    source = [&layer, render](MaskPlane& plane) { ReadUserMask(layer, render, plane); };
  } else {
    source = [&layer, id](MaskPlane& plane) {
      layer.GetImage()->GetLayerChannel(plane, layer.GetID(), id);
    };
  }
  // A channel left out keeps its id but gets empty bounds, and so no rows.
  const GRect bounds = leaveOut ? GRect() : GetStoredChannelBounds(layer, id, renderVectorMask);
  Measure(std::move(source), bounds, compression, /*rawWhenNotSmaller=*/true, progress);
}

// Leaves the id alone. Packed rows are kept even where raw ones would be smaller, so the caller
// can count on the compression it asked for.
void LayerChannelData::PrepareConstant(const GRect& bounds, uint8_t value,
                                       ChannelCompression compression, LProgressScope& progress) {
  Measure([value](MaskPlane& plane) { plane.SetConstant(value); }, bounds, compression,
          /*rawWhenNotSmaller=*/false, progress);
}

void LayerChannelData::PrepareComposite(const CImage& document, int32_t id,
                                        ChannelCompression compression, bool matted,
                                        LProgressScope& progress) {
  id_ = id;
  const auto source = [&document, id, matted](MaskPlane& plane) {
    if (matted) return ReadMattedComposite(document, id, plane);
    document.GetCompositeChannel(plane, id);
  };
  // The compression stays as asked, so that all the channels of a document prepared alike end up
  // with the same one.
  Measure(source, document.GetBounds(), compression, /*rawWhenNotSmaller=*/false, progress);
}

void LayerChannelData::PrepareTiled(const TiledChannel& channel, const GRect& bounds,
                                    ChannelCompression compression, bool rawWhenNotSmaller,
                                    LProgressScope& progress) {
  // Captures the channel by value, so the caller's own object need not last until the writing.
  Measure([channel](MaskPlane& plane) { channel.ReadIntoMask(plane); }, bounds, compression,
          rawWhenNotSmaller, progress);
}

void LayerChannelData::Measure(Source source, const GRect& bounds, ChannelCompression compression,
                               bool rawWhenNotSmaller, LProgressScope& progress) {
  source_ = std::move(source);
  bounds_ = CheckedImageBounds(bounds);
  // Without rows there is nothing to pack, and no table to write.
  compression_ = bounds.IsEmpty() ? ChannelCompression::kRaw : compression;
  FreeData();

  int64_t dataLength = bounds.Area();
  if (compression_ == ChannelCompression::kPackBits) {
    const int64_t packedLength = CountPackedRows(progress);
    // Weighs the rows alone; the table is added afterwards. If 10 rows of 100 bytes pack to 400,
    // the length is 2 + 400 + 20 = 422.
    if (rawWhenNotSmaller && dataLength <= packedLength) {
      compression_ = ChannelCompression::kRaw;
      // WriteRowCounts writes whatever counts there are, so a raw channel must be left with none.
      FreeData();
    } else {
      dataLength = packedLength + std::ssize(rowCounts_) * int64_t{sizeof(uint16_t)};
    }
  }
  const bool isKnown = compression_ != ChannelCompression::kPackBitsInlineCounts;
  storedLength_ = isKnown ? kCompressionWordSize + dataLength : kUnknownLength;
  progress.SetProgress(1.0);
}

int64_t LayerChannelData::CountPackedRows(LProgressScope& progress) {
  rowCounts_.assign(bounds_.Height(), 0);
  ForEachStrip(progress, [&](const MaskPlane& strip) {
    // Counts are numbered from the channel's top, not the document's: if the channel begins at
    // -20, a strip at 44 begins with count 64.
    uint32_t* counts = &rowCounts_[strip.GetBounds().top - bounds_.top];
    const int32_t rows = strip.GetBounds().Height();
    if (strip.IsConstant()) {
      kPixelRoutines.packBitsConstantRowSizes(counts, rows, bounds_.Width());
    } else {
      kPixelRoutines.packBitsRowSizes(strip.GetBaseKeepConstant(), counts, rows, bounds_.Width(),
                                      strip.GetRowBytes());
    }
  });
  return std::accumulate(rowCounts_.begin(), rowCounts_.end(), int64_t{0});
}

// Measuring and writing both come through here, so they get the same strips in the same order. A
// strip lives only for its own visit, which keeps the memory to one strip at a time.
void LayerChannelData::ForEachStrip(LProgressScope& progress,
                                    const std::function<void(const MaskPlane&)>& visit) const {
  const RectTileIterator strips(bounds_, bounds_.Width(), StripHeight(bounds_));
  double done = 0;
  for (const GRect& bounds : strips) {
    StScratchMaskPlane strip(bounds);
    source_(strip);
    visit(strip);
    progress.SetProgress(++done / static_cast<double>(strips.CountTiles()));
  }
}

// The word, the counts and the rows add up to the stored length where that is known. The counts
// must come before all the rows, which is why they are measured beforehand.
void LayerChannelData::WriteData(SWriteStream& stream, LProgressScope& progress) const {
  stream.WriteInt16(static_cast<int16_t>(compression_));
  WriteRowCounts(stream);
  WriteRows(stream, progress);
}

void LayerChannelData::WriteRowCounts(SWriteStream& stream) const {
  // Only the low 16 bits go out: 40000 is written as -25536, which reads back as 40000 when taken
  // as unsigned.
  for (const uint32_t count : rowCounts_) stream.WriteInt16(static_cast<int16_t>(count));
}

void LayerChannelData::WriteRows(SWriteStream& stream, LProgressScope& progress) const {
  ForEachStrip(progress, [&](const MaskPlane& strip) {
    if (compression_ != ChannelCompression::kRaw) return WritePackedRows(strip, stream);
    // The rows of a scratch plane have no padding.
    stream.Write(strip.GetBounds().Area(), strip.GetBaseKeepConstant());
  });
}

void LayerChannelData::WritePackedRows(const MaskPlane& strip, SWriteStream& stream) const {
  const int32_t width = bounds_.Width();
  // MaxPackedRowSize does not exceed this: at a width of 1 both are 2, and at 1000 it is 1008
  // against 2000.
  const StScratchBuffer packed(2 * width);
  uint8_t* end = packed.Data();
  // The rows of a constant strip are all alike, so one is packed here and the loop writes it again
  // for each; `end` must then stay where it is.
  if (strip.IsConstant())
    kPixelRoutines.packBitsEncodeConstantRows(strip.GetValue(), &end, 1, width);

  const int32_t firstRow = strip.GetBounds().top - bounds_.top;
  for (int32_t y = 0; y < strip.GetBounds().Height(); ++y) {
    if (!strip.IsConstant()) {
      // The encoder moves `end` past the packed row, so it has to go back to the start for each
      // row.
      end = packed.Data();
      const uint8_t* row = strip.GetBaseKeepConstant() + y * strip.GetRowBytes();
      kPixelRoutines.packBitsEncodeRows(row, &end, 1, width, width);
    }
    if (compression_ == ChannelCompression::kPackBitsInlineCounts) {
      // The size goes right before its row, so this kind needs no table and no counting pass.
      stream.WriteInt16(static_cast<int16_t>(end - packed.Data()));
    } else {
      // Pixels other than those measured would leave the row counts before them wrong, and the
      // file would read as other pixels: that is a failure, never a file.
      Require(end - packed.Data() == rowCounts_[static_cast<size_t>(firstRow + y)]);
    }
    stream.Write(end - packed.Data(), packed.Data());
  }
}

}  // namespace gvf
