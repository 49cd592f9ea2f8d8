/*
 * Builds, reads, writes and walks an image kept as a vector of channels, colours first and
 * transparency last. The constructors end in InitWithPixel, which makes one constant channel for
 * each byte of a sample pixel. Whether there is transparency is not stored: it follows from the
 * vector being longer than the space's colour count, so code that replaces the vector must keep
 * that layout. Whole-image operations loop over the channels, while tile operations move planes
 * between the channels and an ImageTile, and the processing methods build on those.
 */
#include "pixels/storage/array/image_tile_array.h"

#include <algorithm>
#include <span>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/quads/quad_rect.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/tile/gray_planes.h"

namespace gvf::Teluvar {
namespace {

constexpr int kRGBChannels = 3;

// Hands each tile to a sink as pixels of four bytes.
class ConstNQTileProc final : public ConstImageTileProcessor {
 public:
  // Keeps a reference, so the sink must outlive this processor.
  explicit ConstNQTileProc(NativeQuadTileSink& sink) : sink_(sink) {}

  bool Process(const ImageTile& tile) override {
    const GRect& bounds = tile.GetBounds();
    // Rows are packed without padding: a tile 100 wide and 20 high has rows of 400 bytes and needs
    // 8000 in all.
    const ptrdiff_t rowBytes = bounds.Width() * kQuadBytes;
    const StScratchBuffer quads(bounds.Area() * kQuadBytes);
    tile.CopyToNativeQuadTile(bounds, quads.Data(), rowBytes);
    // The buffer lasts only for this call, so a sink that needs the pixels later must copy them.
    // Its answer is passed on as the processor's own.
    return sink_.Process(bounds, quads.Data(), rowBytes);
  }

 private:
  NativeQuadTileSink& sink_;
};

// Multiplies the pixels it is handed by the mask over the same rectangle. Giving the weights the
// bounds of the piece is what lines the two up.
class MultiplyByChannel final : public ChannelTileProcessor {
 public:
  explicit MultiplyByChannel(const TiledChannel& mask) : mask_(mask) {}

  bool Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) override {
    StScratchMaskPlane weights(piece);
    mask_.ReadIntoMask(weights);
    MaskPlane(piece, pixels, rowBytes).MultiplyBy(weights);
    return true;
  }

 private:
  // A copy, not a reference, so the weights stay as they were even if the mask is the channel
  // being multiplied.
  TiledChannel mask_;
};

}  // namespace

ImageTileArray::ImageTileArray(const ColorSpace* space)
    : ImageTileArray(GRect(), space, 255, 0, true) {}

ImageTileArray::ImageTileArray(const GRect& bounds, const ColorSpace* space, uint8_t color,
                               uint8_t transparency, bool hasTransparency)
    : space_(space) {
  Init(bounds, color, transparency, hasTransparency);
}

ImageTileArray::ImageTileArray(const GRect& bounds, const ColorSpace* space,
                               const SharedColor& color, uint8_t transparency, bool hasTransparency)
    : space_(space) {
  InitWithColor(bounds, color, transparency, hasTransparency);
}

ImageTileArray::ImageTileArray(const ImageTile& tile)
    : ImageTileArray(tile.GetBounds(), tile.GetColorSpace(), 255, 0, tile.HasTransparency()) {
  // The delegated constructor has already made a transparency channel if the tile has one, so this
  // write finds a channel for each of the tile's planes.
  WriteTile(tile);
}

void ImageTileArray::Init(const GRect& bounds, uint8_t color, uint8_t transparency,
                          bool hasTransparency) {
  // A single pixel in the array's space turns the gray value into that space's channel bytes,
  // which InitWithPixel then spreads over the bounds.
  PixelImageTile pixel(space_, hasTransparency);
  pixel.Fill(color, transparency);
  InitWithPixel(bounds, pixel);
}

void ImageTileArray::InitWithColor(const GRect& bounds, const SharedColor& color,
                                   uint8_t transparency, bool hasTransparency) {
  PixelImageTile pixel(color, space_, hasTransparency);
  pixel.FillAlpha(transparency);
  InitWithPixel(bounds, pixel);
}

