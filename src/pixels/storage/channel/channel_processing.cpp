// Running tile processors over the stored pixels of one channel or of several.

#include <array>
#include <optional>

#include "pixels/storage/channel/channel_store.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {
namespace {

using Teluvar::ImageTile;

// `entryOf` gives a channel's tile under a piece, in the form that Lock takes.
template <class Lock, class Channel, class Processor, class EntryOf>
void RunOverChannels(std::span<Channel> channels, const Teluvar::ColorSpace& space,
                     const GRect& rect, Processor& processor, LProgressScope& progress,
                     EntryOf entryOf) {
  const size_t colorCount = space.GetChannelCount();
  // Nothing to show a processor is not an error, so this returns before the checks below.
  if (channels.empty() || colorCount == 0) return;
  Require(channels.size() >= colorCount && colorCount <= ImageTile::kMaxColorPlanes);
  // Exactly one channel beyond the colors counts as transparency. With three colors, four channels
  // give three and transparency, while five give just the first three, the rest being dropped.
  const bool hasTransparency = channels.size() == colorCount + 1;
  if (!hasTransparency) channels = channels.first(colorCount);

  const GRect bounds = channels.front().GetBounds();
  // One walk serves all the channels, so a piece must mean the same pixels in each of them.
  for (const TiledChannel& channel : channels) Require(channel.GetBounds() == bounds);

  VisitWithProgress(TileWalk(bounds, rect), progress, [&](const TilePiece& piece) {
    // The locks live until the end of this piece, so every plane stays addressable while the
    // processor runs. They are optional because the number of channels is known only at run time;
    // the planes not filled in stay null.
    std::array<std::optional<Lock>, ImageTile::kMaxColorPlanes + 1> locks;
    std::array<uint8_t*, ImageTile::kMaxColorPlanes + 1> planes{};
    for (size_t i = 0; i < channels.size(); ++i) {
      // A tile has no read-only form; the reading processor promises not to write.
      planes[i] =
          const_cast<uint8_t*>(locks[i].emplace(entryOf(channels[i], piece), piece).Bytes());
    }
    ImageTile tile(piece.rect, &space, hasTransparency, planes, ChannelRowBytes(piece));
    return processor.Process(tile);
  });
}

}  // namespace

void TiledChannel::ProcessTiles(const GRect& rect, Teluvar::ChannelTileProcessor& processor,
                                LProgressScope& progress) {
  VisitWithProgress(TileWalk(bounds_, rect), progress, [&](const TilePiece& piece) {
    // MakeUnique runs inside the walk, so a walk without pieces leaves shared storage shared.
    const StTileWriteLock lock(rep_.MakeUnique().TileEntryForWrite(piece), piece);
    return processor.Process(piece.rect, lock.Bytes(), ChannelRowBytes(piece));
  });
}

void TiledChannel::ProcessTilesConst(const GRect& rect,
                                     Teluvar::ChannelConstTileProcessor& processor,
                                     LProgressScope& progress) const {
  VisitWithProgress(TileWalk(bounds_, rect), progress, [&](const TilePiece& piece) {
    // Reading goes through the rep as it is, so it never separates channels that share one.
    const StTileReadLock lock(rep_->TileEntryAt(piece), piece);
    return processor.Process(piece.rect, lock.Bytes(), ChannelRowBytes(piece));
  });
}

void RunImageTileProcessor(std::span<TiledChannel> channels, const Teluvar::ColorSpace& space,
                           const GRect& rect, Teluvar::ImageTileProcessor& processor,
                           LProgressScope& progress) {
  // The lambda spells out its reference return type: a deduced one would copy the entry, and the
  // lock would then be taken on a temporary instead of the channel's own tile.
  RunOverChannels<StTileWriteLock<uint8_t>>(
      channels, space, rect, processor, progress,
      [](TiledChannel& channel, const TilePiece& piece) -> ChannelTileEntry& {
        return channel.rep_.MakeUnique().TileEntryForWrite(piece);
      });
}

void RunConstImageTileProcessor(std::span<const TiledChannel> channels,
                                const Teluvar::ColorSpace& space, const GRect& rect,
                                Teluvar::ConstImageTileProcessor& processor,
                                LProgressScope& progress) {
  // The const span makes the helper's channel type const as well, so this path can only reach
  // entries for reading.
  RunOverChannels<StTileReadLock<uint8_t>>(
      channels, space, rect, processor, progress,
      [](const TiledChannel& channel, const TilePiece& piece) -> const ChannelTileEntry& {
        return channel.rep_->TileEntryAt(piece);
      });
}

}  // namespace gvf