void ImageTileArray::InitWithPixel(const GRect& bounds, const PixelImageTile& pixel) {
  // The channel counts are asked of the space without a further check, so a null one must stop
  // here.
  RequireNonNull(space_);
  // Built aside and moved in at the end, so a failure on the way leaves the old channels in place.
  std::vector<TiledChannel> channels;
  const auto append = [&](uint8_t value) {
    // Empty bounds still add a channel, though an empty one; otherwise the vector would be too
    // short and HasTransparency would turn false.
    channels.push_back(bounds.IsEmpty() ? TiledChannel() : TiledChannel(bounds, value));
  };
  for (const uint8_t value : pixel.GetColorBytes()) append(value);
  if (pixel.HasTransparency()) append(*pixel.GetTransparency());
  channels_ = std::move(channels);
}

size_t ImageTileArray::PositionOf(int index) const {
  // An array without channels turns the index into -1, which the next line rejects.
  if (index == kTransparencyIndex) index = GetChannelCount() - 1;
  if (index < 0 || index >= GetChannelCount()) throw kInvalidChannel;
  return index;
}

// --- Queries

GRect ImageTileArray::GetContentBounds() const {
  // HasTransparency implies at least one channel, so back() is valid here and in the queries
  // below.
  return HasTransparency() ? channels_.back().GetNonZeroBounds() : GetBounds();
}

GRect ImageTileArray::GetBoundsAboveHalf() const {
  return HasTransparency() ? channels_.back().GetBoundsAboveHalf() : GetBounds();
}

bool ImageTileArray::IsTransparentIn(const GRect& rect) const {
  return HasTransparency() && channels_.back().IsAllZeroIn(rect);
}

bool ImageTileArray::IsFullyOpaque() const {
  // No transparency counts as opaque here, just as IsTransparentIn answers false for it.
  return !HasTransparency() || channels_.back().IsAllOpaqueIn(GetBounds());
}

ImageTileArray ImageTileArray::ColorsWithTransparency(bool hasTransparency) const {
  // The constant colours are placeholders that the loop replaces; only the opaque transparency, if
  // asked for, remains from this construction.
  ImageTileArray colors(GetBounds(), space_, 255, 255, hasTransparency);
  for (int i = 0; i < GetColorChannelCount(); ++i) colors.SetChannel(GetChannel(i), i);
  return colors;
}

bool ImageTileArray::EqualIn(const ImageTileArray& other, const GRect& rect) const {
  // Spaces are compared by address. Given both ends of each vector, std::equal answers false for
  // different lengths instead of reading past the shorter.
  return space_ == other.space_ &&
         std::equal(
             channels_.begin(), channels_.end(), other.channels_.begin(), other.channels_.end(),
             [&](const TiledChannel& a, const TiledChannel& b) { return a.EqualIn(b, rect); });
}

bool ImageTileArray::Equals(const ImageTileArray& other) const {
  return GetBounds() == other.GetBounds() && EqualIn(other, GetBounds());
}

// --- All channels

void ImageTileArray::MoveTo(GPoint origin) {
  for (TiledChannel& channel : channels_) channel.MoveTo(origin);
}

void ImageTileArray::MakeOpaque() {
  // Puts a new constant channel in place of the old one, so no stored pixel has to be visited.
  if (HasTransparency()) channels_.back() = TiledChannel(GetBounds(), 255);
}

void ImageTileArray::MultiplyAlphaByMask(const TiledChannel& mask, LProgressScope& progress) {
  if (!HasTransparency()) return;
  MultiplyByChannel multiplier(mask);
  channels_.back().ProcessTiles(GetBounds(), multiplier, progress);
}

void ImageTileArray::ReadTile(ImageTile& tile, EdgeMode mode) const {
  if (tile.GetBounds().IsEmpty()) return;
  const auto readPlane = [&](int index, uint8_t outside) {
    // A tile without the plane is skipped, so a transparent array can be read into a tile that has
    // no transparency.
    if (uint8_t* plane = tile.GetPlane(index)) {
      ChannelAt(index).ReadPlane(tile.GetBounds(), plane, tile.GetRowBytes(), mode, outside);
    }
  };

  if (tile.GetColorSpace() == space_) {
    for (int i = 0; i < tile.GetPlaneCount(); ++i) readPlane(i, 255);
  } else {
    // Planes of different spaces do not correspond by index, so the tile works out its colours
    // from channel 0 alone, or from an empty channel if there is none.
    tile.FillFromGrayChannel(channels_.empty() ? TiledChannel() : channels_.front());
  }

  if (HasTransparency()) {
    readPlane(kTransparencyIndex, 0);
  } else {
    // The branch is needed because kTransparencyIndex would name the last colour here. Without
    // this call, a transparency plane in the tile would keep its old bytes.
    tile.MakeOpaque();
  }
}

StLentColorTile::StLentColorTile(const ImageTileArray& array, const ColorSpace* space,
                                 const GRect& rect, GPoint offset) {
  // Each early return leaves tile_ empty, which is what Get reports as nothing lent, even if some
  // planes were already borrowed.
  if (!space || space != array.GetColorSpace()) return;
  const int count = array.GetColorChannelCount();
  // The plane arrays have a fixed size, and the row bytes are taken from plane 0, so the count
  // must lie between 1 and that size.
  if (count < 1 || count > ImageTile::kMaxColorPlanes) return;
  std::array<uint8_t*, ImageTile::kMaxColorPlanes> planes{};
  for (int i = 0; i < count; ++i) {
    // The loans are kept in a member so that they last as long as the tile that points into them.
    const StLentPixels& lent = planes_[i].emplace(array.ChannelAt(i), rect);
    if (!lent.IsLent()) return;
    // A tile has no read-only form; whoever borrows this one promises not to write.
    planes[i] = const_cast<uint8_t*>(lent.Bytes());
  }
  // The channels share their bounds, and so their grid.
  tile_.emplace(rect + offset, space, /*hasTransparency=*/false, std::span(planes).first(count),
                planes_[0]->GetRowBytes());
}

void ImageTileArray::WriteTile(const ImageTile& tile) {
  if (tile.GetBounds().IsEmpty()) return;
  for (int i = 0; i < GetColorChannelCount(); ++i) tile.WritePlaneTo(channels_[i], i);
  if (HasTransparency() && tile.HasTransparency()) {
    tile.WritePlaneTo(channels_.back(), kTransparencyIndex);
  }
}

void ImageTileArray::ReadRGBA(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes, EdgeMode mode,
                              NativeQuad outside) const {
  if (GetColorChannelCount() < kRGBChannels) throw kInvalidChannel;
  const auto readChannel = [&](int index) {
    ReadChannelPixels(rect, NativeQuadChannelByte(quads, index), rowBytes, kQuadBytes, index, mode,
                      outside.Channel(index));
  };
  // Each pass fills one byte of every quad, stepping by the size of a quad, so the colours
  // interleave in place.
  for (int i = 0; i < kRGBChannels; ++i) readChannel(i);

  if (HasTransparency()) {
    readChannel(kTransparencyIndex);
  } else {
    // Alpha becomes 255 over the whole rectangle, outside the array's bounds too, whatever
    // `outside` holds.
    kPixelRoutines.fillPlaneStrided(NativeQuadChannelByte(quads, kTransparencyIndex), rect.Height(),
                                    rect.Width(), rowBytes, kQuadBytes, 255);
  }
}

void ImageTileArray::WriteRGBA(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes) {
  if (GetColorChannelCount() < kRGBChannels) throw kInvalidChannel;
  // Counts on kTransparencyIndex being one below 0: the loop then writes the transparency and goes
  // on to channels 0, 1 and 2. Without transparency it starts at 0 and the quads' alpha is
  // ignored.
  for (int i = HasTransparency() ? kTransparencyIndex : 0; i < kRGBChannels; ++i) {
    WriteChannelPixels(rect, NativeQuadChannelByte(quads, i), rowBytes, kQuadBytes, i);
  }
}

void ImageTileArray::CopyRect(const ImageTileArray& source, const GRect& sourceRect,
                              const GRect& destinationRect) {
  LProgressScope unwatched;
  CopyRect(source, sourceRect, destinationRect, unwatched);
}

void ImageTileArray::CopyRect(const ImageTileArray& source, const GRect& sourceRect,
                              const GRect& destinationRect, LProgressScope& progress) {
  const int count = GetChannelCount();
  // Checked before the first copy, so a source with too few channels changes nothing. Channels
  // pair by index, and extra ones in the source are ignored.
  if (source.GetChannelCount() < count) throw kInvalidChannel;
  for (int i = 0; i < count; ++i) {
    channels_[i].CopyRect(source.channels_[i], sourceRect, destinationRect);
    // The 1.0 keeps the division from truncating: four channels report 0.25, 0.5, 0.75 and 1.
    progress.SetProgress((i + 1.0) / count);
  }
}

void ImageTileArray::FillRect(const GRect& rect, uint8_t color, uint8_t transparency) {
  for (int i = 0; i < GetChannelCount(); ++i) {
    channels_[i].FillRect(rect, i < GetColorChannelCount() ? color : transparency);
  }
}

void ImageTileArray::FillFromGrayChannel(const TiledChannel& gray, const GRect& sourceRect,
                                         const GRect& destinationRect) {
  const TiledChannel source = gray;  // It may be one of the channels that are about to change.
  // The first callback serves the planes that take the gray pixels, the second those that get one
  // constant value in this space.
  ForEachGrayPlane(
      space_, [&](int i) { channels_[i].CopyRect(source, sourceRect, destinationRect); },
      [&](int i, uint8_t value) { channels_[i].FillRect(destinationRect, value); });
}

// --- Processing

void ImageTileArray::ProcessTiles(const GRect& rect, ImageTileProcessor& processor,
                                  LProgressScope& progress) {
  RunImageTileProcessor(channels_, *space_, rect, processor, progress);
}

void ImageTileArray::ProcessTilesConst(const GRect& rect, ConstImageTileProcessor& processor,
                                       LProgressScope& progress) const {
  RunConstImageTileProcessor(channels_, *space_, rect, processor, progress);
}

void ImageTileArray::ProcessNativeQuadTiles(const GRect& rect, NativeQuadTileSink& sink,
                                            LProgressScope& progress) const {
  ConstNQTileProc processor(sink);
  ProcessTilesConst(rect, processor, progress);
}

void ImageTileArray::ProcessInPieces(const GRect& rect, ImageTile& tile,
                                     ImageTileProcessor& processor) {
  // Taken before the loop, because SetBounds changes the tile's bounds with every cell.
  const GPoint cellSize = tile.GetBounds().Size();
  for (const GRect& cell : RectTileIterator(rect, cellSize.x, cellSize.y)) {
    tile.SetBounds(cell);
    ReadTile(tile);
    // The answer is dropped, so the cell is written back and the walk goes on whatever the
    // processor returns.
    processor.Process(tile);
    WriteTile(tile);
  }
}

void ImageTileArray::ApplyChannelProc(LProgressScope& progress, ChannelProc& procedure) {
  const int count = GetChannelCount();
  for (int i = 0; i < count; ++i) {
    // The procedure works on a copy that is stored only after it returns. If it throws on channel
    // 2, that channel is unchanged, but channels 0 and 1 already hold their results.
    TiledChannel channel = channels_[i];
    // Gives the procedure its part of the progress: with four channels, the second one's share is
    // created with 0.5.
    LProgressScope share(&progress, (i + 1.0) / count);
    procedure.Process(channel, i < GetColorChannelCount(), share);
    channels_[i] = channel;
  }
}

}  // namespace gvf::Teluvar
